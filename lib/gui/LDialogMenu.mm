#include "gui/LDialogMenu.h"

#import <AppKit/AppKit.h>

#include <string.h>

#include "gui/LCommandCodes.h"
#include "gui/LCommandLinkButton.h"
#include "gui/LControlFlags.h"
#import "cocoa/LCocoaViewBase.h"

namespace {

int RoundChoiceCell(double v) { return (int)(v + 0.5); }

}  // namespace

LDialogMenu::LDialogMenu(NSView* view, const char* c, const char* m, const char* m2, const LDialogMenuItem* list,
                         int def, bool closeStyle)
    : parentView(view), caption(c), message(m), message2(m2), items(list), defaultId(def), bCloseStyle(closeStyle)
{
    if (items)
        while (items[itemCount].id >= 1)
            itemCount++;
}

int LDialogMenu::Run()
{
    if (!bCancelAllowed) bShowCancelButton = false;
    bool ok = widthCells != 0 && heightCells != 0 ? OpenBlankNonResizable(parentView, widthCells, heightCells)
                                                  : OpenBlankNonResizable(parentView, 200, 200);
    return ok ? chosenId : -1;
}

int LDialogMenu::DefaultLinkId() const
{
    for (int i = 0; i < itemCount; i++)
        if (items[i].id == defaultId) return kFirstLinkId + i;
    return kFirstLinkId;
}

void LDialogMenu::InitDialog()
{
    const double cw = charWidthPixels, ch = charHeightPixels;
    const double scale = GetBackingScaleFactor();
    const int margin = RoundChoiceCell(2 * cw), gap = RoundChoiceCell(0.59 * ch), edge = RoundChoiceCell(1.25 * cw);
    if (!bCancelAllowed) bShowCancelButton = false;
    SetCaption(caption ? caption : "");
    AddStatic(kMessageId, message ? message : "", LStaticFlags());  // wrapped
    messageFont = LGuiFont::CreateFromControl(nil, (float)(1.3 * scale), nullptr, 1, 0, 0, 0);
    SetControlFont(GetControlHandle(kMessageId), messageFont);

    const int minWidth = RoundChoiceCell(50 * cw) + 2 * margin;
    int widest = 0;
    int linkHeights[64] = {0};
    const int links = itemCount < 64 ? itemCount : 64;
    for (int i = 0; i < links; i++) {
        LCommandLinkButton::AddCommandLink(*this, kFirstLinkId + i, items[i].title ? items[i].title : "",
                                           items[i].description ? items[i].description : "");
        int lw = 0, lh = 0;
        LCommandLinkButton::MeasureCommandLinkButtonSizePixels(*this, kFirstLinkId + i, lw, lh);
        linkHeights[i] = lh;
        if (lw > widest) widest = lw;
    }

    // The bottom row: the check box, then the cancel button.
    int rowWidth = 0, checkHeight = 0, cancelWidth = 0;
    if (bShowCheckBox) {
        int tw = MeasureStaticTextWidthPixels(checkBoxText);
        if (tw > 300) tw = 300;
        checkHeight = MeasureTextHeight(checkBoxText, tw);
        rowWidth += tw + edge;
    }
    if (bShowCancelButton) {
        LButtonFlags flags;
        flags.textPlacement = 1;
        AddButton(kCmdCancel, bCloseStyle ? "Close" : "Cancel", flags);
        _SetButtonStyleCancel(kCmdCancel);
        cancelWidth = MeasureButtonWidthPixels(kCmdCancel);
        if (cancelWidth < (int)(96 * scale)) cancelWidth = (int)(96 * scale);
        rowWidth += cancelWidth + edge;
    }
    int contentWidth = rowWidth;
    if (widest > contentWidth) contentWidth = widest;
    if (minWidth > contentWidth) contentWidth = minWidth;
    if (contentWidth > 100000) contentWidth = 100000;
    if (contentWidth < minWidth) contentWidth = minWidth;

    int y = RoundChoiceCell(0.94 * ch);
    const int x = margin;
    int h1 = MeasureStaticTextHeightPixels(kMessageId, contentWidth);
    MoveControlPixels(kMessageId, x, y, contentWidth, h1);
    y += h1 + 2 * gap;
    int h2 = 0;
    if (message2 && message2[0]) {
        AddStatic(kMessage2Id, message2, LStaticFlags());
        h2 = MeasureStaticTextHeightPixels(kMessage2Id, contentWidth);
        MoveControlPixels(kMessage2Id, x, y, contentWidth, h2);
        y += h2 + gap;
    }
    for (int i = 0; i < links; i++) {
        MoveControlPixels(kFirstLinkId + i, x, y, contentWidth, linkHeights[i]);
        y += linkHeights[i] + gap;
    }
    if (bShowCheckBox || bShowCancelButton) {
        AddHLine(kSeparatorId, 0, 0, 10);
        y += gap + 1;
    }
    AddCheckBox(kCheckBoxId, checkBoxText, 0, 0, 10, 10);
    SetCheck(kCheckBoxId, bCheckBoxState);
    ShowControl(kCheckBoxId, bShowCheckBox);
    if (bShowCheckBox)
        MoveControlPixels(kCheckBoxId, x, y, contentWidth - (bShowCancelButton ? cancelWidth : 0), checkHeight);
    int rowHeight = checkHeight;
    if (bShowCancelButton && rowHeight < RoundChoiceCell(1.23 * ch)) rowHeight = RoundChoiceCell(1.23 * ch);
    const int total = y + rowHeight + RoundChoiceCell(0.94 * ch);

    const int width = contentWidth + 2 * margin + 2 * edge, height = total + GetBottomLayoutInset();
    SizeDialogPixels(width, height);
    CenterDialog();
    LayoutOkCancelHelp(0, 0, width, height);
    SetClosable(bCloseStyle);
    if ([contentView isKindOfClass:[LCocoaViewBase class]]) [(LCocoaViewBase*)contentView setKeyHandler:this];

    // The same arrangement as a table, for LayoutControls.
    auto* inner = rootTable.ApplyMargins(*this, margin, RoundChoiceCell(0.94 * ch), margin, RoundChoiceCell(0.94 * ch));
    inner->AddRowControlElastic(kMessageId, 0, h1, 100, 0);
    inner->StartRow();
    inner->AddCell(new LGUILayoutSpacerTemplate<LWindow>(0, 2 * gap, 100, 0));
    pMessage2Cell = inner->AddRowControlElastic(kMessage2Id, 0, h2, 100, 0);
    inner->StartRow();
    inner->AddCell(new LGUILayoutSpacerTemplate<LWindow>(0, 3 * gap, 100, 0));
    inner->StartRow();
    auto* box = new LGUILayoutVBoxTemplate<LWindow>(this);
    box->StartTable(*this);
    box->weightX = 100;
    box->weightY = 100;
    box->alignX = 1;
    box->alignY = 0;
    for (int i = 0; i < links; i++) {
        if (i > 0) box->AddVSpaceRowElastic(gap, 0);
        auto* cell = new LGUILayoutControlTemplate<LWindow>(kFirstLinkId + i);
        cell->minWidth = RoundChoiceCell(25 * cw);
        cell->minHeight = linkHeights[i];
        cell->weightX = 100;
        cell->weightY = 25;
        cell->maxHeight = linkHeights[i] > RoundChoiceCell(6 * ch) ? linkHeights[i] : RoundChoiceCell(6 * ch);
        box->AddCell(cell);
    }
    box->EndTable(*this);
    inner->AddCell(box);
    inner->StartRow();
    inner->AddCell(new LGUILayoutSpacerTemplate<LWindow>(0, 0, 100, 100));
    if (bShowCheckBox) inner->AddRowControlElastic(kCheckBoxId, RoundChoiceCell(30 * cw), RoundChoiceCell(1.23 * ch), 100, 0);
    inner->EndTable(*this);
    rootTable.StartRow();
    rootTable.EndRow();
}

bool LDialogMenu::CmOk()
{
    if (bShowCheckBox) bCheckBoxState = GetCheck(kCheckBoxId);
    return true;
}

bool LDialogMenu::CmCancel()
{
    if (!bCancelAllowed) return false;
    if (bShowCheckBox) bCheckBoxState = GetCheck(kCheckBoxId);
    return true;
}

void LDialogMenu::Command(int id, int code)
{
    if (id >= kFirstLinkId && id < kFirstLinkId + itemCount) {
        chosenId = items[id - kFirstLinkId].id;
        if (bShowCheckBox) bCheckBoxState = GetCheck(kCheckBoxId);
        Close(kCmdOk);
        return;
    }
    LDialog::Command(id, code);
    if (bShowCheckBox && IsWindowValid()) bCheckBoxState = GetCheck(kCheckBoxId);
}

void LDialogMenu::LayoutControls(int x, int y, int w, int h)
{
    ShowControl(kCheckBoxId, bShowCheckBox);
    if (pMessage2Cell)
        pMessage2Cell->minHeight = MeasureStaticTextHeightPixels(kMessage2Id, w - 2 * RoundChoiceCell(2 * charWidthPixels));
    LDialog::LayoutControls(x, y, w, h);
}

bool LDialogMenu::EvKeyDown(LKey key)
{
    if (key.Modifiers() == 0 && (key.KeyCode() == kLKeyReturn || key.KeyCode() == kLKeyKeypadEnter) && itemCount > 0) {
        SendCommand(DefaultLinkId());
        return true;
    }
    return MapKeyToCommand(*this, key, nullptr, 0);
}
