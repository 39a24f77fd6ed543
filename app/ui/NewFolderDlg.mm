#include "NewFolderDlg.h"

#include "NewFolderName.h"
#include "gui/LControlFlags.h"

void DlgGendlgNEWFOLDER(LDialog& d, int x0, int y0, bool withButtons)
{
    LStaticFlags label;
    d.AddStatic(kNewFolderDlgLabel, "Enter name for new folder:", label, x0 + 18, y0 + 16, 228, 21);
    LInputFlags input;
    d.AddInput(kNewFolderDlgEdit, input, x0 + 254, y0 + 14, 208);
    d.AddHLine(9501, x0 + 18, y0 + 46, 444);
    if (!withButtons) return;
    d.AddCancel(x0 + 248, y0 + 62, 100);
    d.AddOk(x0 + 362, y0 + 62, 100);
}

void NewFolderDlg::InitDialog()
{
    CenterDialog();
    SetFocus(kNewFolderDlgEdit);
}

bool NewFolderDlg::CmOk()
{
    LStringLongTemplate<char> text;
    GetText(kNewFolderDlgEdit, text);
    char clean[260];
    if (!NewFolderNameClean(text.c_str(), clean)) {
        BubbleTipShow(bubbleTip, kNewFolderDlgEdit, kNewFolderNameInvalidTip, 0, nullptr);
        return false;
    }
    name = clean;
    return true;
}

bool NewFolderDlg::Ask(NSView* parentView)
{
    OpenGenData data("New Folder", kNewFolderDlgWidth, kNewFolderDlgHeight, DlgGendlgNEWFOLDER, true);
    return Open(parentView, data);
}
