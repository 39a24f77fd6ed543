#include "gui/LProgressDialog.h"

#import <AppKit/AppKit.h>

#include "LPlatformMainQueue.h"
#include "gui/LCommandCodes.h"
#include "gui/LControlFlags.h"
#include "gui/LMacWindowAlert.h"

namespace {

int Cell(double v) { return (int)(v + 0.5); }

}  // namespace

LProgressDialog::LProgressDialog(const char* t) : title(t ? t : "") { pModalWindow = this; }

LProgressDialog::~LProgressDialog()
{
    if (contentView) CloseModalWindow();
}

bool LProgressDialog::_Open(NSView* owner, bool extraLine)
{
    bExtraLine = extraLine;
    ownerView = owner;
    pOwnerWindow = nullptr;
    if (!owner) {
        NSWindow* modal = [NSApp modalWindow];
        owner = modal ? [modal contentView] : nil;
        ownerView = owner;
    }
    if (owner) {
        LWindow* w = LDialogParentOf(owner);
        if (w) {
            if (!w->bTopLevel && w->pEmbedding) {
                if (LWindow* real = w->GetRealParent()) w = real;
            }
            if (!w->bNotLayingOut) return false;
            pOwnerWindow = w;
        }
    }
    CreateProgressDialog();
    return true;
}

void LProgressDialog::CreateProgressDialog()
{
    NSView* parentView = pOwnerWindow ? pOwnerWindow->contentView : nil;
    if (!CreateCocoaWindow(1, 1, NSTitledWindowMask | NSClosableWindowMask, false, parentView)) return;
    double cw = charWidthPixels, ch = charHeightPixels, scale = GetBackingScaleFactor();
    int w = Cell(55 * cw);
    int h = Cell(7.5 * ch);
    if (bExtraLine) h += Cell(0.59 * ch) + Cell(1.23 * ch);
    SizeDialogPixels(w, h);
    SetClosable(false);
    SetCaption(title);

    int m = Cell(1.25 * cw), g = Cell(0.59 * ch), x1 = Cell(2 * cw), s = (int)(64 * scale);
    int line = Cell(1.23 * ch), top = Cell(0.94 * ch), bar = Cell(0.35 * ch);
    AddIcon(kIcon, iconResource, x1, top, s, s);
    int x2 = s + m + x1, tw = w - m - s - 2 * x1;
    LStaticFlags flags;
    flags.lineBreak = 2;
    AddStatic(kLine0, "", flags);
    MoveControlPixels(kLine0, x2, top, tw, line);
    AddStatic(kLine1, "", flags);
    MoveControlPixels(kLine1, x2, top + line, tw, line);
    AddProgressBar(kBar);
    MoveControlPixels(kBar, x2, top + 2 * line + g, tw, bar);
    if (bExtraLine) {
        AddStatic(kLine2, "", flags);
        MoveControlPixels(kLine2, x2, top + 2 * line + g + bar + g, tw, line);
    }
    LButtonFlags buttonFlags;
    buttonFlags.textPlacement = 1;
    AddButton(kCmdCancel, "Cancel", buttonFlags);
    _SetButtonStyleCancel(kCmdCancel);
    LayoutOkCancelHelp(0, 0, w, h);

    [cocoaWindow setLevel:NSModalPanelWindowLevel];
    InitDialog();
    bInitialised = true;
    if (pOwnerWindow)
        CenterToParent();
    else
        CenterDialog();
    ShowWindow(true);
    EnableControls();
}

void LProgressDialog::OpenModalWindow()
{
    if (pOwnerWindow && pOwnerWindow->bInitialised && pOwnerWindow->cocoaWindow && cocoaWindow) {
        // Only a hidden owner is shown: showing raises it, and over X a visible owner then covered
        // this window (a disabled owner is the usual case: its own modal child is open).
        if (!pOwnerWindow->IsWindowVisible()) {
            pOwnerWindow->ShowWindow(true);
            [cocoaWindow makeKeyAndOrderFront:nil];
        }
        [pOwnerWindow->cocoaWindow addChildWindow:cocoaWindow ordered:NSWindowAbove];
    }
    ModalSessionBegin();
}

void LProgressDialog::CloseModalWindow()
{
    if (pOwnerWindow && pOwnerWindow->bInitialised && pOwnerWindow->cocoaWindow && cocoaWindow)
        [pOwnerWindow->cocoaWindow removeChildWindow:cocoaWindow];
    if (contentView) {
        ModalSessionStop();
        DestroyCommon();
        bStop = true;
    }
}

int LProgressDialog::Open(NSView* owner)
{
    if (!_Open(owner, bExtraLine)) return 0;
    OpenModalWindow();
    int value = MainFunction();
    CloseModalWindow();
    return value;
}

void LProgressDialog::Close()
{
    EnableControl(kCmdCancel, false);
    bStop = true;
}

void LProgressDialog::Close(int) { Close(); }

void LProgressDialog::SetStatus(const char* text, int line)
{
    if (line > 1 || line < 0) return;
    const uint64_t now = LPlatformMonotonicMilliseconds();
    if (now - uStatusShownMs[line] < kStopCheckIntervalMs) {
        pendingStatus[line] = text ? text : "";
        bStatusPending[line] = true;
        return;
    }
    bStatusPending[line] = false;
    ShowStatus(text ? text : "", line);
}

void LProgressDialog::SetProgress(double fraction)
{
    const uint64_t now = LPlatformMonotonicMilliseconds();
    if (now - uProgressShownMs < kStopCheckIntervalMs) {
        pendingProgress = fraction;
        bProgressPending = true;
        return;
    }
    bProgressPending = false;
    ShowProgress(fraction);
}

// A report that changes nothing leaves the control alone: every change is drawn at the next pass.
void LProgressDialog::ShowStatus(const char* text, int line)
{
    uStatusShownMs[line] = LPlatformMonotonicMilliseconds();
    NSControl* field = (NSControl*)GetControlHandle(kLine0 + line);
    bool known = [field isKindOfClass:[NSControl class]];
    NSString *now = known ? [field stringValue] : nil, *wanted = [NSString stringWithUTF8String:text];
    if (!now || !wanted || ![now isEqualToString:wanted]) SetStaticText(kLine0 + line, text);
    if (!known || ![field isEnabled]) EnableControl(kLine0 + line, true);
}

void LProgressDialog::ShowProgress(double fraction)
{
    uProgressShownMs = LPlatformMonotonicMilliseconds();
    NSProgressIndicator* bar = (NSProgressIndicator*)GetControlHandle(kBar);
    if ([bar isKindOfClass:[NSProgressIndicator class]] && [bar doubleValue] == fraction * 100) return;
    PBSetProgress(kBar, fraction);
}

void LProgressDialog::ShowPendingReports()
{
    for (int line = 0; line < 2; line++)
        if (bStatusPending[line]) {
            bStatusPending[line] = false;
            ShowStatus(pendingStatus[line].c_str(), line);
        }
    if (bProgressPending) {
        bProgressPending = false;
        ShowProgress(pendingProgress);
    }
}

void LProgressDialog::SetProgressIndeterminateOn()
{
    ShowPendingReports();
    PBSetProgressIndeterminateOn(kBar);
}

void LProgressDialog::SetProgressIndeterminateOff()
{
    ShowPendingReports();
    PBSetProgressIndeterminateOff(kBar);
}

void LProgressDialog::SetError(const char* text)
{
    ShowPendingReports();  // the window behind the alert shows the job's last words
    LMacWindowAlertContinue(contentView, title, text ? text : "");
}

LProcessDialogRunInterface::LProcessDialogRunInterface(const char* t, NSView* owner)
    : LProgressDialog(t), runOwnerView(owner)
{
    if (_Open(owner, false)) OpenModalWindow();
}

LProcessDialogRunInterface::~LProcessDialogRunInterface() { Close(); }

void LProcessDialogRunInterface::Close()
{
    CloseModalWindow();
    pOwnerWindow = nullptr;
}
