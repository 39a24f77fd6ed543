#include "services/LRelatedProgramsPage.h"

#import <AppKit/AppKit.h>

#include "gui/LCommandCodes.h"
#include "gui/LControlFlags.h"
#include "gui/LKeyHandler.h"
#include "gui/LWizard.h"
#include "services/LRelatedPrograms.h"

const char kLRelatedIntroText[] =
    "These options are not required for Ravelin FTP to function. They are optional extras that may complement "
    "Ravelin FTP and provide additional functionality.\n\nSelect the tools you would like to use:";

namespace {

// Escape held now: the key state, or the key-down being handled (the window's cancel comes from
// it before any view saw the key).
bool EscapeHeld()
{
    if (LKeyHandler::IsKeyPressed(LKey::FromCode(kLKeyEscape))) return true;
    NSEvent* e = [NSApp currentEvent];
    return e && [e type] == NSKeyDown && [[e charactersIgnoringModifiers] isEqualToString:@"\x1b"];
}

}  // namespace

void LRelatedProgramsPage::InitDialog()
{
    const double s = GetBackingScaleFactor();
    auto place = [&](int cid, double x, double y, double w, double h) {
        MoveControlPixels(GetControlHandle(cid), (int)(x * s), (int)(y * s), (int)(w * s), (int)(h * s));
    };
    const double P = GetClientAreaWidth() / s;
    for (int i = 0; Progs[i].title; i++)
        Progs[i].flags &= (uint8_t) ~(kLRelatedOffered | kLRelatedChosen);
    LStaticFlags flags;
    AddStatic(kIntro, kLRelatedIntroText, flags);
    double introHeight = MeasureTextHeight(kIntro, kLRelatedIntroText, (int)((P - 58) * s)) / s;
    place(kIntro, 44, 0, P - 58, introHeight);
    AddCheckBox(kSelectAll, "Select all", 0, -300, 10, 10);
    place(kSelectAll, 44, 80, P - 58, 16);

    boldFont = LGuiFont::CreateFromDialog(contentView, 2, true, false);
    int rows[kLRelatedMostOffered];
    offered = LRelatedOfferedRows(rows, false);
    if (offered > maxPrograms) offered = maxPrograms;
    for (int c = 0; c < offered; c++) {
        LRelatedProgram& row = Progs[rows[c]];
        AddCheckBox(kCheck + c, "", 0, -300, 10, 10);
        place(kCheck + c, 44, 74 * c + 114, 20, 16);

        AddStatic(kTitle + c, row.title, flags);
        if (boldFont.font) SetControlFont(GetControlHandle(kTitle + c), boldFont);
        int ascent = 0, descent = 0;
        GetTextMetricsPixels(kTitle + c, ascent, descent);
        double titleHeight = (ascent + descent) / s, titleWidth = MeasureTextWidth(kTitle + c, row.title) / s + 2;
        double bottom = 74 * c + 122;
        place(kTitle + c, 72, bottom - titleHeight, titleWidth, titleHeight);

        // On the title's baseline, 1.25 character widths after it.
        AddStatic(kMaker + c, "by Tarvo Software", flags);
        int makerAscent = 0, makerDescent = 0;
        GetTextMetricsPixels(kMaker + c, makerAscent, makerDescent);
        double makerX = 72 + titleWidth + 1.25 * charWidthPixels / s;
        double makerTop = bottom - descent / s - makerAscent / s;
        // Two points of room above and below: this platform draws no line that does not fit whole.
        place(kMaker + c, makerX, makerTop - 2, P - 14 - makerX, (makerAscent + makerDescent) / s + 4);

        AddStatic(kDescription + c, row.description, flags);
        double descriptionHeight = MeasureTextHeight(kDescription + c, row.description, (int)((P - 86) * s)) / s;
        place(kDescription + c, 72, 74 * c + 126, P - 86, descriptionHeight);
        row.flags |= kLRelatedOffered;
    }
    if (offered == 1) ShowControl(kSelectAll, false);
    if (bInstallWizard && IsWizardLive()) {
        pWizard->SetButtonText(kCmdCancel, offered == 1 ? "Skip" : "Skip All");
        pWizard->LayoutButtons(0, 0, pWizard->width, pWizard->height);
    }
}

void LRelatedProgramsPage::Activate()
{
    bSkip = false;
    if (bInstallWizard && IsWizardLive()) {
        // Next, not Finish, even as the last page: it stays greyed until a program is chosen.
        pWizard->ShowControl(kCmdWizardFinish, false);
        ShowNextButton(true);
        pWizard->EnableControl(kCmdWizardBack, false);
    }
}

void LRelatedProgramsPage::EnableControls()
{
    bool all = offered > 0, any = false;
    for (int c = 0; c < offered; c++) {
        bool on = GetCheck(kCheck + c);
        all = all && on;
        any = any || on;
    }
    SetCheck(kSelectAll, all);
    EnableChangePage(any);
}

void LRelatedProgramsPage::ProgramsSelectAll(bool on)
{
    for (int c = 0; c < offered; c++)
        SetCheck(kCheck + c, on);
}

void LRelatedProgramsPage::Command(int id, int code)
{
    if (id == kSelectAll) {
        ProgramsSelectAll(GetCheck(kSelectAll));
        EnableControls();
        return;
    }
    LWizardPage::Command(id, code);
}

bool LRelatedProgramsPage::CmCancel()
{
    if (!bInstallWizard) return true;
    if (EscapeHeld()) return false;
    SetCheck(kSelectAll, false);
    ProgramsSelectAll(false);
    bSkip = true;
    if (bInitialised && IsWizardLive()) pWizard->Next();
    return false;
}

bool LRelatedProgramsPage::CmOk()
{
    LRelatedRunsSet(bSkip ? 0 : -1);
    int c = 0;
    for (int i = 0; Progs[i].title && c < maxPrograms; i++) {
        if (!(Progs[i].flags & kLRelatedOffered)) continue;
        if (IsWindowValid() && GetCheck(kCheck + c)) {
            LRelatedInstallProgressPage::uBitmapProgToInstall |= 1u << i;
            Progs[i].flags |= kLRelatedChosen;
        }
        c++;
    }
    return true;
}
