// Under Xvfb: the main window's commands over the landed dialogs and transfers, as a user gives them
// from the window's buttons, keys and menu bar, against real servers on 127.0.0.1.
#include "MainDialogFixture.h"

#include <dirent.h>

namespace {

// The Download button copies the current remote row into the local pane's folder, the Upload
// button the local selection into the remote folder, byte for byte; with a filter on and a folder
// selected the download first asks "Filter Warning", and Cancel transfers nothing.
TEST_F(MainDialogTest, DownloadAndUploadButtonsCopyBetweenThePanesFolders)
{
    FtpTestServer server;
    ASSERT_NO_FATAL_FAILURE(StartPyftpdlib(server));
    ASSERT_NO_FATAL_FAILURE(OpenConnectedTo(server));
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
    ASSERT_NO_FATAL_FAILURE(StartPyftpdlib(server));
    std::string folder = server.Root() + "/" + server.UploadFolder();
    WriteSized(folder + "/old.txt", 5);
    ASSERT_NO_FATAL_FAILURE(OpenConnectedTo(server));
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
    ASSERT_NO_FATAL_FAILURE(StartPyftpdlib(server));
    std::string folder = server.Root() + "/" + server.UploadFolder();
    WriteSized(folder + "/remote.txt", 300);
    ASSERT_NO_FATAL_FAILURE(OpenConnectedTo(server));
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
// while the others stay (a folder inside the deleted one keeps its bookmark).
TEST_F(MainDialogTest, BookmarksOpenTheirFoldersAndGoWithDeletedFolders)
{
    FtpTestServer server;
    ASSERT_NO_FATAL_FAILURE(StartPyftpdlib(server));
    std::string upload = "/" + server.UploadFolder();
    mkdir((server.Root() + upload + "/sub").c_str(), 0755);
    ASSERT_NO_FATAL_FAILURE(OpenConnectedTo(server));

    std::string inner = documents + "/Archive/inner";
    mkdir(inner.c_str(), 0700);
    AddBookmark(kCmdLocalBookmarkAdd, documents);
    AddBookmark(kCmdLocalBookmarkAdd, documents + "/Archive");
    AddBookmark(kCmdLocalBookmarkAdd, inner);
    EXPECT_EQ((std::vector<std::string>{documents, documents + "/Archive", inner}), Bookmarks(true));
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
    EXPECT_EQ((std::vector<std::string>{documents, inner}), Bookmarks(true)) << "only the deleted item's own bookmark goes";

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
    ASSERT_NO_FATAL_FAILURE(StartPyftpdlib(server));
    std::string folder = server.Root() + "/" + server.UploadFolder();
    ASSERT_NO_FATAL_FAILURE(OpenConnectedTo(server));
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
    // The connection check is stopped; the end of the drop's transfer starts it again.
    window->TimerReset(kTimerCheck);
    EXPECT_EQ(0, GuiWaitProcessPumping(GuiSpawn(argv), 20000));
    GuiPumpUntil([&] { return ReadAll(folder + "/dropped.bin").size() == 4000; }, 15000);
    EXPECT_EQ(ReadAll(from + "/dropped.bin"), ReadAll(folder + "/dropped.bin")) << Log();
    GuiPumpUntil([&] { return window->TimerExists(kTimerCheck); }, 3000);
    EXPECT_TRUE(window->TimerExists(kTimerCheck)) << "the window heard that the transfer ended";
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
    ASSERT_EQ(0, LFtpSiteCount());
    answerer.panelPaths = {sites};
    ASSERT_TRUE(ChooseMenuTag([NSApp mainMenu], kCmdImportSites));
    GuiPumpEvents(100);
    EXPECT_EQ(1, LFtpSiteCount()) << "imported";
}

// The remote Copy downloads the selection into the copy folder and offers it on the clipboard;
// Paste in another remote folder uploads it there.
TEST_F(MainDialogTest, RemoteCopyAndPasteThroughTheClipboard)
{
    FtpTestServer server;
    ASSERT_NO_FATAL_FAILURE(StartPyftpdlib(server));
    ASSERT_NO_FATAL_FAILURE(OpenConnectedTo(server));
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
    ASSERT_NO_FATAL_FAILURE(StartPyftpdlib(server));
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
    EXPECT_EQ(1, LFtpSiteCount());
    ASSERT_TRUE(GuiPumpUntil([&] { return window->remote.IsConnected(); }, 15000)) << Log();
    EXPECT_NE("", All()["Settings/Current"]);
    EXPECT_GT(window->LVGetCount(kIdRemoteList), 0);
    EXPECT_EQ(std::string::npos, std::string(window->statusBar.parts[1].text).find("Not connected"));
}

// Tools > Compare Directories selects what only one side has, in each pane.
TEST_F(MainDialogTest, CompareDirectoriesSelectsWhatOnlyOneSideHas)
{
    FtpTestServer server;
    ASSERT_NO_FATAL_FAILURE(StartPyftpdlib(server));
    WriteSized(server.Root() + "/" + server.UploadFolder() + "/ronly.txt", 20);
    ASSERT_NO_FATAL_FAILURE(OpenConnectedTo(server));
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
    ASSERT_NO_FATAL_FAILURE(StartPyftpdlib(server));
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

// Cancel in the download's progress window, pressed while the file arrives (a throttled server):
// the download stops midway, the question "Download Canceled" is answered Delete, and no partial
// file is left.
TEST_F(MainDialogTest, CancelInTheDownloadWindowLeavesNoPartialFile)
{
    FtpTestServer server;
    FtpTestServer::Options options;
    options.kind = FtpTestServer::Kind::Vsftpd;
    options.maxRate = 200000;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    std::string big = server.Root() + "/" + server.UploadFolder() + "/big.bin";
    WriteSized(big, 4 * 1024 * 1024);
    ASSERT_EQ(0, chmod(big.c_str(), 0644));
    ASSERT_NO_FATAL_FAILURE(OpenConnectedTo(server));
    ASSERT_TRUE(window->remote.CmOpenFolder(server.UploadFolder().c_str()));
    SelectRemote("big.bin");
    LModalAnswerer& answerer = driver.Answerer();
    // Cancel once the window has been up a second: the data are then arriving (RETR was sent).
    uint64_t seen = 0;
    driver.CancelProgressWhen("Downloading file list", [&] {
        if (!seen) seen = LPlatformMonotonicMilliseconds();
        return LPlatformMonotonicMilliseconds() - seen > 1000 && Log().find("Command: RETR") != std::string::npos;
    });
    bool ran = driver.Run(kIdDownloadButton, 30000);
    std::string asked;
    for (const LModalAnswerer::Question& q : answerer.log)
        asked += q.caption + ": " + q.text + "\n";
    ASSERT_TRUE(ran) << driver.failure << "\n"
                     << asked << Log();
    EXPECT_EQ((std::vector<std::string>{"Downloading file list: Cancel"}), driver.dialogs) << asked;
    ASSERT_EQ(1u, answerer.log.size()) << asked;
    EXPECT_EQ("Download Canceled", answerer.log[0].caption);
    EXPECT_EQ((std::vector<std::string>{"Delete", "Leave Files"}), answerer.log[0].buttons);
    GuiPumpEvents(300);
    DIR* d = opendir(documents.c_str());
    std::vector<std::string> left;
    while (dirent* e = d ? readdir(d) : nullptr)
        if (strstr(e->d_name, "big.bin")) left.push_back(e->d_name);
    if (d) closedir(d);
    EXPECT_EQ(std::vector<std::string>(), left) << "a stopped download leaves no partial file";
    EXPECT_EQ(std::string::npos, Log().find("226 Transfer complete.")) << "the download stopped midway: " << Log();
    EXPECT_TRUE(window->remote.IsConnected()) << Log();
}

}  // namespace
