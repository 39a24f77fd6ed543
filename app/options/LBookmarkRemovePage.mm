#include "LBookmarkRemovePage.h"

#include <stdio.h>

#include <string>
#include <vector>

#include "DlgGendlgBOOKMARKREMOVER.h"
#include "FolderBookmarks.h"
#include "gui/LAlert.h"
#include "services/LHelpPages.h"

namespace {

void BuildBookmarkRemover(LDialog& d, int x0, int y0, bool withButtons)
{
    DlgGendlgBOOKMARKREMOVER(d, x0, y0, withButtons);
}

const LVColDynamicGlobal kBookmarkCols[] = {
    {"Path", 30, 0, true},
    {nullptr, -1, 4, false},
};

}  // namespace

const LDialogGenData& LBookmarkRemovePage::GenData()
{
    static const LDialog::OpenGenData data("Remove Bookmark", 480, 279, BuildBookmarkRemover, false);
    return data;
}

bool LBookmarkRemovePage::OpenLocal(NSView* parentView)
{
    bRemote = false;
    return Open(parentView, GenData());
}

bool LBookmarkRemovePage::OpenRemote(NSView* parentView)
{
    bRemote = true;
    return Open(parentView, GenData());
}

void LBookmarkRemovePage::InitDialog()
{
    LVInit(kIdBookmarkRemoveList, kBookmarkCols);
    // A selection change sends no command; the list's report still refreshes the buttons.
    HandleLVSelChange(kIdBookmarkRemoveList, -1);
    EnableControls();
    FillList();
}

void LBookmarkRemovePage::FillList()
{
    LVClear(kIdBookmarkRemoveList);
    LUserSettingsRecord record;
    if (LBookmarksCurrentRecord(record, !bRemote) != LBOOKMARK_SITE_OK)
        return;
    std::vector<std::string> paths;
    LBookmarksRead(record, paths);
    for (const std::string& p : paths)
        LVAddString(kIdBookmarkRemoveList, p.c_str());
}

void LBookmarkRemovePage::DeleteBookmark()
{
    LUserSettingsRecord record;
    if (LBookmarksCurrentRecord(record, !bRemote) != LBOOKMARK_SITE_OK)
        return;
    // Rows and fields are in step: the list was filled from the record in field order.
    std::vector<bool> selected;
    for (int row = 0, n = LVGetCount(kIdBookmarkRemoveList); row < n; row++)
        selected.push_back(LVGetSel(kIdBookmarkRemoveList, row));
    DeleteBookmarks(record, selected);
}

void LBookmarkRemovePage::EnableControls()
{
    EnableControl(kIdBookmarkRemoveDelete, LVGetSelCount(kIdBookmarkRemoveList) > 0);
}

void LBookmarkRemovePage::Command(int id, int code)
{
    if (id == kIdBookmarkRemoveDelete && LVGetSelCount(kIdBookmarkRemoveList) > 0) {
        LAlert ask(contentView, "Are you sure you want to delete the selected bookmarks?", "Confirm Delete");
        snprintf(ask.button1, sizeof ask.button1, "Delete");
        snprintf(ask.button2, sizeof ask.button2, "Cancel");
        ask.alertStyle = 0;
        if (ask._Run() == 1) {
            DeleteBookmark();
            FillList();
        }
    }
    LDialog::Command(id, code);
}

void LBookmarkRemovePage::CmHelp() { LOpenHelpPage(contentView, "bookmarkremover"); }
