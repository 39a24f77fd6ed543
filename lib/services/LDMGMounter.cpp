// attach -mountrandom <mount folder> -nobrowse -noautoopen <image>, answering "Y" to its prompt.
#include "services/LDMGMounter.h"

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "LPlatformDiskImageTool.h"
#include "foundation/LFile.h"
#include "services/LRunCommandLineProcess.h"

LDMGMounter::LDMGMounter(const char* imagePath) : szImagePath(imagePath)
{
    // Both paths start empty, so each early return below leaves "" for whatever was not reached.
    szMountFolder[0] = 0;
    szVolumeFolder[0] = 0;
    char temp[LFile::PathBufferSize];
    if (!imagePath || !LFile::GetTempFolder(temp)) return;
    char folder[LFile::PathBufferSize];
    if (snprintf(folder, sizeof folder, "%s/0XXXXXX", temp) >= (int)sizeof folder) return;
    // mkdtemp replaces the six X's with a unique suffix. szMountFolder is filled only after the
    // folder exists with mode 0700.
    if (!mkdtemp(folder) || chmod(folder, 0700) != 0) return;
    strcpy(szMountFolder, folder);

    const char* tool = LPlatformDiskImageToolPath();
    const char* argv[] = {tool, "attach", "-mountrandom", szMountFolder, "-nobrowse", "-noautoopen", imagePath, nullptr};
    // When the tool fails, szVolumeFolder stays "" but szMountFolder is already set, so the caller
    // still has a folder to delete.
    if (!RunCommandLineProcessWithInput(argv, "Y\n", true)) return;
    DIR* dir = opendir(szMountFolder);
    if (!dir) return;
    // The first entry other than "." and ".." is taken as the volume. A path too long for the
    // buffer leaves szVolumeFolder "".
    while (struct dirent* entry = readdir(dir)) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
        char volume[LFile::PathBufferSize];
        if (snprintf(volume, sizeof volume, "%s/%s", szMountFolder, entry->d_name) < (int)sizeof volume)
            strcpy(szVolumeFolder, volume);
        break;
    }
    closedir(dir);
}

bool LDMGMounterDetach(const char* volumeFolder)
{
    // The "" of a failed mount may be passed in; it gives false without running the tool.
    if (!volumeFolder || !*volumeFolder) return false;
    const char* argv[] = {LPlatformDiskImageToolPath(), "detach", volumeFolder, nullptr};
    return RunCommandLineProcessWithInput(argv, nullptr, true);
}
