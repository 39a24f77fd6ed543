// NewFolderDlg: asks for the name of a new folder (both panes use it). OK is refused with a
// bubble tip on the field while the name is empty or holds \ / : * ? < > |; the caller reads the
// trimmed name after OK.
#pragma once

#include "foundation/LStringLongTemplate.h"
#include "gui/LDialog.h"

enum {
    kNewFolderDlgEdit = 101,
    kNewFolderDlgLabel = 102,
    kNewFolderDlgWidth = 480,  // points
    kNewFolderDlgHeight = 99,
};

// Adds the dialog's controls offset by (x0, y0) points: the label, the name field, the line and,
// when asked, Cancel and OK.
void DlgGendlgNEWFOLDER(LDialog& dialog, int x0, int y0, bool withButtons);

class NewFolderDlg : public LDialog {
public:
    void InitDialog() override;
    bool CmOk() override;

    // Opens the dialog over the window of parentView; true when closed with OK (name is set).
    bool Ask(NSView* parentView);

    LStringLongTemplate<char> name;
};
