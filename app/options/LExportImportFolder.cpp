/*
 * Keeps the export and import panels' starting folder in the user settings, reading it with an
 * empty default and replacing it with the folder part of a chosen path.
 */
#include "LExportImportFolder.h"

#include "LFTPAccountSettings.h"
#include "foundation/LFile.h"
#include "foundation/LSettings.h"

namespace {
const char kExportImportFolder[] = "ExportImportFolder";
}

void LExportImportFolderGet(char* folder)
{
    LUserSettingGetString(LFTP_SETTINGS_SECTION, kExportImportFolder, "", folder);
}

bool LExportImportFolderStoreOf(const char* path)
{
    char folder[LFile::PathBufferSize];
    // The null and length tests come first because the folder is then written into a fixed-size
    // buffer.
    if (!path || !LFile::_PathFits(path) || !LFile::_GetFolderFromPath(folder, path))
        return false;
    return LUserSettingSetString(LFTP_SETTINGS_SECTION, kExportImportFolder, folder);
}
