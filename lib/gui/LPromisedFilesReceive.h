// Receiving files that a drag's source only promised: a private folder in the temporary folder
// named to the source as the paste location, the user's choice of keeping or moving them, the
// receiving job under a progress window, and the offer to show them.
//
// The questions go through LPromisedFilesPrompter, which the dialogs layer implements with its
// alerts, folder panel and progress window (LPromisedFilesDialogPrompter, used in an application
// when none is installed). Without a prompter and without an application the receiving fails (2).
#pragma once

#import <AppKit/AppKit.h>

#include "LPlatformPasteboard.h"
#include "gui/LMacPasteBoardPromisedFiles.h"
#include "foundation/LStringListTemplate.h"

class LPromisedFilesPrompter {
public:
    virtual ~LPromisedFilesPrompter() {}
    // Alert "Source Application Destination Folder" with text: 0 "Copy", 1 "Cancel",
    // 2 "Move to folder...", anything else (closed) asks again.
    virtual int AskDestination(NSView* view, const char* caption, const char* text) = 0;
    // Folder browser titled title from start; false when closed without a choice.
    virtual bool BrowseFolder(NSView* view, const char* title, const char* start, char* chosen) = 0;
    // Runs the job in a modal progress window titled title; the job's result.
    virtual LProcessResult RunJob(NSView* view, const char* title, LMacPasteBoardGetPromisedFilePathsData& data) = 0;
    // Alert with "Show in Finder" (true) and "Cancel".
    virtual bool AskShow(NSView* view, const char* caption, const char* text) = 0;
};

// The prompter used from now on (not owned; null removes it).
void LPromisedFilesSetPrompter(LPromisedFilesPrompter* prompter);

// The receiving over an open drag pasteboard; drag identifies the drag (repeated calls of one
// drag ask once). 0 paths holds the files, 1 cancelled, 2 failure.
int LPromisedFilesReceive(LPlatformPasteboard* board, const void* drag, NSView* view, bool receive,
                          LStringListTemplate<char>& paths);
// Forgets the drag remembered (the next call treats its drag as new).
void LPromisedFilesForget();
