// Under Xvfb: the main window as start-up makes it, on a private store and home. Both panes, the
// disconnected enabling, the layout formula at two sizes with the filters shown and hidden, the
// filter boxes stored and restored, commands from the menu bar, a toolbar button and keys, the
// start-up step, what closing stores and deletes, and Quick Connect against pyftpdlib listing
// the remote pane.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <libgen.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#import "cocoa/LCocoaToolbarImpl.h"
#import "cocoa/LCocoaToolbarItemImpl.h"
#include "LFTPAccountSettings.h"
#include "FolderBookmarks.h"
#include "LFTPSiteList.h"
#include "DlgGendlgBOOKMARKADDER.h"
#include "DlgGendlgSITEMANAGER.h"
#include "DlgGendlgSITEPROP.h"
#include "SitePropertiesDlg.h"
#include "LFtpTransferSession.h"
#include "LQuickConnectDlg.h"
#include "LRemoteClipboard.h"
#include "DlgGendlgQUICKCONNECT.h"
#include "MainDialog.h"
#include "app/support/AppStoreTest.h"
#include "foundation/LSettings.h"
#include "gui/LClipboard.h"
#include "gui/LMainMenu.h"
#include "gui/LModalAnswerer.h"
#include "gui/support/GuiTestFocus.h"
#include "gui/support/GuiTestWindow.h"
#include "support/FtpTestServer.h"
#include "support/GuiEventPump.h"
#include "app/remote/support/RemotePaneTest.h"

namespace {

int gTerminations = 0;
void CountTermination() { gTerminations++; }

std::string ReadAll(const std::string& path)
{
    std::string out;
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return "<missing>";
    char buf[65536];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        out.append(buf, (size_t)n);
    close(fd);
    return out;
}

void WriteSized(const std::string& path, size_t size)
{
    int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    std::string data(size, 'x');
    ASSERT_EQ((ssize_t)size, write(fd, data.data(), size));
    close(fd);
}

struct Frame {
    int x = 0, y = 0, w = 0, h = 0;
};

class MainDialogTest : public AppStoreTest {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        AppStoreTest::SetUp();
        pool = [[NSAutoreleasePool alloc] init];
        LMainWindow::pfnTerminate = CountTermination;
        documents = home + "/Documents";
        mkdir(documents.c_str(), 0700);
        mkdir((documents + "/Archive").c_str(), 0700);
        WriteSized(documents + "/notes.txt", 10 * 1024);
        WriteSized(documents + "/photo.jpg", 100 * 1024);
        WriteSized(documents + "/.hidden", 1);
    }
    void TearDown() override
    {
        script.at = script.steps.size();  // a script left behind by a failed step polls no more
        Close();
        [pool drain];
        AppStoreTest::TearDown();
    }
    void Open()
    {
        window.reset(new MainDialog);
        // Without a stored site the start-up step opens the sheet for a new one: cancelled here.
        bool wizard = LFTPSiteCount() == 0;
        if (wizard) {
            script.Add([&] {
                LSitePropertySheet* sheet = LSitePropertySheet::pOpen;
                if (!sheet || !ModalWindowTitled("Add New Site")) return false;
                wizardsShown++;
                [(NSButton*)sheet->GetControlHandle(kCmdCancel) performClick:nil];
                return true;
            });
            script.Start(20000);
        }
        window->MainWindowInitCommon();
        ASSERT_TRUE(GuiPumpUntil([&] { return window->IsWindowVisible(); }, 5000));
        // Timer 1 runs the start-up step.
        ASSERT_TRUE(GuiPumpUntil([&] { return Log().find("Click the Connect button") != std::string::npos; }, 5000));
        if (wizard) ASSERT_TRUE(GuiPumpUntil([&] { return script.Done(); }, 20000)) << script.failure;
        GuiPumpEvents(200);
    }
    void Close()
    {
        if (window && window->contentView) window->MainWindowDestroy();
        window.reset();
        GuiPumpEvents(100);
    }
    std::string Log()
    {
        NSScrollView* pane = (NSScrollView*)window->GetControlHandle(kIdLogPane);
        id text = [pane documentView];
        return [text respondsToSelector:@selector(string)] ? [[text string] UTF8String] : "";
    }
    int Count(const std::string& text, const std::string& what)
    {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            n++;
        return n;
    }
    Frame FrameOf(int id)
    {
        Frame f;
        LWindow& owner = id == kIdLocalList ? static_cast<LWindow&>(window->local) : *window;
        owner.GetControlPixels(id, f.x, f.y, f.w, f.h);
        return f;
    }
    std::vector<std::string> LocalNames()
    {
        std::vector<std::string> names;
        char buf[260];
        for (int i = 0; i < window->local.LVGetCount(kIdLocalList); i++)
            names.push_back(window->local.LVGetString(kIdLocalList, i, buf));
        return names;
    }
    // A stored site of server under label (the connect menu's first site when it is the only one).
    void SaveSite(const char* label, const FtpTestServer& server)
    {
        LFTPAccountSettings site(label, server.User().c_str());
        snprintf(site.label, sizeof site.label, "%s", label);
        snprintf(site.server, sizeof site.server, "%s:%u", server.Host().c_str(), server.Port());
        snprintf(site.userName, sizeof site.userName, "%s", server.User().c_str());
        snprintf(site.password, sizeof site.password, "%s", server.Password().c_str());
        site.rememberPassword = true;
        ASSERT_TRUE(site.Save());
    }
    int RemoteLine(const std::string& name)
    {
        char buf[260];
        for (int i = 0; i < window->LVGetCount(kIdRemoteList); i++)
            if (name == window->LVGetString(kIdRemoteList, i, buf)) return i;
        return -1;
    }
    int LocalLine(const std::string& name)
    {
        std::vector<std::string> names = LocalNames();
        for (size_t i = 0; i < names.size(); i++)
            if (names[i] == name) return (int)i;
        return -1;
    }
    void SelectRemote(const std::string& name)
    {
        int line = RemoteLine(name);
        ASSERT_GE(line, 0) << name;
        window->LVSetCurSel(kIdRemoteList, line);
        window->EnableControls();
    }
    void SelectLocal(const std::string& name)
    {
        int line = LocalLine(name);
        ASSERT_GE(line, 0) << name;
        window->local.LVSetCurSel(kIdLocalList, line);
        window->local.bHasSelection = true;
        window->EnableControls();
    }
    // The menu bar's item of command id under the top menu titled menuTitle, chosen.
    bool ChooseMenuItem(NSString* menuTitle, int id)
    {
        for (NSMenuItem* item in [[NSApp mainMenu] itemArray])
            if ([[item title] isEqualToString:menuTitle]) {
                NSInteger at = [[item submenu] indexOfItemWithTag:id];
                if (at < 0) return false;
                [[item submenu] performActionForItemAtIndex:at];
                return true;
            }
        return false;
    }
    // The menu bar's item of command id, wherever it is, chosen.
    static bool ChooseMenuTag(NSMenu* menu, int id)
    {
        for (NSMenuItem* item in [menu itemArray]) {
            if ([item tag] == id && ![item hasSubmenu]) {
                [menu performActionForItemAtIndex:[menu indexOfItem:item]];
                return true;
            }
            if ([item hasSubmenu] && ChooseMenuTag([item submenu], id)) return true;
        }
        return false;
    }
    // A step that closes the modal window titled title with its Cancel button (counted in closed).
    void CancelWindowTitled(const char* title, int& closed)
    {
        script.Add([this, title, &closed] {
            NSWindow* w = ModalWindowTitled(title);
            LWindow* d = w ? LWindow::GetWindowFromView([w contentView]) : nullptr;
            NSView* cancel = d ? d->GetControlHandle(kCmdCancel) : nil;
            if (!cancel) return false;
            closed++;
            [(NSButton*)cancel performClick:nil];
            return true;
        });
    }
    std::vector<std::string> Bookmarks(bool local)
    {
        std::vector<std::string> out;
        LUserSettingsRecord record;
        if (LBookmarksCurrentRecord(record, local) == LBOOKMARK_SITE_OK) LBookmarksRead(record, out);
        return out;
    }
    // New Bookmark (309 local, 207 remote) with path typed into "Add Bookmark" and OK.
    void AddBookmark(int command, const std::string& path)
    {
        script.Add([this, path] {
            NSWindow* w = ModalWindowTitled("Add Bookmark");
            LWindow* d = w ? LWindow::GetWindowFromView([w contentView]) : nullptr;
            if (!d) return false;
            d->SetText(kIdBookmarkAddPath, path.c_str());
            d->PostCommand(kCmdOk);
            return true;
        });
        script.Start(20000);
        window->Command(command, 0);
        GuiPumpUntil([&] { return script.Done(); }, 20000);
        EXPECT_TRUE(script.Done()) << script.failure;
    }
    bool MenuEnabled(int id) { return window->IsMenuItemEnabled(id); }
    bool ToolBarEnabled(int id) { return [window->nativeToolbar isItemEnabled:id]; }
    bool PaneButtonEnabled(int id)
    {
        NSView* v = window->GetControlHandle(id);
        return v && (![v respondsToSelector:@selector(isEnabled)] || [(NSControl*)v isEnabled]);
    }
    std::string BoxItems(int id)
    {
        std::string out;
        char buf[260];
        for (int i = 0; i < window->CBGetCount(id); i++)
            out += std::string(i ? "|" : "") + window->CBGetItemText(id, i, buf);
        return out;
    }
    bool WaitKeyFocus()
    {
        if (GuiPumpUntil([&] { return [window->cocoaWindow isKeyWindow] && GuiWindowHasInputFocus(window->cocoaWindow); },
                         2000))
            return true;
        GuiActivateWindow(window->cocoaWindow);
        return GuiWaitKeyFocus(window->cocoaWindow, 5000);
    }
    bool Key(const char* key)
    {
        const char* argv[] = {"xdotool", "key", "--clearmodifiers", key, nullptr};
        bool ok = GuiWaitProcessPumping(GuiSpawn(argv)) == 0;
        GuiPumpEvents(400);
        return ok;
    }

    NSAutoreleasePool* pool = nil;
    UiScript script;  // steps for the modal dialogs, run from the run loop
    int wizardsShown = 0;
    std::string documents;
    std::unique_ptr<MainDialog> window;
};

TEST_F(MainDialogTest, ComesUpWithBothPanesTheLocalFolderAndTheDisconnectedState)
{
    Open();
    EXPECT_TRUE(TakeScreenshot("main-window"));
    EXPECT_EQ(1, wizardsShown) << "no site stored: the start-up step offered the sheet for a new one";
    // The local pane lists Documents: folders first, dot files hidden.
    EXPECT_STREQ(documents.c_str(), window->local.GetCurrentFolder());
    EXPECT_EQ((std::vector<std::string>{"Archive", "notes.txt", "photo.jpg"}), LocalNames());
    char path[260];
    EXPECT_STREQ(documents.c_str(), window->CBGetText(kIdLocalPath, path));
    // The remote pane is empty and says how to connect.
    EXPECT_EQ(0, window->LVGetCount(kIdRemoteList));
    EXPECT_FALSE(window->remote.IsConnected());
    EXPECT_STREQ("Ravelin FTP v 5.00", window->statusBar.parts[0].text);
    EXPECT_STREQ("Not connected to FTP site", window->statusBar.parts[1].text);
    std::string log = Log();
    EXPECT_EQ(1, Count(log, "Ravelin FTP File Transfer Software Run"));
    EXPECT_EQ(1, Count(log, "Click the Connect button to connect to a site"));
    // Disconnected, one local file current: the table's greying.
    struct Row {
        int id;
        bool enabled;
    };
    for (Row r : std::vector<Row>{{kCmdDisconnect, false},
                                  {kCmdUpload, false},
                                  {kCmdDownload, false},
                                  {kCmdSynchronize, false},
                                  {kCmdCompare, false},
                                  {kCmdRemoteNewFolder, false},
                                  {kCmdRemoteRefreshMenu, false},
                                  {kCmdRemoteOpen, false},
                                  {kCmdRemoteDeleteMenu, false},
                                  {kCmdRemoteUpMenu, false},
                                  {kCmdLocalNewFolder, true},
                                  {kCmdLocalOpen, true},
                                  {kCmdLocalRenameMenu, true},
                                  {kCmdLocalDeleteMenu, true},
                                  {kCmdLocalBackMenu, false},
                                  {kCmdLocalForwardMenu, false},
                                  {kCmdLaunchFirst, false}})
        EXPECT_EQ(r.enabled, MenuEnabled(r.id)) << "menu item " << r.id;
    EXPECT_FALSE(ToolBarEnabled(kCmdDisconnect));
    EXPECT_TRUE(ToolBarEnabled(kCmdQuickConnect));
    EXPECT_TRUE(ToolBarEnabled(kCmdSites));
    for (Row r : std::vector<Row>{{kIdUploadButton, false},
                                  {kIdDownloadButton, false},
                                  {kIdSynchronizeButton, false},
                                  {kIdRemotePath, false},
                                  {kCmdRemoteRefresh, false},
                                  {kCmdRemoteUp, false},
                                  {kCmdLocalRename, true},
                                  {kCmdLocalDelete, true},
                                  {kCmdLocalBack, false},
                                  {kCmdLocalBookmarks, true}})
        EXPECT_EQ(r.enabled, PaneButtonEnabled(r.id)) << "control " << r.id;
    // No local selection: the local file items grey.
    window->local.CmClearSelection();
    window->EnableControls();
    EXPECT_FALSE(MenuEnabled(kCmdLocalOpen));
    EXPECT_FALSE(MenuEnabled(kCmdLocalDeleteMenu));
    EXPECT_FALSE(PaneButtonEnabled(kCmdLocalRename));
    EXPECT_TRUE(MenuEnabled(kCmdLocalNewFolder));
    // Two selected: rename greys, delete stays.
    window->local.LVSetSel(kIdLocalList, 1, true);
    window->local.LVSetSel(kIdLocalList, 2, true);
    window->local.bHasSelection = true;
    window->EnableControls();
    EXPECT_FALSE(MenuEnabled(kCmdLocalRenameMenu));
    EXPECT_TRUE(MenuEnabled(kCmdLocalDeleteMenu));
}

TEST_F(MainDialogTest, LayoutFollowsTheFormulaAtTwoSizesWithFiltersShownAndHidden)
{
    Open();
    const int e = (int)(1.23 * window->charHeightPixels + 0.5);
    for (int W : {1000, 1400}) {
        SCOPED_TRACE(W);
        const int H = 700;
        const int g = (int)(1.25 * window->charWidthPixels + 0.5);
        const int P = (W - 2 * g - 50) / 2, R = P + 2 * g + 50;
        window->LayoutControls(W, H);
        Frame local = FrameOf(kIdLocalList), remote = FrameOf(kIdRemoteList), log = FrameOf(kIdLogPane);
        EXPECT_EQ(0, local.x);
        EXPECT_EQ(P + 4, local.w);
        EXPECT_EQ(R, remote.x);
        EXPECT_EQ(P, remote.w);
        EXPECT_GE(remote.y + remote.h, 180);
        EXPECT_EQ(R, log.x);
        EXPECT_EQ(remote.y + remote.h + 5, log.y);
        EXPECT_FALSE([window->GetControlHandle(kIdLocalFilter) isHidden] != !window->AreFiltersShown());

        // Filters shown: the lists start one edit row plus 4 lower.
        bool shown = window->AreFiltersShown();
        window->Command(kCmdToggleFilters, 0);
        ASSERT_NE(shown, window->AreFiltersShown());
        window->LayoutControls(W, H);
        Frame local2 = FrameOf(kIdLocalList), remote2 = FrameOf(kIdRemoteList);
        int shift = window->AreFiltersShown() ? e + 4 : -(e + 4);
        EXPECT_EQ(local.y + shift, local2.y);
        EXPECT_EQ(remote.y + shift, remote2.y);
        EXPECT_EQ(!window->AreFiltersShown(), (bool)[window->GetControlHandle(kIdRemoteFilter) isHidden]);
        window->Command(kCmdToggleFilters, 0);
    }
    // A splitter far below the window: the list as tall as the room allows; far above: row 180.
    window->splitter.position = 5000;
    window->LayoutControls(1000, 700);
    Frame tall = FrameOf(kIdRemoteList);
    EXPECT_EQ(700 - tall.y - window->GetToolBarHeight() - LStatusBar::StatusBarHeight(window->contentView),
              tall.h);
    window->splitter.position = 10;
    window->LayoutControls(1000, 700);
    Frame low = FrameOf(kIdRemoteList);
    EXPECT_EQ(180, low.y + low.h);
}

TEST_F(MainDialogTest, FilterBoxesKeepSixAndClearAllAndComeBackAfterARestart)
{
    Open();
    EXPECT_EQ("[None]|[New]|[Clear All]", BoxItems(kIdLocalFilter));
    auto apply = [&](const char* text) {
        window->CBSetText(kIdLocalFilter, text);
        window->Command(kIdLocalFilter, 0);  // the box reports the change
        window->Command(kCmdMainGo, 0);      // Enter: the default command
    };
    for (const char* f : {"a", "b", "c", "d", "e", "f", "g"})
        apply(f);
    EXPECT_EQ("g|f|e|d|c|b|[None]|[New]|[Clear All]", BoxItems(kIdLocalFilter)) << "the oldest went";
    apply("txt");
    EXPECT_EQ("txt", std::string(window->local.GetFilter()));
    EXPECT_EQ((std::vector<std::string>{"Archive", "notes.txt"}), LocalNames()) << "folders stay, photo.jpg goes";
    window->Command(kIdLocalRemoveFilter, 0);
    EXPECT_EQ((std::vector<std::string>{"Archive", "notes.txt", "photo.jpg"}), LocalNames());
    EXPECT_EQ("g|f|e|d|c|[None]|[New]|[Clear All]", BoxItems(kIdLocalFilter)) << "txt came and went, b went";
    apply("b");
    Close();
    Keys stored = Under("Settings/FileFilters/LocalFilters/");
    EXPECT_EQ("6", stored["Count"]);
    EXPECT_EQ("b", stored["0"]);
    EXPECT_EQ("c", stored["5"]);
    EXPECT_EQ(7u, stored.size()) << "the fixed items are not stored";
    Open();
    EXPECT_EQ("b|g|f|e|d|c|[None]|[New]|[Clear All]", BoxItems(kIdLocalFilter));
    window->CBSetText(kIdLocalFilter, "[Clear All]");
    window->Command(kIdLocalApplyFilter, 0);
    EXPECT_EQ("[None]|[New]|[Clear All]", BoxItems(kIdLocalFilter));
}

TEST_F(MainDialogTest, ClosingDisconnectedDeletesTheCurrentSiteAndStoresSplitterFiltersAndPlacement)
{
    SetCurrent("Gone", "127.0.0.1:1", "me");
    LModalAnswerer answerer;  // the failed connect's alert
    Open();
    EXPECT_FALSE(window->remote.IsConnected());
    Keys after = All();
    EXPECT_EQ(0u, after.count("Settings/Current")) << "a site that did not connect is forgotten at start-up";
    window->Command(kCmdToggleFilters, 0);
    window->MoveWindowPixels(40, 40, 1100, 760, false);
    GuiPumpEvents(400);
    window->splitter.SetControlPosition(400);
    int divider = window->splitter.GetControlPosition();
    NSRect frame = [window->cocoaWindow frame];
    SetCurrent("Site", "example.invalid", "me");
    Close();
    Keys keys = All();
    EXPECT_EQ(0u, keys.count("Settings/Current"));
    EXPECT_EQ(0u, keys.count("Settings/CurrentServer"));
    EXPECT_EQ(0u, keys.count("Settings/CurrentUser"));
    EXPECT_EQ(std::to_string(divider), keys["MainWindow/DividerY"]);
    EXPECT_EQ("1", keys["Settings/FiltersOn"]);
    EXPECT_EQ("local", keys["Settings/DragSource"]);

    Open();
    EXPECT_TRUE(window->AreFiltersShown());
    EXPECT_EQ(divider, window->splitter.GetControlPosition());
    NSRect again = [window->cocoaWindow frame];
    EXPECT_EQ(frame.size.width, again.size.width);
    EXPECT_EQ(frame.size.height, again.size.height);
}

// A command from the menu bar, from a toolbar button and from keys reaches its handler.
TEST_F(MainDialogTest, MenuToolbarAndKeysReachTheirHandlers)
{
    Open();
    // The menu bar: Tools > Show Filters.
    NSMenu* tools = nil;
    for (NSMenuItem* item in [[NSApp mainMenu] itemArray])
        if ([[item title] isEqualToString:@"Tools"]) tools = [item submenu];
    ASSERT_NE(nil, tools);
    NSInteger at = [tools indexOfItemWithTag:kCmdToggleFilters];
    ASSERT_GE(at, 0);
    EXPECT_STREQ("Show Filters", [[[tools itemAtIndex:at] title] UTF8String]);
    [tools performActionForItemAtIndex:at];
    GuiPumpEvents(200);
    EXPECT_TRUE(window->AreFiltersShown());
    EXPECT_STREQ("Hide Filters", [[[tools itemAtIndex:at] title] UTF8String]);

    // Keys: Option+Up goes up, Option+Left back, F2 starts the local rename, Return does nothing.
    ASSERT_TRUE(WaitKeyFocus());
    std::string parent = home;
    ASSERT_TRUE(Key("alt+Up"));
    EXPECT_STREQ(parent.c_str(), window->local.GetCurrentFolder());
    char path[260];
    EXPECT_STREQ(parent.c_str(), window->CBGetText(kIdLocalPath, path));
    ASSERT_TRUE(Key("alt+Left"));
    EXPECT_STREQ(documents.c_str(), window->local.GetCurrentFolder());
    ASSERT_TRUE(Key("Return"));
    EXPECT_STREQ(documents.c_str(), window->local.GetCurrentFolder());
    window->local.LVSetCurSel(kIdLocalList, 1);
    window->local.bHasSelection = true;
    ASSERT_TRUE(Key("F2"));
    EXPECT_TRUE(window->bLocalRenamePending);

    // A toolbar button: Quick opens the quick-connect dialog; Cancel leaves nothing stored.
    GuiPumpEvents(300);
    window->bLocalRenamePending = false;
    bool shown = false;
    script.Add([&] {
        NSWindow* w = ModalWindowTitled("Quick Connect");
        if (!w) return false;
        shown = true;
        LWindow* dialog = LWindow::GetWindowFromView([w contentView]);
        if (dialog) dialog->PostCommand(kCmdCancel);
        return true;
    });
    script.Start(20000);
    LCocoaToolbarItemImpl* item = (LCocoaToolbarItemImpl*)[window->nativeToolbar itemWithCommand:kCmdQuickConnect];
    ASSERT_NE(nil, item);
    NSPoint p = GuiScreenCentre([item button]);
    ASSERT_EQ(0, GuiWaitProcessPumping(GuiStartClick((int)p.x, (int)p.y)));
    GuiPumpUntil([&] { return script.Done(); }, 20000);
    EXPECT_TRUE(shown) << script.failure;
    EXPECT_FALSE(window->remote.IsConnected());
    EXPECT_EQ(0u, All().count("Settings/Current"));
}

// Command+Delete deletes in the pane that had the focus: after a click in the remote list the
// remote side (nothing to delete while disconnected, no question); once the local list took the
// focus back, the local selection, behind "Confirm Delete".
TEST_F(MainDialogTest, CommandDeleteActsInThePaneThatHadTheFocus)
{
    Open();
    ASSERT_TRUE(WaitKeyFocus());
    LModalAnswerer answerer;
    answerer.answers = {1};
    ASSERT_TRUE(GuiClickView(window->GetControlHandle(kIdRemoteList)));
    GuiPumpEvents(300);
    EXPECT_FALSE(window->IsLocalPaneFocused()) << [NSStringFromClass([[window->cocoaWindow firstResponder] class]) UTF8String];
    ASSERT_TRUE(Key("ctrl+BackSpace"));
    EXPECT_TRUE(answerer.log.empty()) << "the remote side asks nothing while disconnected";
    EXPECT_EQ(0, access((documents + "/notes.txt").c_str(), F_OK));

    NSView* list = window->local.GetControlHandle(kIdLocalList);
    ASSERT_TRUE(GuiClickView(list));
    GuiPumpEvents(300);
    EXPECT_TRUE(window->IsLocalPaneFocused()) << "the remote list lost the focus";
    window->local.LVSetCurSel(kIdLocalList, 1);  // notes.txt
    window->local.bHasSelection = true;
    ASSERT_TRUE(Key("ctrl+BackSpace"));
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("Confirm Delete", answerer.log[0].caption);
    EXPECT_NE(0, access((documents + "/notes.txt").c_str(), F_OK));
    EXPECT_EQ((std::vector<std::string>{"Archive", "photo.jpg"}), LocalNames());
}

TEST_F(MainDialogTest, QuickConnectListsTheServerAndClosingAQuickConnectionForgetsIt)
{
    FtpTestServer server;
    FtpTestServer::Options options;
    options.kind = FtpTestServer::Kind::Pyftpdlib;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    Open();
    script.Add([&] {
        NSWindow* w = ModalWindowTitled("Quick Connect");
        if (!w) return false;
        LWindow* d = LWindow::GetWindowFromView([w contentView]);
        if (!d) return false;
        d->SetText(kIdQuickServer, server.Host().c_str());
        d->SetText(kIdQuickPort, std::to_string(server.Port()).c_str());
        d->SetText(kIdQuickUser, server.User().c_str());
        d->SetPasswordText(kIdQuickPassword, server.Password().c_str());
        d->PostCommand(kCmdOk);
        return true;
    });
    script.Start(30000);
    window->Command(kCmdQuickConnect, 0);
    EXPECT_TRUE(script.Done()) << script.failure;
    ASSERT_TRUE(window->remote.IsConnected());
    EXPECT_TRUE(window->bQuick);
    EXPECT_GT(window->LVGetCount(kIdRemoteList), 0);
    std::string address = server.Host() + ":" + std::to_string(server.Port());
    char text[260];
    EXPECT_STREQ("/", window->CBGetText(kIdRemotePath, text));
    EXPECT_EQ("Connected to Quick Connection (" + address + ") as " + server.User(),
              std::string(window->statusBar.parts[1].text));
    EXPECT_TRUE(ToolBarEnabled(kCmdDisconnect));
    EXPECT_TRUE(MenuEnabled(kCmdDisconnect));
    EXPECT_TRUE(MenuEnabled(kCmdRemoteRefreshMenu));
    GuiPumpEvents(500);
    EXPECT_TRUE(TakeScreenshot("main-window-connected"));
    // Return in the remote path box goes to the folder typed there.
    ASSERT_TRUE(WaitKeyFocus());
    window->CBSetText(kIdRemotePath, "/folder");
    ASSERT_TRUE(GuiClickView(window->GetControlHandle(kIdRemotePath)));
    GuiPumpEvents(200);
    ASSERT_TRUE(Key("Return"));
    GuiPumpUntil([&] { return std::string(window->remote.szCurrentDirectory) == "/folder"; }, 5000);
    EXPECT_STREQ("/folder", window->remote.szCurrentDirectory);
    // Timer 2 blinks the connection icon.
    NSImage* before = window->statusBar.parts[1].icon;
    GuiPumpUntil([&] { return window->statusBar.parts[1].icon != before; }, 3000);
    EXPECT_NE(before, window->statusBar.parts[1].icon);
    EXPECT_EQ("Quick Connection", All()["Settings/Current"]);
    Close();
    EXPECT_EQ(0u, All().count("Settings/Current")) << "a quick connection is not reconnected next time";
}

// The window's own small rows: power notices, the queued notices about timer 3, the rows that do
// nothing, the tips, and Hide Toolbar moving the panes up and being kept for the next start.
TEST_F(MainDialogTest, PowerNoticesQueuedNoticesTipsAndHideToolbar)
{
    Open();
    window->Command(kCmdPowerSuspend, 0);
    EXPECT_TRUE(gbFtpPowerSuspendStandBy);
    window->Command(kCmdPowerResume, 0);
    EXPECT_FALSE(gbFtpPowerSuspendStandBy);

    window->EvQueuedNotifyData(1, nullptr, 0);
    EXPECT_TRUE(window->TimerExists(kTimerCheck));
    window->EvQueuedNotifyData(0, nullptr, 0);
    EXPECT_FALSE(window->TimerExists(kTimerCheck));
    window->EvQueuedNotifyData(7, nullptr, 0);
    EXPECT_FALSE(window->TimerExists(kTimerCheck));

    std::string before = Log();
    for (int id : {kCmdReturn, kCmdNothing1, kCmdNothing2, kCmdLaunchFirst})
        window->Command(id, 0);
    EXPECT_STREQ(documents.c_str(), window->local.GetCurrentFolder());
    EXPECT_EQ(before, Log());
    EXPECT_TRUE(window->IsWindowVisible());

    EXPECT_STREQ("Upload the selected file (Ctrl+U)",
                 [[window->GetControlHandle(kIdUploadButton) toolTip] UTF8String]);
    EXPECT_STREQ("Log window", [[window->GetControlHandle(kIdLogPane) toolTip] UTF8String]);
    EXPECT_EQ("1", All()["Settings/MigratedAccounts3"]);

    int shown = window->GetToolBarHeight();
    EXPECT_GT(shown, 0);
    Frame remote = FrameOf(kIdRemoteList);
    window->Command(kCmdToggleToolbar, 0);
    GuiPumpEvents(300);
    EXPECT_EQ(0, window->GetToolBarHeight());
    EXPECT_FALSE(window->IsToolBarVisible());
    Frame up = FrameOf(kIdRemoteList);
    EXPECT_EQ(remote.y - shown, up.y);
    Close();
    EXPECT_EQ("0", All()["ToolBarState/Main"]);
    Open();
    EXPECT_FALSE(window->IsToolBarVisible());
    EXPECT_EQ(0, window->GetToolBarHeight());
    window->Command(kCmdToggleToolbar, 0);
    GuiPumpEvents(300);
    EXPECT_EQ(shown, window->GetToolBarHeight());
}

// The connect menu's first site (6001) connects it and names it current; Disconnect (1002)
// disconnects and forgets it; with FtpRetry a later failed connect is tried four times.
TEST_F(MainDialogTest, ASiteOfTheConnectMenuConnectsAndDisconnectForgetsIt)
{
    FtpTestServer server;
    FtpTestServer::Options options;
    options.kind = FtpTestServer::Kind::Vsftpd;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    std::string address = server.Host() + ":" + std::to_string(server.Port());
    LFTPAccountSettings site("Menu", server.User().c_str());
    snprintf(site.label, sizeof site.label, "%s", "Menu");
    snprintf(site.server, sizeof site.server, "%s", address.c_str());
    snprintf(site.userName, sizeof site.userName, "%s", server.User().c_str());
    snprintf(site.password, sizeof site.password, "%s", server.Password().c_str());
    site.rememberPassword = true;
    ASSERT_TRUE(site.Save());
    Open();
    EXPECT_FALSE(window->remote.IsConnected());
    window->Command(kCmdConnectSiteFirst + 1, 0);
    ASSERT_TRUE(window->remote.IsConnected()) << Log();
    Keys keys = All();
    EXPECT_EQ("Menu", keys["Settings/Current"]);
    EXPECT_EQ(address, keys["Settings/CurrentServer"]);
    EXPECT_GT(window->LVGetCount(kIdRemoteList), 0);
    EXPECT_TRUE(window->TimerExists(kTimerCheck));
    EXPECT_TRUE(MenuEnabled(kCmdDisconnect));
    window->Command(kCmdDisconnect, 0);
    EXPECT_FALSE(window->remote.IsConnected());
    EXPECT_EQ(0, window->LVGetCount(kIdRemoteList));
    EXPECT_FALSE(window->TimerExists(kTimerCheck));
    EXPECT_EQ(0u, All().count("Settings/Current"));
    EXPECT_STREQ("Not connected to FTP site", window->statusBar.parts[1].text);
    EXPECT_FALSE(MenuEnabled(kCmdDisconnect));
    EXPECT_NE(std::string::npos, Log().find("Disconnected from server."));

    // With FtpRetry on and the retry allowed (a check succeeded), a failed connect is tried three
    // more times.
    window->Command(kCmdConnectSiteFirst + 1, 0);
    ASSERT_TRUE(window->remote.IsConnected());
    window->EvTimer(kTimerCheck);
    ASSERT_TRUE(window->remote.bRetryAllowed);
    window->Command(kCmdDisconnect, 0);
    server.Stop();
    LUserSettingSetString("Settings", "FtpRetry", "1");
    LModalAnswerer answerer;  // each failed attempt's alert
    std::string line = "Connecting to server: " + address + ".";
    int before = Count(Log(), line);
    window->Command(kCmdConnectSiteFirst + 1, 0);
    EXPECT_FALSE(window->remote.IsConnected());
    EXPECT_EQ(4, Count(Log(), line) - before);
    EXPECT_EQ(0u, All().count("Settings/Current")) << "a site that did not connect is forgotten";
}

// A stored site named by Settings/Current: the start-up step connects to it, closing keeps the
// keys, the next start connects again. Timer 3 then checks the connection; with the server gone
// it disconnects, tries the first of five reconnects and re-arms itself at 10 s.
TEST_F(MainDialogTest, StartUpConnectsTheCurrentSiteAndTimer3ReconnectsWhenItIsGone)
{
    FtpTestServer server;
    FtpTestServer::Options options;
    options.kind = FtpTestServer::Kind::Pyftpdlib;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    std::string address = server.Host() + ":" + std::to_string(server.Port());
    {
        LFTPAccountSettings site("Demo", server.User().c_str());
        snprintf(site.label, sizeof site.label, "%s", "Demo");
        snprintf(site.server, sizeof site.server, "%s", address.c_str());
        snprintf(site.userName, sizeof site.userName, "%s", server.User().c_str());
        snprintf(site.password, sizeof site.password, "%s", server.Password().c_str());
        site.rememberPassword = true;
        ASSERT_TRUE(site.Save());
    }
    SetCurrent("Demo", address.c_str(), server.User().c_str());
    window.reset(new MainDialog);
    window->MainWindowInitCommon();
    ASSERT_TRUE(GuiPumpUntil([&] { return window->remote.IsConnected(); }, 15000));
    GuiPumpEvents(300);
    EXPECT_GT(window->LVGetCount(kIdRemoteList), 0);
    EXPECT_EQ("Connected to Demo (" + address + ") as " + server.User(), std::string(window->statusBar.parts[1].text));
    EXPECT_EQ(0, Count(Log(), "Click the Connect button to connect to a site"));
    EXPECT_FALSE(window->bQuick);
    // Open on a folder row (Shift+Return, a double click) goes into it; the path box and the
    // site's last folders follow; Up comes back.
    int folder = -1;
    char name[260];
    for (int i = 0; i < window->LVGetCount(kIdRemoteList); i++)
        if (std::string(window->LVGetString(kIdRemoteList, i, name)) == "folder") folder = i;
    ASSERT_GE(folder, 0);
    window->LVSetCurSel(kIdRemoteList, folder);
    window->Command(kCmdRemoteOpen, 0);
    EXPECT_STREQ("/folder", window->remote.szCurrentDirectory);
    char text[260];
    EXPECT_STREQ("/folder", window->CBGetText(kIdRemotePath, text));
    char record[260];
    ASSERT_TRUE(LFTPAccountCurrentRecordPath(record));
    Keys site = Under(record);
    EXPECT_EQ("/folder", site["RecentRemoteDirectory"]);
    EXPECT_EQ(documents, site["RecentLocalDirectory"]);
    window->Command(kCmdRemoteUp, 0);
    EXPECT_STREQ("/", window->CBGetText(kIdRemotePath, text));
    Close();
    EXPECT_EQ("Demo", All()["Settings/Current"]) << "a site's keys stay for the next start";

    window.reset(new MainDialog);
    window->MainWindowInitCommon();
    ASSERT_TRUE(GuiPumpUntil([&] { return window->remote.IsConnected(); }, 15000));
    window->EvTimer(kTimerCheck);
    EXPECT_TRUE(window->remote.IsConnected());
    EXPECT_TRUE(window->remote.bRetryAllowed);
    EXPECT_TRUE(window->TimerExists(kTimerCheck));
    server.Stop();
    LModalAnswerer answerer;  // the failed reconnect's alert
    window->EvTimer(kTimerCheck);
    std::string log = Log();
    EXPECT_FALSE(window->remote.IsConnected());
    EXPECT_EQ(1, Count(log, "Attempting reconnect (1 of 5)."));
    EXPECT_EQ(1, Count(log, "Attempting reconnect in 10 seconds."));
    EXPECT_TRUE(window->TimerExists(kTimerCheck));
    EXPECT_STREQ("Not connected to FTP site", window->statusBar.parts[1].text);
    EXPECT_FALSE(window->IsMenuItemEnabled(kCmdDisconnect));
}

// The Download button copies the current remote row into the local pane's folder, the Upload
// button the local selection into the remote folder, byte for byte; with a filter on and a folder
// selected the download first asks "Filter Warning", and Cancel transfers nothing.
TEST_F(MainDialogTest, DownloadAndUploadButtonsCopyBetweenThePanesFolders)
{
    FtpTestServer server;
    FtpTestServer::Options options;
    options.kind = FtpTestServer::Kind::Pyftpdlib;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    SaveSite("Files", server);
    Open();
    window->Command(kCmdConnectSiteFirst + 1, 0);
    ASSERT_TRUE(window->remote.IsConnected()) << Log();
    ASSERT_TRUE(window->remote.CmOpenFolder("folder"));
    SelectRemote("inner.txt");
    ASSERT_TRUE(GuiClickView(window->GetControlHandle(kIdDownloadButton)));
    ASSERT_TRUE(GuiPumpUntil([&] { return Log().find("Downloaded file OK.") != std::string::npos; }, 30000)) << Log();
    EXPECT_EQ(ReadAll(server.Root() + "/folder/inner.txt"), ReadAll(documents + "/inner.txt"));
    EXPECT_GE(LocalLine("inner.txt"), 0) << "the local pane shows what arrived";

    ASSERT_TRUE(window->remote.CmGo(("/" + server.UploadFolder()).c_str()));
    SelectLocal("photo.jpg");
    ASSERT_TRUE(GuiClickView(window->GetControlHandle(kIdUploadButton)));
    ASSERT_TRUE(GuiPumpUntil([&] { return Log().find("Upload complete") != std::string::npos; }, 30000)) << Log();
    EXPECT_EQ(ReadAll(documents + "/photo.jpg"), ReadAll(server.Root() + "/" + server.UploadFolder() + "/photo.jpg"));
    EXPECT_GE(RemoteLine("photo.jpg"), 0);

    // A filter and a folder row: the warning; Cancel downloads nothing.
    ASSERT_TRUE(window->remote.CmGo("/"));
    window->boxUpdates++;
    window->CBSetText(kIdRemoteFilter, "txt");
    window->boxUpdates--;
    SelectRemote("folder");
    LModalAnswerer answerer;
    answerer.answers = {2};
    window->Command(kIdDownloadButton, 0);
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("Filter Warning", answerer.log[0].caption);
    EXPECT_EQ((std::vector<std::string>{"Continue", "Cancel"}), answerer.log[0].buttons);
    EXPECT_EQ("Do not show this dialog again.", answerer.log[0].checkBox);
    EXPECT_NE(0, access((documents + "/folder").c_str(), F_OK));
    EXPECT_EQ("0", All()["Settings/FilterWarningOff"]);
}

// Shift+F2 renames the current remote row in place (typed, Return); Shift+Delete deletes it behind
// "Confirm Delete".
TEST_F(MainDialogTest, RemoteRenameInPlaceAndDeleteByKeys)
{
    FtpTestServer server;
    FtpTestServer::Options options;
    options.kind = FtpTestServer::Kind::Pyftpdlib;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    std::string folder = server.Root() + "/" + server.UploadFolder();
    WriteSized(folder + "/old.txt", 5);
    SaveSite("Files", server);
    Open();
    window->Command(kCmdConnectSiteFirst + 1, 0);
    ASSERT_TRUE(window->remote.IsConnected()) << Log();
    ASSERT_TRUE(window->remote.CmGo(("/" + server.UploadFolder()).c_str()));
    SelectRemote("old.txt");
    ASSERT_TRUE(WaitKeyFocus());
    ASSERT_TRUE(GuiClickView(window->GetControlHandle(kIdRemoteList)));
    SelectRemote("old.txt");
    ASSERT_TRUE(Key("shift+F2"));
    ASSERT_TRUE(window->remote.bEditing);
    const char* select[] = {"xdotool", "key", "--clearmodifiers", "ctrl+a", nullptr};
    GuiWaitProcessPumping(GuiSpawn(select));
    const char* type[] = {"xdotool", "type", "--delay", "30", "new.txt", nullptr};
    ASSERT_EQ(0, GuiWaitProcessPumping(GuiSpawn(type)));
    ASSERT_TRUE(Key("Return"));
    GuiPumpUntil([&] { return access((folder + "/new.txt").c_str(), F_OK) == 0; }, 10000);
    EXPECT_EQ(0, access((folder + "/new.txt").c_str(), F_OK)) << Log();
    EXPECT_NE(0, access((folder + "/old.txt").c_str(), F_OK));
    EXPECT_GE(RemoteLine("new.txt"), 0);

    LModalAnswerer answerer;
    answerer.answers = {1};
    SelectRemote("new.txt");
    ASSERT_TRUE(WaitKeyFocus());
    ASSERT_TRUE(Key("shift+Delete"));
    ASSERT_EQ(1u, answerer.log.size()) << Log();
    EXPECT_EQ("Confirm Delete", answerer.log[0].caption);
    EXPECT_EQ("Are you sure you want to delete selected file:\n\"new.txt\"?", answerer.log[0].text);
    EXPECT_NE(0, access((folder + "/new.txt").c_str(), F_OK));
    EXPECT_EQ(-1, RemoteLine("new.txt"));
}

// Tools > Settings opens "Ravelin FTP Settings" and File > Sites... the site manager; both close
// with Cancel and store nothing.
TEST_F(MainDialogTest, SettingsAndTheSiteManagerOpenFromTheMenuBar)
{
    Open();
    Keys before = All();
    int closed = 0;
    CancelWindowTitled("Ravelin FTP Settings", closed);
    script.Start(20000);
    ASSERT_TRUE(ChooseMenuItem(@"Tools", kCmdSettings));
    GuiPumpUntil([&] { return script.Done(); }, 20000);
    EXPECT_EQ(1, closed) << script.failure;

    CancelWindowTitled("Site Manager", closed);
    script.Start(20000);
    ASSERT_TRUE(ChooseMenuItem(@"File", kCmdSites));
    GuiPumpUntil([&] { return script.Done(); }, 20000);
    EXPECT_EQ(2, closed) << script.failure;
    EXPECT_EQ(before, All());
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_FALSE(window->remote.IsConnected());
}

// The Synchronize button brings the local folder and the remote folder level: the local files
// and folder arrive on the server byte for byte.
TEST_F(MainDialogTest, SynchronizeButtonLevelsASmallTree)
{
    FtpTestServer server;
    FtpTestServer::Options options;
    options.kind = FtpTestServer::Kind::Pyftpdlib;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    std::string folder = server.Root() + "/" + server.UploadFolder();
    WriteSized(folder + "/remote.txt", 300);
    SaveSite("Files", server);
    Open();
    window->Command(kCmdConnectSiteFirst + 1, 0);
    ASSERT_TRUE(window->remote.IsConnected()) << Log();
    ASSERT_TRUE(window->remote.CmGo(("/" + server.UploadFolder()).c_str()));
    window->EnableControls();
    LModalAnswerer answerer;  // "Synchronize"
    ASSERT_TRUE(GuiClickView(window->GetControlHandle(kIdSynchronizeButton)));
    ASSERT_TRUE(GuiPumpUntil([&] { return Log().find("Synchronize completed.") != std::string::npos; }, 60000)) << Log();
    ASSERT_GE(answerer.log.size(), 1u);
    EXPECT_EQ("Synchronize", answerer.log[0].caption);
    for (const char* name : {"notes.txt", "photo.jpg"})
        EXPECT_EQ(ReadAll(documents + "/" + name), ReadAll(folder + "/" + name)) << name;
    struct stat st;
    EXPECT_EQ(0, stat((folder + "/Archive").c_str(), &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(ReadAll(folder + "/remote.txt"), ReadAll(documents + "/remote.txt"));
}

// Bookmarks from the main window: New Bookmark on each side stores the typed folder, the bookmark's
// command opens it in its pane, and deleting a bookmarked folder in either pane drops its bookmark
// while the others stay.
TEST_F(MainDialogTest, BookmarksOpenTheirFoldersAndGoWithDeletedFolders)
{
    FtpTestServer server;
    FtpTestServer::Options options;
    options.kind = FtpTestServer::Kind::Pyftpdlib;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    std::string upload = "/" + server.UploadFolder();
    mkdir((server.Root() + upload + "/sub").c_str(), 0755);
    SaveSite("Files", server);
    Open();
    window->Command(kCmdConnectSiteFirst + 1, 0);
    ASSERT_TRUE(window->remote.IsConnected()) << Log();

    AddBookmark(kCmdLocalBookmarkAdd, documents);
    AddBookmark(kCmdLocalBookmarkAdd, documents + "/Archive");
    EXPECT_EQ((std::vector<std::string>{documents, documents + "/Archive"}), Bookmarks(true));
    ASSERT_TRUE(window->local.CmOpenFolder(home.c_str()));
    window->Command(kCmdLocalBookmarkFirst, 0);
    EXPECT_STREQ(documents.c_str(), window->local.GetCurrentFolder());
    char text[260];
    EXPECT_STREQ(documents.c_str(), window->CBGetText(kIdLocalPath, text));

    AddBookmark(kCmdRemoteBookmarkAdd, "/folder");
    AddBookmark(kCmdRemoteBookmarkAdd, upload + "/sub");
    EXPECT_EQ((std::vector<std::string>{"/folder", upload + "/sub"}), Bookmarks(false));
    window->Command(kCmdRemoteBookmarkFirst, 0);
    EXPECT_STREQ("/folder", window->remote.szCurrentDirectory);

    LModalAnswerer answerer;  // "Confirm Delete": Delete
    SelectLocal("Archive");
    window->Command(kCmdLocalDeleteMenu, 0);
    EXPECT_NE(0, access((documents + "/Archive").c_str(), F_OK));
    EXPECT_EQ((std::vector<std::string>{documents}), Bookmarks(true));

    ASSERT_TRUE(window->remote.CmGo(upload.c_str()));
    SelectRemote("sub");
    window->Command(kCmdRemoteDeleteMenu, 0);
    EXPECT_NE(0, access((server.Root() + upload + "/sub").c_str(), F_OK)) << Log();
    EXPECT_EQ((std::vector<std::string>{"/folder"}), Bookmarks(false));
}

// Files dropped on the main window by another X client are uploaded into the remote folder.
TEST_F(MainDialogTest, FilesDroppedOnTheWindowAreUploaded)
{
    FtpTestServer server;
    FtpTestServer::Options options;
    options.kind = FtpTestServer::Kind::Pyftpdlib;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    std::string folder = server.Root() + "/" + server.UploadFolder();
    SaveSite("Files", server);
    Open();
    window->Command(kCmdConnectSiteFirst + 1, 0);
    ASSERT_TRUE(window->remote.IsConnected()) << Log();
    ASSERT_TRUE(window->remote.CmGo(("/" + server.UploadFolder()).c_str()));
    std::string from = home + "/outside";
    mkdir(from.c_str(), 0700);
    WriteSized(from + "/dropped.bin", 4000);
    GuiPumpEvents(300);

    char self[PATH_MAX] = {0};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    std::string program = std::string(dirname(self)) + "/xdnd_source";
    // Over the transfer column's icon: no control of its own takes drops there.
    NSPoint p = GuiScreenCentre(window->GetControlHandle(kIdTransferIcon));
    std::string xs = std::to_string((int)p.x), ys = std::to_string((int)p.y);
    std::string uri = "file://" + from + "/dropped.bin";
    const char* argv[] = {program.c_str(), xs.c_str(), ys.c_str(), uri.c_str(), nullptr};
    EXPECT_EQ(0, GuiWaitProcessPumping(GuiSpawn(argv), 20000));
    GuiPumpUntil([&] { return ReadAll(folder + "/dropped.bin").size() == 4000; }, 15000);
    EXPECT_EQ(ReadAll(from + "/dropped.bin"), ReadAll(folder + "/dropped.bin")) << Log();
}

// The options' Export... and Import... and the sites' Export... and Import... of the menu bar
// write and read the files chosen in their panels.
TEST_F(MainDialogTest, OptionsAndSitesExportAndImportFromTheMenuBar)
{
    LFTPAccountSettings site("Shop", "me");
    snprintf(site.label, sizeof site.label, "%s", "Shop");
    snprintf(site.server, sizeof site.server, "%s", "127.0.0.1:2121");
    snprintf(site.userName, sizeof site.userName, "%s", "me");
    ASSERT_TRUE(site.Save());
    Open();
    LUserSettingSetString("Settings", "FtpLowerCase", "1");
    LModalAnswerer answerer;
    std::string options = home + "/options.txt", sites = home + "/sites.txt";
    answerer.panelPaths = {options};
    ASSERT_TRUE(ChooseMenuTag([NSApp mainMenu], kCmdExportSettings));
    GuiPumpEvents(100);
    EXPECT_NE(std::string::npos, ReadAll(options).find("FtpLowerCase")) << ReadAll(options);
    LUserSettingSetString("Settings", "FtpLowerCase", "0");
    answerer.panelPaths = {options};
    ASSERT_TRUE(ChooseMenuTag([NSApp mainMenu], kCmdImportSettings));
    GuiPumpEvents(100);
    EXPECT_EQ("1", All()["Settings/FtpLowerCase"]) << "read back from the file";

    // "Site Export": the site's row, Export..., the file written and the dialog gone.
    answerer.panelPaths = {sites};
    auto exporter = []() -> LWindow* {
        NSWindow* w = ModalWindowTitled("Site Export");
        return w ? LWindow::GetWindowFromView([w contentView]) : nullptr;
    };
    script.Add([&] {
        LWindow* d = exporter();
        if (!d || d->LVGetCount(kIdSiteList) < 1) return false;
        d->LVSetCurSel(kIdSiteList, 0);
        return true;
    });
    script.Click([&]() -> NSView* { return exporter() ? exporter()->GetControlHandle(kCmdOk) : nil; });
    script.Add([&] { return access(sites.c_str(), F_OK) == 0; });
    script.Add([&] { return exporter() == nullptr; });  // the dialog closes after its export
    script.Start(30000);
    ASSERT_TRUE(ChooseMenuTag([NSApp mainMenu], kCmdExportSites));
    GuiPumpUntil([&] { return script.Done(); }, 30000);
    EXPECT_TRUE(script.Done()) << script.failure;
    EXPECT_NE(std::string::npos, ReadAll(sites).find("127.0.0.1:2121")) << ReadAll(sites);
    LUserSettingDeleteSection("FTPAccounts");
    ASSERT_EQ(0, LFTPSiteCount());
    answerer.panelPaths = {sites};
    ASSERT_TRUE(ChooseMenuTag([NSApp mainMenu], kCmdImportSites));
    GuiPumpEvents(100);
    EXPECT_EQ(1, LFTPSiteCount()) << "imported";
}

// The remote Copy downloads the selection into the copy folder and offers it on the clipboard;
// Paste in another remote folder uploads it there.
TEST_F(MainDialogTest, RemoteCopyAndPasteThroughTheClipboard)
{
    FtpTestServer server;
    FtpTestServer::Options options;
    options.kind = FtpTestServer::Kind::Pyftpdlib;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    SaveSite("Files", server);
    Open();
    window->Command(kCmdConnectSiteFirst + 1, 0);
    ASSERT_TRUE(window->remote.IsConnected()) << Log();
    SelectRemote("hello.txt");
    window->Command(kCmdRemoteCopy, 0);
    char folder[260];
    ASSERT_TRUE(LRemoteCopyFolderPath(folder));
    EXPECT_EQ(ReadAll(server.Root() + "/hello.txt"), ReadAll(std::string(folder) + "/hello.txt"));
    ASSERT_TRUE(GuiPumpUntil([&] { return LClipboardHasFilePaths(); }, 5000));
    ASSERT_TRUE(window->remote.CmGo(("/" + server.UploadFolder()).c_str()));
    window->Command(kCmdRemotePaste, 0);
    EXPECT_EQ(ReadAll(server.Root() + "/hello.txt"), ReadAll(server.Root() + "/" + server.UploadFolder() + "/hello.txt"))
        << Log();
    EXPECT_GE(RemoteLine("hello.txt"), 0);
}

// File > Run Setup Wizard... opens the sheet for a new site once; the site it saves becomes the
// current one and is connected.
TEST_F(MainDialogTest, SetupWizardSavesANewSiteAndConnectsToIt)
{
    FtpTestServer server;
    FtpTestServer::Options options;
    options.kind = FtpTestServer::Kind::Pyftpdlib;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    Open();
    ASSERT_EQ(1, wizardsShown);
    LModalAnswerer answerer;  // the connection test's report
    script.Add([&] {
        LSitePropertySheet* sheet = LSitePropertySheet::pOpen;
        if (!sheet || !ModalWindowTitled("Add New Site")) return false;
        wizardsShown++;
        sheet->pGeneral->SetText(kIdSitePropServer, server.Host().c_str());
        sheet->pGeneral->SetText(kIdSitePropPort, std::to_string(server.Port()).c_str());
        sheet->pGeneral->SetText(kIdSitePropUser, server.User().c_str());
        sheet->pGeneral->SetPasswordText(kIdSitePropPassword, server.Password().c_str());
        [(NSButton*)sheet->GetControlHandle(kCmdOk) performClick:nil];
        return true;
    });
    script.Start(30000);
    ASSERT_TRUE(ChooseMenuItem(@"File", kCmdSetupWizard));
    GuiPumpUntil([&] { return script.Done(); }, 30000);
    ASSERT_TRUE(script.Done()) << script.failure;
    EXPECT_EQ(2, wizardsShown) << "one sheet for the command";
    EXPECT_EQ(1, LFTPSiteCount());
    ASSERT_TRUE(GuiPumpUntil([&] { return window->remote.IsConnected(); }, 15000)) << Log();
    EXPECT_NE("", All()["Settings/Current"]);
    EXPECT_GT(window->LVGetCount(kIdRemoteList), 0);
    EXPECT_EQ(std::string::npos, std::string(window->statusBar.parts[1].text).find("Not connected"));
}

// Tools > Compare Directories selects what only one side has, in each pane.
TEST_F(MainDialogTest, CompareDirectoriesSelectsWhatOnlyOneSideHas)
{
    FtpTestServer server;
    FtpTestServer::Options options;
    options.kind = FtpTestServer::Kind::Pyftpdlib;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    WriteSized(server.Root() + "/" + server.UploadFolder() + "/ronly.txt", 20);
    SaveSite("Files", server);
    Open();
    window->Command(kCmdConnectSiteFirst + 1, 0);
    ASSERT_TRUE(window->remote.IsConnected()) << Log();
    ASSERT_TRUE(window->remote.CmGo(("/" + server.UploadFolder()).c_str()));
    window->EnableControls();
    LModalAnswerer answerer;
    ASSERT_TRUE(ChooseMenuItem(@"Tools", kCmdCompare));
    GuiPumpEvents(200);
    std::set<std::string> local, remote;
    char buf[260];
    for (int i = 0; i < window->local.LVGetCount(kIdLocalList); i++)
        if (window->local.LVGetSel(kIdLocalList, i)) local.insert(window->local.LVGetString(kIdLocalList, i, buf));
    for (int i = 0; i < window->LVGetCount(kIdRemoteList); i++)
        if (window->LVGetSel(kIdRemoteList, i)) remote.insert(window->LVGetString(kIdRemoteList, i, buf));
    EXPECT_EQ((std::set<std::string>{"Archive", "notes.txt", "photo.jpg"}), local);
    EXPECT_EQ(1u, remote.count("ronly.txt"));
    EXPECT_STREQ(("/" + server.UploadFolder()).c_str(), window->remote.szCurrentDirectory);
}

// The site manager's Connect (its OK) on the chosen row connects that site from the main window.
TEST_F(MainDialogTest, SiteManagerConnectsTheChosenSite)
{
    FtpTestServer server;
    FtpTestServer::Options options;
    options.kind = FtpTestServer::Kind::Pyftpdlib;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    SaveSite("Files", server);
    Open();
    auto manager = []() -> LWindow* {
        NSWindow* w = ModalWindowTitled("Site Manager");
        return w ? LWindow::GetWindowFromView([w contentView]) : nullptr;
    };
    script.Add([&] {
        LWindow* d = manager();
        if (!d || d->LVGetCount(kIdSiteList) != 1) return false;
        d->LVSetCurSel(kIdSiteList, 0);
        d->EnableControls();
        return true;
    });
    script.Click([&]() -> NSView* { return manager() ? manager()->GetControlHandle(kCmdOk) : nil; });
    script.Start(30000);
    ASSERT_TRUE(ChooseMenuItem(@"File", kCmdSites));
    GuiPumpUntil([&] { return script.Done(); }, 30000);
    ASSERT_TRUE(script.Done()) << script.failure;
    ASSERT_TRUE(GuiPumpUntil([&] { return window->remote.IsConnected(); }, 15000)) << Log();
    EXPECT_EQ("Files", All()["Settings/Current"]);
    std::string address = server.Host() + ":" + std::to_string(server.Port());
    EXPECT_EQ("Connected to Files (" + address + ") as " + server.User(), std::string(window->statusBar.parts[1].text));
}

}  // namespace
