// Site export and import over the site file's writer and reader (SiteExport.h, SiteImport.h):
// the export dialog lists every stored record and writes the labels of the chosen rows to a file
// picked in a save panel; the import reads a file picked in an open panel into the store. Both
// panels start in Settings/ExportImportFolder, which then holds the chosen file's folder.
#pragma once

#include <vector>

#include "LFtpSiteList.h"
#include "gui/LDialog.h"

#define LSITE_EXPORT_IMPORT_FOLDER "ExportImportFolder"  // under "Settings"

class SiteExportDlg : public LDialog {
public:
    void InitDialog() override;
    bool CmOk() override;
    void EnableControls() override;
    void Command(int id, int code) override;
    void CmHelp() override;

    static const LDialogGenData& GenData();  // "Site Export", 960 x 449 points

    std::vector<LFtpSiteEntry> rows;
    bool exported = false;
};

// MainDialogCore::CmSiteExport: the export dialog over the main window. True when it wrote a
// file; false when it closed without exporting (the caller updates its menus then) or there is
// no main window.
bool SiteExportRun(NSView* mainWindowView);

// The import over parentView: true when the panel was cancelled or every record of the file was
// complete; false when some record could not be read. A file without any site says "Bad Format".
bool SiteImportDlg(NSView* parentView);
// MainDialogCore::CmSiteImport: the import, then "Import Error" when a record could not be read.
void SiteImportRun(NSView* mainWindowView);

// The file-type filter of both panels: "Text Documents", *.txt.
extern const char kSiteFileFilter[];
