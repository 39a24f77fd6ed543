// The promised-files flow.
#include "gui/LPromisedFilesReceive.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <string>

#include "LPlatformFileURL.h"
#include "foundation/LFile.h"
#include "foundation/LSettings.h"
#include "gui/LDragDrop.h"
#include "gui/LPromisedFilesDialogPrompter.h"
#include "services/LRevealInFinder.h"

namespace {

LPromisedFilesPrompter* gLPromisedPrompter = nullptr;
const void* gLPromisedDrag = nullptr;  // the drag last handled
char gLPromisedFolder[260] = {0};      // its promise folder, made by this flow
LStringListTemplate<char>* gLPromisedReceived = nullptr;
bool gLPromisedCancelled = false;

LStringListTemplate<char>& Received()
{
    if (gLPromisedReceived == nullptr) gLPromisedReceived = new LStringListTemplate<char>;
    return *gLPromisedReceived;
}

// Only the folder this flow made, never an empty path.
void DeletePromiseFolder()
{
    if (gLPromisedFolder[0] != 0) LFile::DeleteFolderTree(gLPromisedFolder);
}

bool MakePromiseFolder()
{
    gLPromisedFolder[0] = 0;
    char temp[260];
    if (!LFile::GetTempFolder(temp)) return false;
    char pattern[260];
    if (LFile::_MakeFilePath(pattern, temp, "0XXXXXX", nullptr) < 0) return false;
    if (mkdtemp(pattern) == nullptr) return false;  // mode 0700
    strcpy(gLPromisedFolder, pattern);
    return true;
}

bool AllExist(const LStringListTemplate<char>& list)
{
    for (size_t i = 0; i < list.GetCount(); ++i)
        if (!LFile::TestFileExists(list[i])) return false;
    return true;
}

int Fail()
{
    gLPromisedDrag = nullptr;
    return 2;
}

}  // namespace

void LPromisedFilesSetPrompter(LPromisedFilesPrompter* prompter) { gLPromisedPrompter = prompter; }

void LPromisedFilesForget()
{
    gLPromisedDrag = nullptr;
    gLPromisedFolder[0] = 0;
    Received().Clear();
    gLPromisedCancelled = false;
}

int LPromisedFilesReceive(LPlatformPasteboard* board, const void* drag, NSView* view, bool receive,
                          LStringListTemplate<char>& paths)
{
    if (gLPromisedDrag == nullptr) {
        gLPromisedFolder[0] = 0;
        Received().Clear();
        gLPromisedCancelled = false;
    }
    paths.Clear();
    if (drag == nullptr || board == nullptr) {
        gLPromisedFolder[0] = 0;
        return 2;
    }
    board->Synchronize();
    size_t count = board->ItemCount();
    if (count == 0) return Fail();
    uint64_t expected = 0;
    for (size_t i = 1; i <= count; ++i)
        if (board->ItemData(i, "com.apple.UXCollectionView.draggingitem", nullptr)) expected++;
    if (expected == 0 || board->ItemTypes(1).empty()) return Fail();
    if (drag != gLPromisedDrag) {
        if (!MakePromiseFolder() || !board->SetPasteLocation(gLPromisedFolder)) {
            DeletePromiseFolder();
            gLPromisedFolder[0] = 0;
            return Fail();
        }
        gLPromisedDrag = drag;
        Received().Clear();
        gLPromisedCancelled = false;
    } else if (gLPromisedCancelled) {
        return 2;
    }
    std::string url;
    if (!board->ItemData(1, LPasteboardTypePromisedFileURL, &url)) return Fail();
    if (!receive) {
        char p[260];
        if (!LFileURLToPath(url.data(), url.size(), p)) return 2;
        paths.Add(p);
        return 0;
    }
    if (Received().GetCount() > 0) {
        if (AllExist(Received())) {
            for (size_t i = 0; i < Received().GetCount(); ++i)
                paths.Add(Received()[i]);
            return 0;
        }
        paths.Clear();
    }
    LPromisedFilesPrompter* prompter = gLPromisedPrompter;
    if (prompter == nullptr && NSApp != nil) prompter = LPromisedFilesDialogs();  // an application: its dialogs
    if (prompter == nullptr) return 2;
    // A previous receiving of this drag may have removed the folder: the source writes into it.
    if (!LFile::TestFileExists(gLPromisedFolder) && mkdir(gLPromisedFolder, 0700) != 0) return 2;

    char text[1024];
    snprintf(text, sizeof text,
             "The source application will copy the files to this folder:\r\n\"%s\"\r\n\r\nClick \"Copy\" to proceed. You "
             "may optionally choose to move them to a different folder. Click \"Move to folder\" to select the location "
             "for this.",
             gLPromisedFolder);
    char destination[260] = {0};
    for (;;) {
        int answer = prompter->AskDestination(view, "Source Application Destination Folder", text);
        if (answer == 0) break;
        if (answer == 1) {
            DeletePromiseFolder();
            gLPromisedCancelled = true;
            return 1;
        }
        if (answer != 2) continue;
        char start[260];
        LUserSettingGetString("Settings", "PasteboardPromisedFilesDestinationFolder", gLPromisedFolder, start);
        char chosen[260] = {0};
        if (prompter->BrowseFolder(view, "Select Destination Folder", start, chosen) && chosen[0] != 0) {
            LUserSettingSetString("Settings", "PasteboardPromisedFilesDestinationFolder", chosen);
            strcpy(destination, chosen);
            break;
        }
    }
    LMacPasteBoardPromisedFile* list = nullptr;
    LMacPasteBoardGetPromisedFilePathsData data(list, gLPromisedFolder, expected, destination);
    LProcessResult result = prompter->RunJob(view, "Getting Files From Source Application", data);
    paths.Clear();
    Received().Clear();
    if (result == 1) gLPromisedCancelled = true;
    if (result == 0) {
        for (LMacPasteBoardPromisedFile* f = data.found; f != nullptr; f = f->next) {
            paths.Add(f->path);
            Received().Add(f->path);
        }
        if (prompter->AskShow(view, "Successful Copy From Source Application",
                              "Copying of files finished successfully. Would you like to see them in Finder?"))
            LRevealInFinder(destination[0] != 0 ? destination : gLPromisedFolder);
    }
    return result;
}

int LMacPasteBoardGetPromisedFilePaths(id<NSDraggingInfo> draggingInfo, NSView* view, bool receive,
                                       LStringListTemplate<char>& paths)
{
    LPlatformPasteboard* board = LOpenDraggingPasteboard(draggingInfo);
    int r = LPromisedFilesReceive(board, (const void*)draggingInfo, view, receive, paths);
    delete board;
    return r;
}
