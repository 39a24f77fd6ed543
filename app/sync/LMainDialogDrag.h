// The main window's side of a drag out of the remote list. Nothing calls these: the program
// attaches no list drag handler to the remote list. The caller stops its connection-check
// timer 3 around them and runs CheckConnection() first.
#pragma once

#include "foundation/LStringListTemplate.h"

class LFtpList;

// With download, the selection is downloaded into dragFolder first; then dragFolder joined with
// the name of every selected row is added to paths.
void LSyncDragHandlerNeedsFiles(LFtpList& list, const char* dragFolder, LStringListTemplate<char>& paths,
                                bool download);
// The selection downloaded into folder.
void LSyncDragDownload(LFtpList& list, const char* folder);
