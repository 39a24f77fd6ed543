#include "SettingsExportImport.h"

#include <stdio.h>
#include <sys/stat.h>

#include "LExportImportFolder.h"
#include "OptionsFile.h"
#include "foundation/LFile.h"
#include "gui/LAlert.h"

const char kSettingsFileFilter[] = "Text Documents\0*.txt\0";
const char kSettingsExportTitle[] = "Export Settings to File...";
const char kSettingsImportTitle[] = "Import Settings from File...";

namespace {

bool SettingsFileExists(const char* path)
{
    struct stat st;
    return lstat(path, &st) == 0;
}

}  // namespace

bool SettingsExportDlg(NSView* parentView)
{
    char folder[LFile::PathBufferSize], path[LFile::PathBufferSize] = "";
    LExportImportFolderGet(folder);
    if (!LFile::BrowseSaveFilePath(parentView, path, kSettingsExportTitle, folder, kSettingsFileFilter, "txt"))
        return false;
    LExportImportFolderStoreOf(path);
    if (SettingsFileExists(path)) {
        char text[600];
        snprintf(text, sizeof text, "File \"%s\" already exists. Do you wish to overwrite it?", path);
        LAlert ask(parentView, text, "Overwrite?");
        snprintf(ask.button1, sizeof ask.button1, "Overwrite");
        snprintf(ask.button2, sizeof ask.button2, "Cancel");
        ask.alertStyle = 0;
        if (ask._Run() != 1)
            return false;
    }
    if (LOptionsExportFile(path))
        return true;
    char text[600];
    snprintf(text, sizeof text, "The settings could not be written to \"%s\". The file was left as it was.", path);
    LAlert failed(parentView, text, "Export Failed");
    failed.alertStyle = 2;
    failed._Run();
    return false;
}

bool SettingsImportDlg(NSView* parentView)
{
    char folder[LFile::PathBufferSize], path[LFile::PathBufferSize] = "";
    LExportImportFolderGet(folder);
    int group = 0;
    if (!LFile::BrowseReadFilePath(parentView, path, kSettingsImportTitle, folder, kSettingsFileFilter, "txt", nullptr,
                                   &group))
        return false;
    LExportImportFolderStoreOf(path);
    if (LOptionsImportFile(path) > 0)
        return true;
    LAlert bad(parentView, "No Ftp settings were found in the file.", "Bad Format");
    bad.alertStyle = 2;
    bad._Run();
    return false;
}
