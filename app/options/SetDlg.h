// The options sheet "Ravelin FTP Settings" (the main window's Settings command, 3002): the pages
// "General" and "FTP Proxy". OK stores the values of each page that was opened; Cancel stores
// nothing. Nothing caches the options: each connection and upload reads the settings.
#pragma once

#include "gui/LGuiObjCTypes.h"

// Runs the sheet over the window of parentView on page startPage (0 "General", 1 "FTP Proxy");
// true when it closed with OK.
bool SetDlg(NSView* parentView, int startPage);
