#include "LRemoteClipboard.h"

#include <dirent.h>
#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FtpUploadFileList.h"
#include "LFtpList.h"
#include "LFtpTransferPaths.h"
#include "LSyncTransferRuns.h"
#include "foundation/LFile.h"
#include "foundation/LLog.h"
#include "gui/LClipboard.h"
#include "gui/LWindow.h"

bool LRemoteCopyFolderPath(char* out)
{
    char caches[260];
    if (!LFile::GetTempFolder(caches)) return false;
    return LFtpJoinPath(out, caches, "RavelinCopyFolder");
}

bool LRemoteMakeCopyFolder(const char* path)
{
    struct stat st;
    if (lstat(path, &st) == 0) {
        bool gone = S_ISDIR(st.st_mode) ? LFile::DeleteFolderTreeAlways(path) : unlink(path) == 0;
        if (!gone) {
            LOGERRORF("Cannot remove the copy folder: %s", path);
            return false;
        }
    }
    if (mkdir(path, 0777) != 0 || lstat(path, &st) != 0 || !S_ISDIR(st.st_mode)) {
        LOGERRORF("Cannot create the copy folder: %s (%s)", path, strerror(errno));
        return false;
    }
    return true;
}

void LSyncCmRemoteCopy(LFtpList& list)
{
    if (!list.window || !list.IsConnected()) return;
    if (list.window->LVGetCurSel(list.listId) < 0 && !list.IsFolderSelected()) return;
    list.window->SetPowerDownDeny();
    char folder[260];
    if (!LRemoteCopyFolderPath(folder) || !LRemoteMakeCopyFolder(folder)) {
        list.window->SetPowerDownAllow();
        return;
    }
    LSyncDownloadSelection(list, folder);
    // Whatever arrived, also after a failed or stopped download.
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder)) {
        while (struct dirent* e = readdir(dir))
            if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) names.push_back(e->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    LStringListTemplate<char> paths;
    for (const std::string& name : names) {
        char path[260];
        if (LFtpJoinPath(path, folder, name.c_str())) paths.Add(path);
    }
    LClipboardCopyFilePaths(paths);
    list.window->SetPowerDownAllow();
}

void LSyncCmRemotePaste(LFtpList& list)
{
    if (!list.window || !list.IsConnected() || !LClipboardHasFilePaths()) return;
    LStringListTemplate<char> clipboard;
    LClipboardPasteFilePaths(clipboard);
    if (!clipboard.GetCount()) return;
    list.window->SetPowerDownDeny();
    LVector<LStringLongTemplate<char>> paths;
    if (paths.SetSize(clipboard.GetCount())) {
        for (size_t i = 0; i < clipboard.GetCount(); i++)
            paths[i] = clipboard[i];
        char folder[260];
        snprintf(folder, sizeof folder, "%s", clipboard[0]);
        if (char* slash = strrchr(folder, '/')) *(slash == folder ? slash + 1 : slash) = 0;
        FtpUploadFileList record;
        if (LSyncFillUpload(list, record, folder)) {
            record.paths = &paths;
            LSyncRunUpload(list, record, true);
        }
    }
    list.window->SetPowerDownAllow();
}
