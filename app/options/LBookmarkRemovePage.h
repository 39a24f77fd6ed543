// "Remove Bookmark": the bookmarks of one side of the current site in their order; "Delete"
// removes the selected rows (after "Confirm Delete") and stores the rest again without gaps.
#pragma once

#include "gui/LDialog.h"

class LBookmarkRemovePage : public LDialog {
public:
    void InitDialog() override;
    void FillList();
    // Drops the selected rows' bookmarks and re-packs the others as "0", "1", ...
    void DeleteBookmark();
    void EnableControls() override;
    void Command(int id, int code) override;
    void CmHelp() override;

    bool OpenLocal(NSView* parentView);
    bool OpenRemote(NSView* parentView);

    static const LDialogGenData& GenData();  // "Remove Bookmark", 480 x 279 points

    bool bRemote = false;
};
