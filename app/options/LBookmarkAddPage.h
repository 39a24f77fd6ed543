// "Add Bookmark": the folder to bookmark, proposed by the caller and edited by the user; the
// "..." button chooses a local folder (hidden for the remote side). After OK, path holds the
// trimmed text.
#pragma once

#include "gui/LDialog.h"

class LBookmarkAddPage : public LDialog {
public:
    void InitDialog() override;
    // An empty text, or one over 259 characters, is refused with a bubble tip and the dialog
    // stays open.
    bool CmOk() override;
    void CmHelp() override;
    void Command(int id, int code) override;

    // Runs the dialog over the window of parentView; true on OK.
    bool OpenLocal(NSView* parentView);
    bool OpenRemote(NSView* parentView);

    static const LDialogGenData& GenData();  // "Add Bookmark", 480 x 99 points

    char path[260] = {};
    bool bRemote = false;
};

extern const char kBookmarkAddEmptyTip[];    // "Please enter the directory to bookmark."
extern const char kBookmarkAddTooLongTip[];  // a path over 259 characters
