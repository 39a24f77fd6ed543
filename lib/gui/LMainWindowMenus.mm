#import <AppKit/AppKit.h>

#include "gui/LMainWindow.h"

#import "cocoa/LCocoaMenuImpl.h"
#include "gui/LMainMenu.h"
#include "gui/LMainWindowTexts.h"

namespace {

NSMenu* MainMenuBar() { return LMainMenu::theMainMenu.pMenu; }

LKey Shortcut(char c, uint32_t modifiers) { return LKey::Pressed((uint32_t)(unsigned char)c | modifiers, false); }

}  // namespace

void LMainWindow::AddApplicationMenuItems()
{
    LMainMenu::theMainMenu.Create(this, "MainMenu");
    LMainMenu::SetMainMenu(MainMenuBar(), this);
    // The application menu carries the product's name in the menu bar.
    appMenu.Create(this, "Apple");
    appMenu.AppendMenuItem(kCmdAbout, "About Ravelin FTP");
    appMenu.AppendMenuSeparator();
    appMenu.AppendMenuItemWithShortcut(kCmdPreferences, "Settings...", Shortcut(',', LKey::kCommand));
    NSMenu* services = [[NSMenu alloc] initWithTitle:@"Services"];
    [LCocoaMenuImpl addSubmenu:appMenu.pMenu title:"Services" subMenu:services];
    [NSApp setServicesMenu:services];
    [services release];
    appMenu.AppendMenuSeparator();
    appMenu.AppendMenuItemWithShortcut(kCmdHide, "Hide Ravelin FTP", Shortcut('H', LKey::kCommand));
    appMenu.AppendMenuItemWithShortcut(kCmdHideOthers, "Hide Others", Shortcut('H', LKey::kCommand | LKey::kOption));
    appMenu.AppendMenuItem(kCmdShowAll, "Show All");
    appMenu.AppendMenuSeparator();
    appMenu.AppendMenuItemWithShortcut(kCmdQuit, "Quit Ravelin FTP", Shortcut('Q', LKey::kCommand));
    [LCocoaMenuImpl addSubmenu:MainMenuBar() title:kLProductTitle subMenu:appMenu.pMenu];
}

void LMainWindow::SetMenu(const LMenuItem* items, size_t n, const LKeyToCommandMap* keys, size_t m)
{
    if (n != 0) {
        LMainMenu::theMainMenu.pKeys = keys;
        LMainMenu::theMainMenu.keyCount = m;
        for (size_t i = 0; i < n;)
            i = LMenuAdd(LMainMenu::theMainMenu, items, i, n, keys, m);
    }
    MenuDeleteItems();
    AddStandardMenuItems();
}

void LMainWindow::MenuDeleteItems()
{
    if (!MainMenuBar()) return;
    [LCocoaMenuImpl removeSubmenu:MainMenuBar() title:"Window"];
    [LCocoaMenuImpl removeSubmenu:MainMenuBar() title:"Help"];
    if (windowMenu.pMenu) [LCocoaMenuImpl clearMenu:windowMenu.pMenu];
    if (helpMenu.pMenu) [LCocoaMenuImpl clearMenu:helpMenu.pMenu];
}

void LMainWindow::AddStandardMenuItems()
{
    if (!MainMenuBar()) return;
    // The Window menu.
    windowMenu.Create(this, "Window");
    windowMenu.AppendMenuSeparator();
    windowMenu.AppendMenuItem(kCmdMaximize, "Maximize");
    windowMenu.AppendMenuItemWithShortcut(kCmdMinimize, "Minimize", Shortcut('M', LKey::kCommand));
    windowMenu.AppendMenuItemWithShortcut(kCmdMinimizeAll, "Minimize All",
                                          Shortcut('M', LKey::kCommand | LKey::kOption));
    windowMenu.AppendMenuSeparator();
    windowMenu.AppendMenuItem(kCmdBringAllToFront, "Bring All to Front");
    windowMenu.AppendMenuItem(kCmdFront, "Arrange in Front");
    windowMenu.AppendMenuSeparator();
    windowMenu.AppendMenuItem(kCmdToggleToolbar, IsToolBarVisible() ? "Hide Toolbar" : "Show Toolbar");
    [LCocoaMenuImpl addSubmenu:MainMenuBar() title:"Window" subMenu:windowMenu.pMenu];
    [NSApp setWindowsMenu:windowMenu.pMenu];
    // The Help menu (a plain submenu: there is no application help menu here).
    helpMenu.Create(this, "Help");
    LKey helpKey = Shortcut('/', LKey::kCommand | LKey::kShift);
    int count = [LCocoaMenuImpl getItemCount:helpMenu.pMenu];
    if (count == 1)
        [LCocoaMenuImpl setItemShortcut:helpMenu.pMenu command:kLCmdHelpContents shortcut:helpKey];
    else if (count == 0)
        helpMenu.AppendMenuItemWithShortcut(kLCmdHelpContents, "Ravelin FTP File Transfer Software Help", helpKey);
    helpMenu.AppendMenuSeparator();
    helpMenu.AppendMenuItem(kLCmdHomePage, "Ravelin FTP Home Page");
    helpMenu.AppendMenuItem(kLCmdSupportPage, "Technical Support Page");
    helpMenu.AppendMenuItem(kLCmdFeedback, "Send Improvement Suggestion or Feedback");
    helpMenu.AppendMenuItem(kLCmdBugReport, "Send Bug Report");
    helpMenu.AppendMenuItem(kLCmdNewsletter, "Sign up to Newsletter");
    helpMenu.AppendMenuSeparator();
    const char* social[2] = {"Like Tarvo Software on Facebook", "Follow Tarvo Software on Twitter"};
    for (int i = 0; i < 2; i++) {
        NSMenuItem* item = [LCocoaMenuImpl addItem:helpMenu.pMenu command:kLCmdFacebookPage + i title:social[i]];
        if (menuImages[i]) [LCocoaMenuImpl setItemImage:item image:menuImages[i]];
    }
    helpMenu.AppendMenuItem(kLCmdRelatedTools, "Install Related Tools...");
    helpMenu.AppendMenuSeparator();
    helpMenu.AppendMenuItem(kLCmdMakerHomePage, "Tarvo Software Home Page");
    helpMenu.AppendMenuSeparator();
    helpMenu.AppendMenuItem(kLCmdCheckVersion, "Check for New Version");
    [LCocoaMenuImpl addSubmenu:MainMenuBar() title:"Help" subMenu:helpMenu.pMenu];
    // The File menu's last item.
    NSMenu* file = LMainMenu::theMainMenu.GetMenuByCaption("File");
    if (!file) file = [LCocoaMenuImpl getSubmenu:MainMenuBar() atIndex:1];
    if (file && file != windowMenu.pMenu && file != helpMenu.pMenu) {
        [LCocoaMenuImpl addSeparator:file];
        [LCocoaMenuImpl addItem:file command:kCmdCloseWindow title:"Close Window" shortcut:Shortcut('W', LKey::kCommand)];
    }
}

// ---- Menu-item operations on the main menu ----

void LMainWindow::EnableMenuItem(int id, bool enable) { LMainMenu::EnableMenuItem(id, enable); }
void LMainWindow::EnableMenuItemList(const int* ids, bool enable) { LMainMenu::EnableMenuItemList(ids, enable); }
void LMainWindow::EnableMenuItemRange(int first, int last, bool enable)
{
    LMainMenu::EnableMenuItemRange(first, last, enable);
}
void LMainWindow::CheckMenuItem(int id, bool check) { LMainMenu::CheckMenuItem(id, check); }
void LMainWindow::CheckMenuItem(int first, int last, int checked) { LMainMenu::CheckMenuItem(first, last, checked); }
void LMainWindow::CheckMenuRadioItem(int first, int last, int checked)
{
    LMainMenu::CheckMenuRadioItem(first, last, checked);
}
void LMainWindow::SetMenuItemText(int id, const char* text) { LMainMenu::SetMenuTitle(id, text); }
void LMainWindow::SetMenuItemText(int id, const char* text, unsigned) { LMainMenu::SetMenuTitle(id, text); }
void LMainWindow::SetMenuItemText(int id, const char* text, const LKeyToCommandMap* keys, size_t count)
{
    LMainMenu::SetMenuTitle(id, text);
    LMainMenu::SetMenuShortcut(id, keys, count);
}
void LMainWindow::RemoveMenuItem(int id)
{
    if (MainMenuBar()) [LCocoaMenuImpl removeItem:MainMenuBar() command:id];
}
void LMainWindow::InsertMenuItem(int beforeId, int id, const char* text, unsigned)
{
    LMainMenu::InsertMenuItem(id, beforeId, text);
}
void LMainWindow::InsertMenuItemAfter(int afterId, int id, const char* text, unsigned)
{
    if (MainMenuBar()) [LCocoaMenuImpl insertItem:MainMenuBar() command:id afterCommand:afterId title:text];
}
void LMainWindow::InsertMenuItemSeparator(int beforeId) { LMainMenu::InsertMenuSeparator(beforeId); }
void LMainWindow::InsertMenuItemSeparator(int beforeId, int) { LMainMenu::InsertMenuSeparator(beforeId); }
bool LMainWindow::IsMenuItemEnabled(int id)
{
    return MainMenuBar() && [LCocoaMenuImpl isItemEnabled:MainMenuBar() command:id];
}
void LMainWindow::SetMenuItemToolTipText(int id, const char* text) { LMainMenu::SetMenuItemToolTipText(id, text); }
