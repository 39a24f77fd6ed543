#include "LBookmarkAddPage.h"

#include <string.h>

#include "DlgGendlgBOOKMARKADDER.h"
#include "foundation/LFile.h"
#include "services/LHelpPages.h"

const char kBookmarkAddEmptyTip[] = "Please enter the directory to bookmark.";
const char kBookmarkAddTooLongTip[] = "The path is too long: a bookmark holds at most 259 characters.";

namespace {

void BuildBookmarkAdder(LDialog& d, int x0, int y0, bool withButtons) { DlgGendlgBOOKMARKADDER(d, x0, y0, withButtons); }

}  // namespace

const LDialogGenData& LBookmarkAddPage::GenData()
{
    static const LDialog::OpenGenData data("Add Bookmark", 480, 99, BuildBookmarkAdder, false);
    return data;
}

bool LBookmarkAddPage::OpenLocal(NSView* parentView)
{
    bRemote = false;
    return Open(parentView, GenData());
}

bool LBookmarkAddPage::OpenRemote(NSView* parentView)
{
    bRemote = true;
    return Open(parentView, GenData());
}

void LBookmarkAddPage::InitDialog()
{
    SetButtonText(kCmdOk, "Add");
    if (bRemote)
        ShowControl(kIdBookmarkAddBrowse, false);
    SetText(kIdBookmarkAddPath, path);
}

void LBookmarkAddPage::Command(int id, int code)
{
    if (id == kIdBookmarkAddBrowse && !bRemote) {
        char start[260], chosen[260] = "";
        GetTextAndTrim(kIdBookmarkAddPath, start);
        if (LFile::BrowseFolder(contentView, chosen, "Select folder to bookmark.", nullptr, start))
            SetText(kIdBookmarkAddPath, chosen);
    }
    LDialog::Command(id, code);
}

bool LBookmarkAddPage::CmOk()
{
    // A bookmark holds at most 259 characters: a longer path is refused, never cut.
    LStringLongTemplate<char> whole;
    GetText(kIdBookmarkAddPath, whole);
    if (whole.GetLength() >= sizeof path) {
        BubbleTipShow(bubbleTip, kIdBookmarkAddPath, kBookmarkAddTooLongTip, 0, nullptr);
        return false;
    }
    char typed[260];
    GetTextAndTrim(kIdBookmarkAddPath, typed);
    if (!typed[0]) {
        SetText(kIdBookmarkAddPath, "");
        BubbleTipShow(bubbleTip, kIdBookmarkAddPath, kBookmarkAddEmptyTip, 0, nullptr);
        return false;
    }
    memcpy(path, typed, sizeof path);
    return true;
}

void LBookmarkAddPage::CmHelp() { LOpenHelpPage(contentView, "bookmarkadder"); }
