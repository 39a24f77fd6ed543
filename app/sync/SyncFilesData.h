// The records of the synchronise and compare jobs run in the main window's progress windows.
#pragma once

#include "foundation/LProcessInterface.h"
#include "foundation/LStringListTemplate.h"
#include "foundation/LStringLongTemplate.h"
#include "foundation/LVector.h"

class LExplorerFolderControl;
class LFtpList;

struct SyncFilesData {
    LVector<LStringLongTemplate<char>> localPaths;  // filled by the job
    LExplorerFolderControl* localPane = nullptr;
    LFtpList* remoteList = nullptr;
};

struct CompareFilesData {
    LStringListTemplate<char> localDifferences;  // names in the local folder
    LExplorerFolderControl* localPane = nullptr;
    LFtpList* remoteList = nullptr;
};

// "Gathering local files" (the local pane's rows), then "Synchronizing" with the list. Always 0.
int Process(LProcessInterface& job, SyncFilesData& record);
// The comparison of the pane's folder with the list's. Always 0.
int Process(LProcessInterface& job, CompareFilesData& record);
