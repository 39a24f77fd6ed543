// Under Xvfb: the main window as start-up makes it, on a private store and home. Both panes, the
// disconnected enabling, the layout formula at two sizes with the filters shown and hidden, the
// filter boxes stored and restored, commands from the menu bar, a toolbar button and keys, the
// start-up step, what closing stores and deletes, and Quick Connect against pyftpdlib listing
// the remote pane.
#include "MainDialogFixture.h"
#include "NewFolderDlg.h"
#include "NewFolderName.h"

namespace {

// Pixels of view, drawn on its own, clearly darker than its background, inside its border and left
// of its pull-down button: the drawn text.
int TextPixels(NSView* view)
{
    NSBitmapImageRep* bitmap = [view bitmapImageRepForCachingDisplayInRect:[view bounds]];
    [view cacheDisplayInRect:[view bounds] toBitmapImageRep:bitmap];
    auto brightness = [&](NSInteger x, NSInteger y) {
        NSColor* c = [[bitmap colorAtX:x y:y] colorUsingColorSpaceName:NSCalibratedRGBColorSpace];
        return ([c redComponent] + [c greenComponent] + [c blueComponent]) / 3;
    };
    NSInteger w = [bitmap pixelsWide], h = [bitmap pixelsHigh];
    double background = brightness(w / 2, 3);
    int n = 0;
    for (NSInteger y = 3; y < h - 3; y++)
        for (NSInteger x = 4; x < w - 30; x++)
            if (brightness(x, y) < background - 0.2) n++;
    return n;
}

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
    // The greyed remote path box shows its prompt, not a caret.
    NSControl* remotePath = (NSControl*)window->GetControlHandle(kIdRemotePath);
    EXPECT_FALSE([remotePath isEnabled]);
    EXPECT_EQ(nil, [remotePath currentEditor]);
    EXPECT_GT(TextPixels(remotePath), 30) << "the prompt \"Not Connected\" is drawn";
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
                                  {kCmdLaunchFirst, true},
                                  {kCmdLaunchLast, true}})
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
    ASSERT_NO_FATAL_FAILURE(StartPyftpdlib(server));
    Open();
    AnswerQuickConnect(server);
    EXPECT_TRUE(driver.Run(kCmdQuickConnect, 30000)) << driver.failure;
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
    for (int id : {kCmdReturn, kCmdNothing1, kCmdNothing2})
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
    ASSERT_NO_FATAL_FAILURE(StartPyftpdlib(server));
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
    ASSERT_TRUE(LFtpAccountCurrentRecordPath(record));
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

// Remote Go (154) and a choice in the remote path box (155) while disconnected open the connect
// menu with the stored site and "New Site ..."; with it closed unchosen nothing connects.
TEST_F(MainDialogTest, RemoteGoWhileDisconnectedOpensTheConnectMenu)
{
    FtpTestServer server;
    ASSERT_NO_FATAL_FAILURE(StartPyftpdlib(server));
    SaveSite("Files", server);
    Open();
    ASSERT_FALSE(window->remote.IsConnected());
    for (int id : {kIdRemoteGo, kIdRemotePathChosen}) {
        driver.menuItems.clear();
        driver.ReadMenu();
        ASSERT_TRUE(driver.Run(id)) << driver.failure << " " << id;
        EXPECT_EQ((std::vector<std::string>{"Files / " + server.User(), "New Site ..."}), driver.menuItems) << id;
        GuiPumpEvents(200);
        EXPECT_FALSE(window->remote.IsConnected()) << id;
    }
    EXPECT_EQ((std::vector<std::string>{"menu", "menu"}), driver.dialogs);
    EXPECT_EQ(0u, All().count("Settings/Current"));
}

// The local New Folder through its dialog: a name with '/' is refused with the bubble tip and
// creates nothing, an existing name gives "Folder Creation Failed", a new name is created and
// listed.
TEST_F(MainDialogTest, LocalNewFolderThroughItsDialog)
{
    Open();
    LModalAnswerer& answerer = driver.Answerer();
    driver.AnswerDialog("New Folder", {{kNewFolderDlgEdit, "a/b"}});
    driver.AnswerDialog("New Folder", {}, false);
    ASSERT_TRUE(driver.Run(kCmdLocalNewFolder)) << driver.failure;
    EXPECT_EQ(std::vector<std::string>{kNewFolderNameInvalidTip}, driver.BubbleTips());
    struct stat st;
    EXPECT_NE(0, lstat((documents + "/a").c_str(), &st));

    driver.AnswerDialog("New Folder", {{kNewFolderDlgEdit, "Archive"}});
    ASSERT_TRUE(driver.Run(kCmdLocalNewFolderButton)) << driver.failure;
    ASSERT_EQ(1u, answerer.log.size() - driver.BubbleTips().size());
    const LModalAnswerer::Question& failed = answerer.log.back();
    EXPECT_EQ("Folder Creation Failed", failed.caption);
    EXPECT_EQ("Could not create folder, try a different name", failed.text);

    driver.AnswerDialog("New Folder", {{kNewFolderDlgEdit, "Fresh"}});
    ASSERT_TRUE(driver.Run(kCmdLocalNewFolder)) << driver.failure;
    EXPECT_EQ(0, lstat((documents + "/Fresh").c_str(), &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_GE(driver.LocalRow("Fresh"), 0);
    EXPECT_EQ((std::vector<std::string>{"New Folder: OK", "New Folder: Cancel", "New Folder: OK", "New Folder: OK"}),
              driver.dialogs);
}

}  // namespace
