// LDialogMenu: a modal dialog that asks the user to pick one of several actions, each a command
// link (title and description) under a bold message and an optional second message. A link
// closes the dialog with its item's id; Cancel (or "Close") gives -1. An optional check box
// "Show this dialog again" comes back in bCheckBoxState. Main thread only.
#pragma once

#include "gui/LDialog.h"
#include "gui/LGuiFont.h"
#include "gui/LKeyHandler.h"

// One entry of the caller's items; the array ends at the first id below 1.
struct LDialogMenuItem {
    int id;
    const char* title;
    const char* description;  // may be null
};

class LDialogMenu : public LDialog, public LKeyHandler {
public:
    enum { kMessageId = 101,
           kMessage2Id = 102,
           kCheckBoxId = 104,
           kFirstLinkId = 200,
           kSeparatorId = 9501 };

    // Borrows the texts and the items; counts the items.
    LDialogMenu(NSView* parentView, const char* caption, const char* message, const char* message2,
                const LDialogMenuItem* items, int defaultId, bool closeStyle);

    // The chosen item's id, or -1 when cancelled or closed.
    int Run();

    void InitDialog() override;
    bool CmOk() override;
    bool CmCancel() override;
    void Command(int id, int code) override;
    void LayoutControls(int x, int y, int w, int h) override;
    // Return and Enter choose the default link.
    bool EvKeyDown(LKey key) override;

    // The control id of the default link (200 when no item has the default id).
    int DefaultLinkId() const;

    // Fields, in order (after the dialog's).
    NSView* parentView;
    const char* caption;
    const char* message;
    const char* message2;
    float widthCells = 0, heightCells = 0;
    int itemCount = 0;
    const LDialogMenuItem* items;
    int chosenId = -1;
    int defaultId;
    LGuiFont messageFont;
    bool bCancelAllowed = true;
    bool bShowCancelButton = true;
    bool bShowCheckBox = false;
    bool bCheckBoxState = true;
    char checkBoxText[260] = "Show this dialog again";
    LGUILayoutCellTemplate<LWindow>* pMessage2Cell = nullptr;
    bool bCloseStyle;

    using LDialog::Run;
};
