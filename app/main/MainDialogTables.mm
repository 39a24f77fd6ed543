// The main window's tables: its menu, keys, toolbars and control tips.
#import <AppKit/AppKit.h>

#include "MainDialog.h"

const LMenuItem MainDialog::kMenu[] = {
    {-1, "File", -1},
    {-1, "Connect", -1},
    {kCmdNewSite, "New Site ...", -1},
    {-1, nullptr, -1},
    {kCmdDisconnect, "Disconnect Site", -1},
    {0, nullptr, -1},
    {kCmdSetupWizard, "Run Setup Wizard...", -1},
    {kCmdSites, "Sites...", -1},
    {0, nullptr, -1},
    {kCmdLogs, "&Logs", -1},
    {0, nullptr, -1},
    {-1, "Launch", -1},
    // The maker's other programs (rows RavelinSync, TarvoArchiver, TarvoDiskMeter and
    // TarvoClipKeeper of the sibling programs' table).
    {3100, "Ravelin Sync", -1},
    {3101, "Tarvo Archiver", -1},
    {3102, "Tarvo Disk Meter", -1},
    {3103, "Tarvo Clip Keeper", -1},
    {-1, nullptr, -1},
    {-1, nullptr, -1},

    {-1, "Local", -1},
    {kCmdUpload, "Upload", -1},
    {0, nullptr, -1},
    {kCmdLocalOpen, "Open", -1},
    {kCmdLocalDeleteMenu, "Delete", -1},
    {kCmdLocalRenameMenu, "Rename", -1},
    {kCmdLocalNewFolder, "New Folder", -1},
    {kCmdLocalRefreshMenu, "Refresh", -1},
    {-1, "Go to", -1},
    {kCmdLocalBackMenu, "Back", -1},
    {kCmdLocalForwardMenu, "Forward", -1},
    {kCmdLocalUpMenu, "Up One Level", -1},
    {-1, nullptr, -1},
    {-1, nullptr, -1},

    {-1, "Remote", -1},
    {kCmdDownload, "Download", -1},
    {0, nullptr, -1},
    {kCmdRemoteOpen, "Open", -1},
    {kCmdRemoteDeleteMenu, "Delete", -1},
    {kCmdRemoteRenameMenu, "Rename", -1},
    {kCmdRemoteNewFolder, "New Folder", -1},
    {kCmdRemoteRefreshMenu, "Refresh", -1},
    {kCmdPermissions, "Change File Permissions", -1},
    {-1, "Go to", -1},
    {kCmdRemoteBackMenu, "Back", -1},
    {kCmdRemoteForwardMenu, "Forward", -1},
    {kCmdRemoteUpMenu, "Up One Level", -1},
    {-1, nullptr, -1},
    {-1, nullptr, -1},

    {-1, "Tools", -1},
    {kCmdSites, "Sites...", -1},
    {kCmdToggleFilters, "Show Filters", -1},  // the text follows the filters at start-up
    {kCmdCompare, "Compare Directories", -1},
    {kCmdSynchronize, "Synchronize", -1},
    {0, nullptr, -1},
    {kCmdSettings, "Settings", -1},
    {0, nullptr, -1},
    {-1, "Import/Export", -1},
    {-1, "Settings", -1},
    {kCmdExportSettings, "Export...", -1},
    {kCmdImportSettings, "Import...", -1},
    {-1, nullptr, -1},
    {-1, "Sites", -1},
    {kCmdExportSites, "Export...", -1},
    {kCmdImportSites, "Import...", -1},
    {-1, nullptr, -1},
    {-1, nullptr, -1},
    {-1, nullptr, -1},
};
const size_t MainDialog::kMenuCount = sizeof kMenu / sizeof kMenu[0];

const LKeyToCommandMap MainDialog::kKeyMap[] = {
    {LKey(0x10054), kCmdConnectKey},
    {LKey(0x10053), kCmdSites},
    {LKey(0x10057), kCmdCloseWindow},
    {LKey(0x10055), kCmdUpload},
    {LKey(0x33010000), kCmdDeleteFocused},
    {LKey(0x78000000), kCmdLocalRenameMenu},
    {LKey(0x10044), kCmdDownload},
    {LKey(0x75020000), kCmdRemoteDeleteMenu},
    {LKey(0x78020000), kCmdRemoteRenameMenu},
    {LKey(0x1002C), kCmdSettings},
    {LKey(0x7B080000), kCmdLocalBackMenu},
    {LKey(0x7C080000), kCmdLocalForwardMenu},
    {LKey(0x7E080000), kCmdLocalUpMenu},
    {LKey(0x24080000), kCmdLocalOpen},
    {LKey(0x24000000), kCmdReturn},
    {LKey(0x7B020000), kCmdRemoteBackMenu},
    {LKey(0x7C020000), kCmdRemoteForwardMenu},
    {LKey(0x7E020000), kCmdRemoteUpMenu},
    {LKey(0x24020000), kCmdRemoteOpen},
    {LKey(0x78000000), kCmdNothing2},
    {LKey(0x10052), kCmdLocalRefreshMenu},
    {LKey(0x30052), kCmdRemoteRefreshMenu},
    {LKey(0x33010000), kCmdNothing1},
};
const size_t MainDialog::kKeyMapCount = sizeof kKeyMap / sizeof kKeyMap[0];

const LKeyToCommandMap MainDialog::kToolTipKeyMap[] = {
    {LKey(0x10054), kCmdConnectMenu},
    {LKey(0x10053), kCmdSites},
    {LKey(0x10057), kCmdCloseWindow},
    {LKey(0x1002C), kCmdSettings},
    {LKey(0x33010000), kCmdLocalDelete},
    {LKey(0x78000000), kCmdLocalRename},
    {LKey(0x7B080000), kCmdLocalBack},
    {LKey(0x7C080000), kCmdLocalForward},
    {LKey(0x7E080000), kCmdLocalUp},
    {LKey(0x10052), kCmdLocalRefresh},
    {LKey(0x75020000), kCmdRemoteDelete},
    {LKey(0x78020000), kCmdRemoteRename},
    {LKey(0x30052), kCmdRemoteRefresh},
    {LKey(0x7B020000), kCmdRemoteBack},
    {LKey(0x7C020000), kCmdRemoteForward},
    {LKey(0x7E020000), kCmdRemoteUp},
    {LKey(0x10055), kIdUploadButton},
    {LKey(0x10044), kIdDownloadButton},
};
const size_t MainDialog::kToolTipKeyMapCount = sizeof kToolTipKeyMap / sizeof kToolTipKeyMap[0];

const LToolBar::ToolBarItem MainDialog::kToolBarItems[] = {
    {LToolBar::kTypeDropDown, kCmdSites, 16, "Sites", "Sites", "Show Site Manager", 0, 0},
    {LToolBar::kTypeSeparator, 0, 0, "", "", "", 0, 0},
    {LToolBar::kTypeDropDown, kCmdConnectMenu, 15, "Connect", "Connect", "Connect Site", 0, 0},
    {LToolBar::kTypePlain, kCmdQuickConnect, 1000, "Quick", "Quick", "Quickly Connect", 0, 0},
    {LToolBar::kTypeSeparator, 0, 0, "", "", "", 0, 0},
    {LToolBar::kTypePlain, kCmdDisconnect, 14, "Disconnect", "Disconnect", "Disconnect Site", 0, 0},
    {LToolBar::kTypePlain, kCmdLogs, 18, "Logs", "Logs", "View Log Files", 0, 0},
    {LToolBar::kTypePlain, kCmdSettings, 337, "Settings", "Settings", "Adjust settings and preferences", 0, 0},
};
const size_t MainDialog::kToolBarItemCount = sizeof kToolBarItems / sizeof kToolBarItems[0];

#define L_PANE_BUTTON(command, icon, text)                                \
    {                                                                     \
        LToolBar::kTypeSmallButton, command, icon, text, text, text, 0, 0 \
    }
#define L_PANE_GAP                                       \
    {                                                    \
        LToolBar::kTypeSeparator, 0, 0, "", "", "", 0, 0 \
    }

const LToolBar::ToolBarItem MainDialog::kLocalToolBarItems[] = {
    L_PANE_GAP,
    L_PANE_BUTTON(kCmdLocalRename, 208, "Rename"),
    L_PANE_BUTTON(kCmdLocalNewFolderButton, 346, "New Folder"),
    L_PANE_BUTTON(kCmdLocalDelete, 207, "Delete"),
    L_PANE_BUTTON(kCmdLocalRefresh, 202, "Refresh"),
    L_PANE_GAP,
    L_PANE_BUTTON(kCmdLocalUp, 201, "Up"),
    L_PANE_BUTTON(kCmdLocalBack, 204, "Back"),
    L_PANE_BUTTON(kCmdLocalForward, 205, "Forward"),
    L_PANE_BUTTON(kCmdLocalBookmarks, 209, "Local Bookmarks"),
};
const LToolBar::ToolBarItem MainDialog::kRemoteToolBarItems[] = {
    L_PANE_GAP,
    L_PANE_BUTTON(kCmdRemoteRename, 208, "Rename"),
    L_PANE_BUTTON(kCmdRemoteNewFolderButton, 346, "New Folder"),
    L_PANE_BUTTON(kCmdRemoteDelete, 207, "Delete"),
    L_PANE_BUTTON(kCmdRemoteRefresh, 202, "Refresh"),
    L_PANE_GAP,
    L_PANE_BUTTON(kCmdRemoteUp, 201, "Up"),
    L_PANE_BUTTON(kCmdRemoteBack, 204, "Back"),
    L_PANE_BUTTON(kCmdRemoteForward, 205, "Forward"),
    L_PANE_BUTTON(kCmdRemoteBookmarks, 209, "Remote Bookmarks"),
};
const size_t MainDialog::kPaneToolBarItemCount = sizeof kLocalToolBarItems / sizeof kLocalToolBarItems[0];

#undef L_PANE_BUTTON
#undef L_PANE_GAP

const LMacWindow::ToolListItem MainDialog::kToolList[] = {
    {kIdLocalList, "Local files listing"},
    {kIdRemoteList, "Remote files listing"},
    {kIdUploadButton, "Upload the selected file"},
    {kIdDownloadButton, "Download the selected file"},
    {kIdLocalGo, "Open the current local folder"},
    {kIdLocalApplyFilter, "Search the local folder for the terms in the filter"},
    {kIdRemoteGo, "Open the current remote folder"},
    {kIdRemoteApplyFilter, "Search the remote folder for the terms in the filter"},
    {kIdSynchronizeButton, "Synchronize the remote and local folders.  Both sides will receive the latest copies."},
    {kIdLogPane, "Log window"},
};
const size_t MainDialog::kToolListCount = sizeof kToolList / sizeof kToolList[0];
