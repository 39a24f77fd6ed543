#include "services/LRelatedProgramsRetry.h"

#import <AppKit/AppKit.h>

#include "gui/LCommandCodes.h"
#include "gui/LControlFlags.h"
#include "services/LRelatedInstall.h"
#include "services/LRelatedPrograms.h"
#include "services/LSVariant.h"

namespace {

int RetryRound(double x) { return (int)(x + 0.5); }

}  // namespace

void LRelatedProgramsRetry::InitDialog()
{
    const double s = GetBackingScaleFactor();
    auto place = [&](int cid, double x, double y, double w, double h) {
        MoveControlPixels(GetControlHandle(cid), (int)(x * s), (int)(y * s), (int)(w * s), (int)(h * s));
    };
    const double cw = charWidthPixels / s, ch = charHeightPixels / s;
    const int line = RetryRound(1.23 * ch), gap = RetryRound(0.59 * ch);
    SetCaption("Optional Extras for Ravelin FTP");
    for (int i = 0; LRelatedProgramsPage::Progs[i].title; i++)
        LRelatedProgramsPage::Progs[i].flags &= (uint8_t) ~(kLRelatedOffered | kLRelatedChosen);
    LStaticFlags flags;
    AddStatic(LRelatedProgramsPage::kIntro, kLRelatedIntroText, flags);
    place(LRelatedProgramsPage::kIntro, 20, RetryRound(0.94 * ch), 650, 4 * line);
    const int y1 = RetryRound(0.94 * ch) + 64 + line;
    AddCheckBox(LRelatedProgramsPage::kSelectAll, "Select all", 0, -300, 10, 10);
    place(LRelatedProgramsPage::kSelectAll, 20, y1, 650, line);

    int rows[kLRelatedMostOffered];
    offered = LRelatedOfferedRows(rows, true);
    if (offered > maxPrograms) offered = maxPrograms;
    boldFont = LGuiFont::CreateFromDialog(contentView, 2, true, false);
    const bool showMaker = !LSVariant("E3rd");
    double y = offered == 1 ? y1 + gap / 2 : y1 + line + 2 * gap;
    const double x2 = 20 + line + 2 * RetryRound(1.25 * cw);
    for (int c = 0; c < offered; c++, y += 80) {
        LRelatedProgram& row = LRelatedProgramsPage::Progs[rows[c]];
        AddCheckBox(LRelatedProgramsPage::kCheck + c, "", 0, -300, 10, 10);
        place(LRelatedProgramsPage::kCheck + c, 20, y + 12, line, line);
        AddStatic(LRelatedProgramsPage::kTitle + c, row.title, flags);
        if (boldFont.font) SetControlFont(GetControlHandle(LRelatedProgramsPage::kTitle + c), boldFont);
        int ascent = 0, descent = 0;
        GetTextMetricsPixels(LRelatedProgramsPage::kTitle + c, ascent, descent);
        double titleHeight = (ascent + descent) / s;
        double titleWidth = MeasureTextWidth(LRelatedProgramsPage::kTitle + c, row.title) / s + 2;
        place(LRelatedProgramsPage::kTitle + c, x2, y, titleWidth, titleHeight);
        if (showMaker) {
            AddStatic(LRelatedProgramsPage::kMaker + c, "by Tarvo Software", flags);
            int a = 0, d = 0;
            GetTextMetricsPixels(LRelatedProgramsPage::kMaker + c, a, d);
            double x = x2 + titleWidth + RetryRound(1.25 * cw);
            place(LRelatedProgramsPage::kMaker + c, x, y + ascent / s - a / s - 2, 670 - x, (a + d) / s + 4);
        }
        AddStatic(LRelatedProgramsPage::kDescription + c, row.description, flags);
        place(LRelatedProgramsPage::kDescription + c, x2, y + titleHeight + gap / 2.0, 670 - x2, 2 * line);
        row.flags |= kLRelatedOffered;
    }
    if (offered == 1) ShowControl(LRelatedProgramsPage::kSelectAll, false);
    // The rows end where the next one would begin.
    double end = y;
    AddHLine(kLine, 0, 0, 10);
    place(kLine, 0, end, 690, 2);
    double buttons = end + 14;
    LButtonFlags button;
    button.textPlacement = 1;
    AddButton(kAskLater, "Ask Me Later", button);
    place(kAskLater, 20, buttons, 112, line);
    AddButton(kNoThanks, "No Thanks", button);
    place(kNoThanks, 454, buttons, 104, line);
    AddButton(kCmdOk, "OK", button);
    _SetButtonStyleOk(kCmdOk);
    place(kCmdOk, 566, buttons, 104, line);
    EnableControl(kCmdOk, false);
    SizeDialogPixels((int)(690 * s), (int)((buttons + line + 12) * s));
    [cocoaWindow center];
}

void LRelatedProgramsRetry::EnableControls()
{
    bool all = offered > 0, any = false;
    for (int c = 0; c < offered; c++) {
        bool on = GetCheck(LRelatedProgramsPage::kCheck + c);
        all = all && on;
        any = any || on;
    }
    SetCheck(LRelatedProgramsPage::kSelectAll, all);
    EnableControl(kAskLater, !any);
    EnableControl(kNoThanks, !any);
    EnableControl(kCmdOk, any);
}

void LRelatedProgramsRetry::Command(int id, int code)
{
    if (id == LRelatedProgramsPage::kSelectAll) {
        bool on = GetCheck(LRelatedProgramsPage::kSelectAll);
        for (int c = 0; c < offered; c++)
            SetCheck(LRelatedProgramsPage::kCheck + c, on);
    } else if (id == kNoThanks) {
        bDeclined = true;
        LRelatedRunsSet(-1);
        PostCommand(kCmdCancel);
    } else if (id == kAskLater) {
        PostCommand(kCmdCancel);
    }
    LDialog::Command(id, code);
}

bool LRelatedProgramsRetry::CmCancel()
{
    if (!bDeclined) LRelatedRunsSet(0);
    return true;
}

bool LRelatedProgramsRetry::CmOk()
{
    LRelatedRunsSet(-1);
    uint32_t bits = 0;
    int c = 0;
    for (int i = 0; LRelatedProgramsPage::Progs[i].title && c < maxPrograms; i++) {
        LRelatedProgram& row = LRelatedProgramsPage::Progs[i];
        if (!(row.flags & kLRelatedOffered)) continue;
        if (GetCheck(LRelatedProgramsPage::kCheck + c)) {
            bits |= 1u << i;
            row.flags |= kLRelatedChosen;
        }
        c++;
    }
    LRelatedInstallProgressPage::uBitmapProgToInstall = bits;
    if (bits) LRelatedRunInstallWizard(contentView);
    return true;
}

void LRelatedProgramsCheckAtClose()
{
    if (!LRelatedRunsCountClose()) return;
    if (LRelatedOfferedRows(nullptr, true) == 0 || !LSVariant("CFRc")) return;
    LRelatedProgramsRetry dialog;
    dialog.OpenBlankNonResizable(nullptr, 200, 200);
}
