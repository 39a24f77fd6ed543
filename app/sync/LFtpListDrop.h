// Files dropped on the main window, uploaded into the remote list's folder.
#pragma once

#include "foundation/LStringListTemplate.h"
#include "gui/LDragDrop.h"

class LFtpList;

// The drop handler of the main window's content view: every drop goes to list.EvDropFiles.
class LFtpListDragDropHandler : public LDragDropHandler {
public:
    explicit LFtpListDragDropHandler(LFtpList& l) : list(l) {}
    bool EvDropFiles(LDroppedFileData& data) override;

    LFtpList& list;
};

// The dropped paths, each landing by its name in the shown remote folder: nothing when
// Settings/DragSource is "remote" (any case) or the list has no window; items that no longer
// exist are left out. True when an upload ran.
bool LFtpListUploadDropped(LFtpList& list, const LStringListTemplate<char>& paths);
