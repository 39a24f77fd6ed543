#include "SiteExportDlg.h"

#include <stdio.h>
#include <string.h>

#include <string>

#include "DlgGendlgSITEMANAGER.h"
#include "LFTPAccountSettings.h"
#include "SiteExport.h"
#include "SiteImport.h"
#include "foundation/LFile.h"
#include "foundation/LLog.h"
#include "foundation/LSettings.h"
#include "foundation/LSettingsRecord.h"
#include "gui/LAlert.h"
#include "services/LHelpPages.h"

const char kSiteFileFilter[] = "Text Documents\0*.txt\0";  // the literal's own NUL ends the list

namespace {

const LVColDynamicGlobal kSiteExportColumns[] = {
    {"Site Label", 15, 0, false},
    {"FTP Server", 30, 0, false},
    {"User Name", 15, 0, false},
    {"Directory", 30, 0, false},
    {nullptr, -1, 0, false},
};
const int kSiteExportImages[] = {12, 13, 0};

void BuildSiteExport(LDialog& d, int x0, int y0, bool withButtons) { DlgGendlgSITEEXPORT(d, x0, y0, withButtons); }

void PanelFolder(char* folder)
{
    LUserSettingGetString(LFTP_SETTINGS_SECTION, LSITE_EXPORT_IMPORT_FOLDER, "", folder);
}

void RememberFolderOf(const char* path)
{
    char folder[LFile::PathBufferSize];
    if (LFile::_GetFolderFromPath(folder, path))
        LUserSettingSetString(LFTP_SETTINGS_SECTION, LSITE_EXPORT_IMPORT_FOLDER, folder);
}

class ImportQuestions : public LSiteImportQuestions {
public:
    explicit ImportQuestions(NSView* view) : view(view) {}
    bool AskOverwrite(const char* label) override
    {
        LAlert ask(view, "", "Overwrite?");
        ask.text.sprintf("Record \"%s\" already exists. Do you wish to overwrite it?", label);
        snprintf(ask.button1, sizeof ask.button1, "Overwrite");
        snprintf(ask.button2, sizeof ask.button2, "Cancel");
        return ask._Run() == 1;
    }
    NSView* view;
};

}  // namespace

const LDialogGenData& SiteExportDlg::GenData()
{
    static const LDialog::OpenGenData data("Site Export", 960, 449, BuildSiteExport, false);
    return data;
}

void SiteExportDlg::InitDialog()
{
    LVInit(kIdSiteList, kSiteExportColumns);
    LVSetImages(kIdSiteList, kSiteExportImages);
    rows.clear();
    LFtpSiteListAll(rows);
    int labelRow = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const LFtpSiteEntry& e = rows[i];
        LSharedSettingsRecord record(e.recordPath);
        char server[260], user[260], directory[260];
        record.GetString("Server", "", server);
        record.GetString("UserName", "", user);
        record.GetString("Directory", "/", directory);
        const bool firstOfLabel = i == 0 || strcmp(rows[i - 1].label, e.label) != 0;
        if (firstOfLabel)
            labelRow = (int)i;
        LVAddString(kIdSiteList, e.label, 0, firstOfLabel ? 0 : (uintptr_t)labelRow);
        LVSetColumnString(kIdSiteList, (int)i, 1, server);
        LVSetColumnString(kIdSiteList, (int)i, 2, user);
        LVSetColumnString(kIdSiteList, (int)i, 3, directory);
    }
    SetButtonText(kCmdCancel, "Close");
    SetButtonText(kCmdOk, "Export...");
    HandleLVSelChange(kIdSiteList, kCmdSiteListSelection);
    HandleLVDoubleClick(kIdSiteList, kIdSiteProperties);
    HandleLVRightClick(kIdSiteList, kCmdSiteListRightClick);
    if (!rows.empty())
        LVSetCurSel(kIdSiteList, 0);
}

void SiteExportDlg::EnableControls()
{
    EnableControl(kIdSiteExportSelectAll, LVGetCount(kIdSiteList) > 0);
    EnableControl(kCmdOk, LVGetSelCount(kIdSiteList) > 0);
}

void SiteExportDlg::Command(int id, int code)
{
    switch (id) {
    case kIdSiteExportSelectAll:
        LVSelectAll(kIdSiteList);
        return;
    case kCmdSiteListSelection:
    case kIdSiteProperties:
    case kCmdSiteListRightClick:
        return;
    default:
        LMacWindow::Command(id, code);
    }
}

void SiteExportDlg::CmHelp() { LOpenHelpPage(contentView, "siteexport"); }

bool SiteExportDlg::CmOk()
{
    char path[LFile::PathBufferSize] = {}, folder[LFile::PathBufferSize];
    PanelFolder(folder);
    if (!LFile::BrowseSaveFilePath(contentView, path, "Export Sites to File...", folder, kSiteFileFilter, "txt"))
        return false;
    RememberFolderOf(path);
    if (LFile::TestFileExists(path)) {
        LAlert ask(contentView, "", "Overwrite?");
        ask.text.sprintf("File \"%s\" already exists. Do you wish to overwrite it?", path);
        snprintf(ask.button1, sizeof ask.button1, "Overwrite");
        snprintf(ask.button2, sizeof ask.button2, "Cancel");
        if (ask._Run() != 1)
            return false;
    }
    // Any chosen row exports every record of its label.
    std::vector<std::string> labels;
    for (LVSelectedIterator it(*this, kIdSiteList); it.IsValid(); it.Next()) {
        const int row = it.GetListViewID();
        if (row < 0 || row >= (int)rows.size())
            continue;
        if (labels.empty() || labels.back() != rows[row].label)
            labels.push_back(rows[row].label);
    }
    if (!SiteExportWriteFile(path, labels)) {
        LOGWARNF("The sites could not be written to \"%s\".", path);
        LAlert failed(contentView, "", "Export Failed");
        failed.text.sprintf("The sites could not be written to the file \"%s\".", path);
        failed.alertStyle = 2;
        failed._Run();
        return false;
    }
    exported = true;
    return true;
}

bool SiteExportRun(NSView* mainWindowView)
{
    if (!mainWindowView)
        return false;
    SiteExportDlg dialog;
    dialog.Open(mainWindowView, SiteExportDlg::GenData());
    return dialog.exported;
}

bool SiteImportDlg(NSView* parentView)
{
    char path[LFile::PathBufferSize] = {}, folder[LFile::PathBufferSize];
    PanelFolder(folder);
    int group = 0;
    if (!LFile::BrowseReadFilePath(parentView, path, "Open file to import...", folder, kSiteFileFilter, "txt", nullptr,
                                   &group))
        return true;
    RememberFolderOf(path);
    ImportQuestions questions(parentView);
    const LSiteImportResult result = SiteImportFile(path, questions);
    if (!result.foundLabel && result.stored == 0) {
        LAlert bad(parentView, "No Ftp sites were found in the file.", "Bad Format");
        bad._Run();
    }
    return result.complete;
}

void SiteImportRun(NSView* mainWindowView)
{
    if (!mainWindowView)
        return;
    if (!SiteImportDlg(mainWindowView)) {
        LAlert error(mainWindowView, "One or more records could not be read!", "Import Error");
        error._Run();
    }
}
