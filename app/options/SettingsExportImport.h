// The options' export and import commands (Tools menu 3007 and 3006): the three General options
// written to, or read from, a small text file chosen in a file panel.
#pragma once

#include "gui/LGuiObjCTypes.h"

// Save panel "Export Settings to File...", "Overwrite?" for an existing file, then the three
// lines. True when the file was written; a failed write is reported in an alert naming the file
// and leaves an existing file as it was.
bool SettingsExportDlg(NSView* parentView);
// Open panel "Import Settings from File...", then the file's options into the settings; a file
// without any of them changes nothing and is reported ("Bad Format"). True when at least one
// option was read.
bool SettingsImportDlg(NSView* parentView);

// The panels' file types and titles.
extern const char kSettingsFileFilter[];  // "Text Documents" *.txt
extern const char kSettingsExportTitle[];
extern const char kSettingsImportTitle[];
