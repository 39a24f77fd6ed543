// The promised-files questions on the real alerts, folder panel and progress window.
#pragma once

#include "gui/LPromisedFilesReceive.h"

class LPromisedFilesDialogPrompter : public LPromisedFilesPrompter {
public:
    // "Copy" 0, "Move to folder..." 2, "Cancel", Escape or closing 1.
    int AskDestination(NSView* view, const char* caption, const char* text) override;
    // A folder panel; a folder whose path does not fit in 259 bytes is refused.
    bool BrowseFolder(NSView* view, const char* title, const char* start, char* chosen) override;
    LProcessResult RunJob(NSView* view, const char* title, LMacPasteBoardGetPromisedFilePathsData& data) override;
    bool AskShow(NSView* view, const char* caption, const char* text) override;
};

// The prompter the flow uses in an application when none is installed.
LPromisedFilesPrompter* LPromisedFilesDialogs();
