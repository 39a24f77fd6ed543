// The promised-files questions on the real dialogs.
#import <AppKit/AppKit.h>

#include "gui/LPromisedFilesDialogPrompter.h"

#include <string.h>

#include "foundation/LLog.h"
#include "gui/LAlert.h"
#include "gui/LProgressDialog.h"

int LPromisedFilesDialogPrompter::AskDestination(NSView* view, const char* caption, const char* text)
{
    LAlert alert(view, text, caption);
    strcpy(alert.button1, "Copy");
    strcpy(alert.button2, "Cancel");
    strcpy(alert.button3, "Move to folder...");
    int r = alert._Run();
    return r == 1 ? 0 : r == 3 ? 2
                               : 1;
}

bool LPromisedFilesDialogPrompter::BrowseFolder(NSView* view, const char* title, const char* start, char* chosen)
{
    (void)view;
    chosen[0] = 0;
    NSOpenPanel* panel = [NSOpenPanel openPanel];
    [panel setCanChooseDirectories:YES];
    [panel setCanChooseFiles:NO];
    [panel setAllowsMultipleSelection:NO];
    [panel setTitle:[NSString stringWithUTF8String:title ? title : ""]];
    NSString* folder = start && start[0] ? [[NSFileManager defaultManager] stringWithFileSystemRepresentation:start
                                                                                                       length:strlen(start)]
                                         : nil;
    if ([panel runModalForDirectory:folder file:nil types:nil] != NSOKButton) return false;
    NSString* path = [panel filename];
    const char* fs = path ? [path fileSystemRepresentation] : nullptr;
    if (fs == nullptr || fs[0] == 0) return false;
    if (strlen(fs) > 259) {
        LOGERRORF("Promised files: destination folder path too long: %.300s", fs);
        return false;
    }
    strcpy(chosen, fs);
    return true;
}

LProcessResult LPromisedFilesDialogPrompter::RunJob(NSView* view, const char* title,
                                                    LMacPasteBoardGetPromisedFilePathsData& data)
{
    LProcessDialog<LMacPasteBoardGetPromisedFilePathsData> dialog(title, data);
    if (dialog.Open(view) == 0) return 2;
    return dialog.iResult;
}

bool LPromisedFilesDialogPrompter::AskShow(NSView* view, const char* caption, const char* text)
{
    LAlert alert(view, text, caption);
    strcpy(alert.button1, "Show in Finder");
    strcpy(alert.button2, "Cancel");
    return alert._Run() == 1;
}

LPromisedFilesPrompter* LPromisedFilesDialogs()
{
    static LPromisedFilesDialogPrompter dialogs;
    return &dialogs;
}
