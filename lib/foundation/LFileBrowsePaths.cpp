/*
 * Handles the folder text on both sides of a file panel: one function vets it before the panel
 * opens, the other derives it from the chosen path, so a later panel can start there.
 */
#include "foundation/LFileBrowsePaths.h"

#include <stdio.h>
#include <sys/stat.h>

#include "foundation/LFile.h"

const char* LBrowseStartFolder(const char* inoutFolder)
{
    struct stat st;
    if (!LFile::_PathFits(inoutFolder) || !inoutFolder[0] || !LFile::TestFileExists(inoutFolder)) return nullptr;
    return stat(inoutFolder, &st) == 0 && S_ISDIR(st.st_mode) ? inoutFolder : nullptr;
}

bool LBrowseStoreChosenPath(const char* chosen, char* outPath, char* inoutFolder)
{
    if (!outPath) return false;
    if (!LFile::_PathFits(chosen)) {
        outPath[0] = 0;
        return false;
    }
    // In-place calls skip the copy, since snprintf must not read the buffer it writes.
    if (outPath != chosen) snprintf(outPath, LFile::PathBufferSize, "%s", chosen);
    if (inoutFolder && inoutFolder != outPath) LFile::_GetFolderFromPath(inoutFolder, outPath);
    return true;
}
