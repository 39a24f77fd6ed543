// Settings/ExportImportFolder: the folder the export and import panels start in (empty at
// first), replaced by the chosen file's folder each time a file is chosen.
#pragma once

// folder: 260 bytes.
void LExportImportFolderGet(char* folder);
// Stores the folder of path; false when it could not be stored.
bool LExportImportFolderStoreOf(const char* path);
