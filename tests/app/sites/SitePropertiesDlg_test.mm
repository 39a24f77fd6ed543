// Under Xvfb: the site property sheet typed into as a user does, its refusals as bubble tips, the
// record written and read back through the store, and the connection test against real servers.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "DlgGendlgSITEPROP.h"
#include "LFtpTestReadWrite.h"
#include "SitePropertiesDlg.h"
#include "SiteCommands.h"
#include "SiteSave.h"
#import "cocoa/LCocoaTextInputImpl.h"
#import "cocoa/LPropertyTabViewImpl.h"
#include "net/support/FtpScriptPeer.h"
#include "LPlatformMainQueue.h"
#include "support/GuiTestSupport.h"
#include "app/remote/support/RemotePaneTest.h"
#include "support/ScopedEnv.h"

namespace {

LSitePropertySheet* Sheet() { return LSitePropertySheet::pOpen; }

std::function<NSView*()> Control(bool advanced, int id)
{
    return [advanced, id]() -> NSView* {
        LSitePropertySheet* s = Sheet();
        if (!s || !s->IsWindowValid()) return (NSView*)nullptr;
        LPropertyPage* page = advanced ? (LPropertyPage*)s->pAdvanced : (LPropertyPage*)s->pGeneral;
        return page->GetControlHandle(id);
    };
}

std::function<NSView*()> SheetButton(int id)
{
    return [id]() -> NSView* {
        LSitePropertySheet* s = Sheet();
        return s && s->IsWindowValid() ? s->GetControlHandle(id) : (NSView*)nullptr;
    };
}

std::string Text(LMacWindow& w, int id)
{
    char buf[260];
    w.GetText(id, buf);
    return buf;
}

std::string Prompt(LMacWindow& w, int id)
{
    LCocoaTextInputImpl* input = (LCocoaTextInputImpl*)w.ControlGetRealControlHandle(id);
    NSString* p = [input prompt];
    return p ? [p UTF8String] : "";
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> FilesIn(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

class SitePropertiesTest : public AppStoreTest {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        AppStoreTest::SetUp();
        pool = [[NSAutoreleasePool alloc] init];
    }
    void TearDown() override
    {
        GuiPumpEvents(30);
        [pool drain];
        AppStoreTest::TearDown();
    }
    // The bubble tips and alerts logged so far, of one kind.
    std::vector<LModalAnswerer::Question> Logged(const std::string& kind)
    {
        std::vector<LModalAnswerer::Question> out;
        for (const auto& q : answerer.log)
            if (q.kind == kind) out.push_back(q);
        return out;
    }
    // A step that waits for the n-th bubble tip.
    UiScript::Step WaitTips(size_t n)
    {
        return [this, n] { return Logged("bubble tip").size() >= n; };
    }
    std::string Report()
    {
        for (const auto& q : answerer.log)
            if (q.caption == "FTP Connection Test Results") return q.text;
        return "(no report)";
    }
    // Opens the Advanced page's tab.
    static bool ShowAdvanced()
    {
        if (!Sheet()) return false;
        [Sheet()->tabView selectTab:1];
        return Sheet()->pAdvanced->bVisited;
    }

    // A step that waits until the sheet's window kept its frame for 300 ms (a tab change resizes it,
    // animated: a click meanwhile would miss).
    static UiScript::Step Settled()
    {
        auto last = std::make_shared<NSRect>(NSZeroRect);
        auto since = std::make_shared<uint64_t>(0);
        return [last, since] {
            if (!Sheet()) return false;
            NSRect f = [Sheet()->cocoaWindow frame];
            uint64_t now = LPlatformMonotonicMilliseconds();
            if (!NSEqualRects(f, *last)) {
                *last = f;
                *since = now;
                return false;
            }
            return now - *since >= 300;
        };
    }
    // After the sheet returned: the script's last step (a click's helper process) ends too.
    static void Finish(UiScript& script)
    {
        GuiPumpUntil([&] { return script.Done(); }, 10000);
    }

    NSAutoreleasePool* pool = nil;
    LModalAnswerer answerer;
};

}  // namespace

// Scenario: a new site typed in; OK is refused for an empty server and one without a dot, then the
// site is saved and tested on the server (the address path is the start folder). A file named like
// the test file stays as it was, and nothing else is left behind.
TEST_F(SitePropertiesTest, ANewSiteTypedInIsRefusedThenSavedAndTestedOnTheServer)
{
    struct Case {
        const char* name;
        FtpTestServer::Kind kind;
        FtpTestServer::Tls tls;
        int choice;
    } cases[] = {
        {"proftpd", FtpTestServer::Kind::Proftpd, FtpTestServer::Tls::None, kLSiteKindStandard},
        {"vsftpd explicit TLS", FtpTestServer::Kind::Vsftpd, FtpTestServer::Tls::Explicit, kLSiteKindExplicitTLS},
    };
    bool screenshots = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FtpTestServer server;
        FtpTestServer::Options options;
        options.kind = c.kind;
        options.tls = c.tls;
        std::string error;
        ASSERT_TRUE(server.Start(options, &error)) << error;
        ScopedEnv ca("SSL_CERT_FILE", server.CaFile().c_str());
        const std::string upload = server.Root() + "/" + server.UploadFolder();
        std::ofstream(upload + "/_ftptest", std::ios::binary) << "the user's own file\n";
        const std::set<std::string> before = FilesIn(upload);
        answerer.log.clear();

        std::string caption, okTitle, portPrompt, userPrompt, kinds;
        bool remember = false;
        UiScript script;
        script.WaitKey([] { return ModalWindowTitled("Add New Site"); });
        script.Add([&] {
            LSPGeneralPage& g = *Sheet()->pGeneral;
            caption = [[Sheet()->cocoaWindow title] UTF8String];
            okTitle = [[(NSButton*)Sheet()->GetControlHandle(kCmdOk) title] UTF8String];
            portPrompt = Prompt(g, kIdSitePropPort);
            userPrompt = Prompt(g, kIdSitePropUser);
            remember = g.GetCheck(kIdSitePropRememberPassword);
            NSPopUpButton* kind = (NSPopUpButton*)g.ControlGetRealControlHandle(kIdSitePropKind);
            NSArray* titles = [kind itemTitles];
            for (NSUInteger i = [kind pullsDown] ? 1 : 0; i < [titles count]; i++)
                kinds += std::string([[titles objectAtIndex:i] UTF8String]) + "|";
            return true;
        });
        script.Click(SheetButton(kCmdOk));
        script.Add(WaitTips(1));
        script.Click(Control(false, kIdSitePropServer));
        script.Type("nodot");
        script.Click(SheetButton(kCmdOk));
        script.Add(WaitTips(2));
        script.Click(Control(false, kIdSitePropServer));
        script.Xdotool({"key", "ctrl+a", "BackSpace"});
        script.Type(server.Host() + "/" + server.UploadFolder());
        script.Add([&] {
            // The kind is chosen through the window (GNUstep's pop-up tracks the mouse in a loop
            // of its own); with the port still empty no question comes.
            Sheet()->pGeneral->PDLSetCurSel(kIdSitePropKind, c.choice);
            Sheet()->pGeneral->Command(kCmdSitePropKindChanged, 0);
            return true;
        });
        script.Click(Control(false, kIdSitePropPort));
        script.Type(std::to_string(server.Port()));
        script.Click(Control(false, kIdSitePropUser));
        script.Type(server.User());
        script.Click(Control(false, kIdSitePropPassword));
        script.Type(server.Password());
        if (screenshots) {
            script.Add([] { return TakeScreenshot("site-properties-general"); });
            script.Add(ShowAdvanced);
            script.Add(Settled());
            script.Add([] { return TakeScreenshot("site-properties-advanced"); });
        }
        script.Click(SheetButton(kCmdOk));
        script.Start(90000);
        const char* label = SitePropertiesDlg(nil, "", "", "");
        Finish(script);
        EXPECT_TRUE(script.Done()) << script.failure;
        ASSERT_NE(nullptr, label);
        EXPECT_STREQ("Site1", label);
        EXPECT_EQ("Add New Site", caption);
        EXPECT_EQ("Add Site", okTitle);
        EXPECT_EQ("Default: 21", portPrompt);
        EXPECT_EQ("e.g. anonymous", userPrompt);
        EXPECT_TRUE(remember);
        EXPECT_EQ("Use standard FTP|Use explict SSL/TLS FTP|Use implicit SSL/TLS FTP|Using SFTP|", kinds);

        std::vector<LModalAnswerer::Question> tips = Logged("bubble tip");
        ASSERT_EQ(2u, tips.size());
        EXPECT_EQ("FTP Server Required", tips[0].caption);
        EXPECT_EQ(kSitePropServerRequiredTip, tips[0].text);
        EXPECT_EQ("FTP Server Required", tips[1].caption);
        EXPECT_EQ(kSitePropServerBadTip, tips[1].text);

        const std::string report = Report();
        EXPECT_NE(std::string::npos, report.find("Logon details are OK.")) << report;
        EXPECT_NE(std::string::npos, report.find("File uploaded OK.")) << report;
        EXPECT_NE(std::string::npos, report.find("File deleted OK.")) << report;
        EXPECT_EQ("the user's own file\n", FileText(upload + "/_ftptest"));
        EXPECT_EQ(before, FilesIn(upload)) << "the test left nothing behind";

        const std::string address = server.Host() + ":" + std::to_string(server.Port());
        Keys record = Under("FTPAccounts/Site1/" + address + "/0/");
        EXPECT_EQ(address, record["Server"]);
        EXPECT_EQ(server.User(), record["UserName"]);
        EXPECT_EQ("1", record["RemP"]);
        EXPECT_EQ("/" + server.UploadFolder(), record["Directory"]);
        EXPECT_EQ("0", record["UseRecentRemote"]) << "the address path is the folder always used";
        EXPECT_EQ(c.choice == kLSiteKindExplicitTLS ? "1" : "0", record["UseExplicitSSL"]);
        EXPECT_EQ("0", record["UseImplicitSSL"]);
        EXPECT_FALSE(record["__Password"].empty());
        EXPECT_EQ(0u, record.count("Password"));
        EXPECT_EQ(std::string::npos, FileText(Store()->GetPath()).find(server.Password()))
            << "the password in clear in the store";

        // Read back as the sheet shows a stored site.
        UiScript again;
        std::string shownServer, shownPort, shownUser, shownPassword, shownLabel, shownFolder, saveTitle;
        int shownKind = -1;
        again.WaitKey([] { return ModalWindowTitled("Site Properties"); });
        again.Add([&] {
            LSPGeneralPage& g = *Sheet()->pGeneral;
            shownServer = Text(g, kIdSitePropServer);
            shownPort = Text(g, kIdSitePropPort);
            shownUser = Text(g, kIdSitePropUser);
            shownPassword = Text(g, kIdSitePropPassword);
            shownKind = g.PDLGetCurSel(kIdSitePropKind);
            shownLabel = Text(*Sheet()->pAdvanced, kIdAdvPropLabel);
            shownFolder = Text(*Sheet()->pAdvanced, kIdAdvPropRemoteFolder);
            saveTitle = [[(NSButton*)Sheet()->GetControlHandle(kCmdOk) title] UTF8String];
            return true;
        });
        again.Click(SheetButton(kCmdCancel));
        again.Start(30000);
        EXPECT_EQ(nullptr, SitePropertiesDlg(nil, "Site1", address.c_str(), server.User().c_str()));
        Finish(again);
        EXPECT_TRUE(again.Done()) << again.failure;
        EXPECT_EQ(server.Host(), shownServer);
        EXPECT_EQ(std::to_string(server.Port()), shownPort);
        EXPECT_EQ(server.User(), shownUser);
        EXPECT_EQ(server.Password(), shownPassword);
        EXPECT_EQ(c.choice, shownKind);
        EXPECT_EQ("Site1", shownLabel);
        EXPECT_EQ("/" + server.UploadFolder(), shownFolder);
        EXPECT_EQ("Save Site", saveTitle);
        screenshots = false;
        LUserSettingDeleteSection("FTPAccounts");
    }
}

// What OK makes of the typed fields, as a table (every host is under the reserved "invalid" name,
// so the connection test that follows each save never leaves the machine).
TEST_F(SitePropertiesTest, SavesAndRefusalsOfTypedFields)
{
    struct Case {
        const char* name;
        Keys seed;
        const char* server;
        const char* port;
        const char* label;     // null: the Advanced page is not opened
        const char* tipTitle;  // null: saved
        const char* savedLabel;
        const char* savedServer;
        const char* directory;
        const char* useRecentRemote;
    } cases[] = {
        {"an empty label gives Site1", {}, "one.example.invalid", "", nullptr, nullptr, "Site1", "one.example.invalid", "/", "1"},
        {"then Site2", {{"FTPAccounts/site1/x.example.invalid/0/UserName", "u"}}, "two.example.invalid", "", "", nullptr, "Site2", "two.example.invalid", "/", "1"},
        {"a prefix and a port in the address go", {}, "ftp://Host.EXAMPLE.invalid:21", "", nullptr, nullptr, "Site1", "host.example.invalid", "/", "1"},
        {"an address path with a port typed", {}, "host.example.invalid/var/www", "2121", nullptr, nullptr, "Site1", "host.example.invalid:2121", "/var/www", "0"},
        {"no dot", {}, "localhost", "", nullptr, "FTP Server Required"},
        {"a slash in the label", {}, "one.example.invalid", "", "a/b", "Bad Label"},
        {"a backslash in the label", {}, "one.example.invalid", "", "a\\b", "Bad Label"},
        {"a label another site has, in other case",
         {{"FTPAccounts/Shop/x.example.invalid/0/UserName", "u"}},
         "one.example.invalid",
         "",
         "SHOP",
         "Site Name Already Exists"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LUserSettingDeleteSection("FTPAccounts");
        if (!c.seed.empty()) Put(c.seed);
        const Keys before = All();
        answerer.log.clear();
        UiScript script;
        script.WaitKey([] { return ModalWindowTitled("Add New Site"); });
        script.Add([&] {
            Sheet()->pGeneral->SetText(kIdSitePropServer, c.server);
            Sheet()->pGeneral->SetText(kIdSitePropPort, c.port);
            Sheet()->pGeneral->SetText(kIdSitePropUser, "me");
            if (c.label) {
                if (!ShowAdvanced()) return false;
                Sheet()->pAdvanced->SetText(kIdAdvPropLabel, c.label);
            }
            return true;
        });
        script.Add(Settled());
        script.Click(SheetButton(kCmdOk));
        if (c.tipTitle) {
            script.Add(WaitTips(1));
            script.Click(SheetButton(kCmdCancel));
        }
        script.Start(30000);
        const char* label = SitePropertiesDlg(nil, "", "", "");
        Finish(script);
        EXPECT_TRUE(script.Done()) << script.failure;
        std::vector<LModalAnswerer::Question> tips = Logged("bubble tip");
        if (c.tipTitle) {
            EXPECT_EQ(nullptr, label);
            ASSERT_EQ(1u, tips.size());
            EXPECT_EQ(c.tipTitle, tips[0].caption);
            EXPECT_EQ(before, All()) << "nothing written";
            continue;
        }
        EXPECT_TRUE(tips.empty()) << tips[0].text;
        ASSERT_NE(nullptr, label);
        EXPECT_STREQ(c.savedLabel, label);
        Keys record = Under(std::string("FTPAccounts/") + c.savedLabel + "/" + c.savedServer + "/0/");
        EXPECT_EQ(c.savedServer, record["Server"]);
        EXPECT_EQ("me", record["UserName"]);
        EXPECT_EQ(c.directory, record["Directory"]);
        EXPECT_EQ(c.useRecentRemote, record["UseRecentRemote"]);
        EXPECT_NE(std::string::npos, Report().find("Unable to connect to server")) << Report();
    }
}

// Editing one record of a label with several: the others stay, the record keeps its number, and
// a rename or a server change takes its bookmarks, folders and counters along.
TEST_F(SitePropertiesTest, EditingARecordKeepsTheOthersAndCarriesItsFields)
{
    const Keys seed = {
        {"FTPAccounts/Shop/a.example.invalid/0/UserName", "ann"},
        {"FTPAccounts/Shop/a.example.invalid/0/Server", "a.example.invalid"},
        {"FTPAccounts/Shop/a.example.invalid/0/RemoteBookmarks/0", "/ann"},
        {"FTPAccounts/Shop/a.example.invalid/1/UserName", "bob"},
        {"FTPAccounts/Shop/a.example.invalid/1/RemP", "1"},
        {"FTPAccounts/Shop/a.example.invalid/1/Server", "a.example.invalid"},
        {"FTPAccounts/Shop/a.example.invalid/1/Directory", "/b"},
        {"FTPAccounts/Shop/a.example.invalid/1/UseRecentRemote", "0"},
        {"FTPAccounts/Shop/a.example.invalid/1/LocalDirectory", "/tmp"},
        {"FTPAccounts/Shop/a.example.invalid/1/UseRecentLocal", "0"},
        {"FTPAccounts/Shop/a.example.invalid/1/RemoteBookmarks/0", "/b/x"},
        {"FTPAccounts/Shop/a.example.invalid/1/RecentRemoteDirectory", "/b/y"},
        {"FTPAccounts/Shop/a.example.invalid/1/UploadCount", "7"},
        {"FTPAccounts/Shop/b.example.invalid/0/UserName", "cat"},
        {"FTPAccounts/Shop/b.example.invalid/0/Server", "b.example.invalid"},
    };
    struct Case {
        const char* name;
        const char* newLabel;   // null: the Advanced page is not opened
        const char* newServer;  // null: unchanged
        const char* where;      // the record's path afterwards
        bool oldServerNodeGone;
        const char* newUser = nullptr;  // null: unchanged; "" stores "anonymous"
    } cases[] = {
        {"in place, without the Advanced page", nullptr, nullptr, "FTPAccounts/Shop/a.example.invalid/1/", false},
        {"renamed", "Shop2", nullptr, "FTPAccounts/Shop2/a.example.invalid/0/", false},
        {"another server", nullptr, "c.example.invalid", "FTPAccounts/Shop/c.example.invalid/0/", false},
        {"renamed with the user emptied", "Shop3", nullptr, "FTPAccounts/Shop3/a.example.invalid/0/", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LUserSettingDeleteSection("FTPAccounts");
        Put(seed);
        SetCurrent("Shop", "a.example.invalid", "bob");
        const Keys ann = Under("FTPAccounts/Shop/a.example.invalid/0/");
        const Keys cat = Under("FTPAccounts/Shop/b.example.invalid/0/");
        answerer.log.clear();
        std::string shownUser, shownFolder;
        UiScript script;
        script.WaitKey([] { return ModalWindowTitled("Site Properties"); });
        script.Add([&] {
            shownUser = Text(*Sheet()->pGeneral, kIdSitePropUser);
            shownFolder = Text(*Sheet()->pAdvanced, kIdAdvPropRemoteFolder);
            Sheet()->pGeneral->SetText(kIdSitePropPassword, "new secret");
            if (c.newServer) Sheet()->pGeneral->SetText(kIdSitePropServer, c.newServer);
            if (c.newUser) Sheet()->pGeneral->SetText(kIdSitePropUser, c.newUser);
            if (c.newLabel) {
                if (!ShowAdvanced()) return false;
                Sheet()->pAdvanced->SetText(kIdAdvPropLabel, c.newLabel);
            }
            return true;
        });
        script.Add(Settled());
        script.Click(SheetButton(kCmdOk));
        script.Start(30000);
        LFtpSiteEntry site = {};
        snprintf(site.label, sizeof site.label, "Shop");
        snprintf(site.server, sizeof site.server, "a.example.invalid");
        snprintf(site.number, sizeof site.number, "1");
        snprintf(site.userName, sizeof site.userName, "bob");
        snprintf(site.recordPath, sizeof site.recordPath, "FTPAccounts/Shop/a.example.invalid/1/");
        const char* label = SitePropertiesDlgForRecord(nil, site);
        Finish(script);
        EXPECT_TRUE(script.Done()) << script.failure;
        ASSERT_NE(nullptr, label);
        EXPECT_STREQ(c.newLabel ? c.newLabel : "Shop", label);
        EXPECT_EQ("bob", shownUser);
        EXPECT_EQ("/b", shownFolder);
        Keys record = Under(c.where);
        EXPECT_EQ(c.newUser ? "anonymous" : "bob", record["UserName"]);
        EXPECT_EQ("/b", record["Directory"]) << "folders kept";
        EXPECT_EQ("0", record["UseRecentRemote"]);
        EXPECT_EQ("/tmp", record["LocalDirectory"]);
        EXPECT_EQ("0", record["UseRecentLocal"]);
        EXPECT_EQ("/b/x", record["RemoteBookmarks/0"]) << "bookmarks kept";
        EXPECT_EQ("/b/y", record["RecentRemoteDirectory"]);
        EXPECT_EQ("7", record["UploadCount"]) << "counters kept";
        EXPECT_FALSE(record["__Password"].empty());
        EXPECT_EQ(ann, Under("FTPAccounts/Shop/a.example.invalid/0/")) << "another user's record untouched";
        Keys current = Under("Settings/");
        EXPECT_EQ(c.newLabel ? c.newLabel : "Shop", current["Current"]) << "the current site follows its record";
        EXPECT_EQ(c.newServer ? c.newServer : "a.example.invalid", current["CurrentServer"]);
        EXPECT_EQ(c.newUser ? "anonymous" : "bob", current["CurrentUser"]);
        EXPECT_EQ(cat, Under("FTPAccounts/Shop/b.example.invalid/0/")) << "another server's record untouched";
        if (strcmp(c.where, "FTPAccounts/Shop/a.example.invalid/1/") != 0)
            EXPECT_TRUE(Under("FTPAccounts/Shop/a.example.invalid/1/").empty()) << "the old place is gone";
    }
}

// Only the letter case of a label with other records changed: the label keeps its one spelling.
TEST_F(SitePropertiesTest, ACaseOnlyRenameOfASharedLabelKeepsOneSpelling)
{
    Put({{"FTPAccounts/Shop/a.example.invalid/0/UserName", "ann"},
         {"FTPAccounts/Shop/a.example.invalid/0/Server", "a.example.invalid"},
         {"FTPAccounts/Shop/b.example.invalid/0/UserName", "cat"},
         {"FTPAccounts/Shop/b.example.invalid/0/Server", "b.example.invalid"}});
    UiScript script;
    script.WaitKey([] { return ModalWindowTitled("Site Properties"); });
    script.Add([&] {
        if (!ShowAdvanced()) return false;
        Sheet()->pAdvanced->SetText(kIdAdvPropLabel, "SHOP");
        return true;
    });
    script.Add(Settled());
    script.Click(SheetButton(kCmdOk));
    script.Start(30000);
    const char* label = SitePropertiesDlg(nil, "Shop", "a.example.invalid", "ann");
    Finish(script);
    EXPECT_TRUE(script.Done()) << script.failure;
    ASSERT_NE(nullptr, label);
    EXPECT_STREQ("Shop", label);
    EXPECT_EQ("ann", Under("FTPAccounts/Shop/a.example.invalid/0/")["UserName"]);
    EXPECT_EQ("cat", Under("FTPAccounts/Shop/b.example.invalid/0/")["UserName"]);
    EXPECT_TRUE(Under("FTPAccounts/SHOP/").empty());
}

// The site menus' commands: "New Site ..." adds a site that becomes the current one; a site's
// item opens its record.
TEST_F(SitePropertiesTest, TheSiteMenuCommandsOpenTheSheet)
{
    UiScript script;
    script.WaitKey([] { return ModalWindowTitled("Add New Site"); });
    script.Add([&] {
        Sheet()->pGeneral->SetText(kIdSitePropServer, "new.example.invalid");
        Sheet()->pGeneral->SetText(kIdSitePropUser, "neo");
        return true;
    });
    script.Click(SheetButton(kCmdOk));
    script.Start(30000);
    EXPECT_TRUE(SiteCmManageSiteProperties(nil, 5998));
    Finish(script);
    EXPECT_TRUE(script.Done()) << script.failure;
    EXPECT_EQ("Site1", Under("Settings/")["Current"]);
    EXPECT_EQ("new.example.invalid", Under("Settings/")["CurrentServer"]);
    EXPECT_EQ("neo", Under("Settings/")["CurrentUser"]);

    std::string shownUser, caption;
    UiScript edit;
    edit.WaitKey([] { return ModalWindowTitled("Site Properties"); });
    edit.Add([&] {
        char user[260];
        Sheet()->pGeneral->GetText(kIdSitePropUser, user);
        shownUser = user;
        return true;
    });
    edit.Click(SheetButton(kCmdCancel));
    edit.Start(30000);
    EXPECT_FALSE(SiteCmManageSiteProperties(nil, 5001));
    Finish(edit);
    EXPECT_TRUE(edit.Done()) << edit.failure;
    EXPECT_EQ("neo", shownUser);
}

// The Advanced page's refusals, and its local Browse... through the folder panel.
TEST_F(SitePropertiesTest, AdvancedPageFoldersAreChecked)
{
    char tmpl[] = "/tmp/ravelin-site-local-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    const std::string chosen = tmpl;
    answerer.panelPaths = {chosen};
    bool browseOffAtFirst = true, browseOnWhenAlways = false;
    std::string picked;
    UiScript script;
    script.WaitKey([] { return ModalWindowTitled("Add New Site"); });
    script.Add(ShowAdvanced);
    script.Add(Settled());
    script.Add([&] {
        browseOffAtFirst = ![(NSControl*)Sheet()->pAdvanced->GetControlHandle(kIdAdvPropLocalBrowse) isEnabled];
        return true;
    });
    script.Click(Control(true, kIdAdvPropLocalAlways));
    script.Add([&] { return browseOnWhenAlways = [(NSControl*)Sheet()->pAdvanced->GetControlHandle(kIdAdvPropLocalBrowse) isEnabled]; });
    script.Click(Control(true, kIdAdvPropLocalBrowse));
    script.Add([&] {
        picked = Text(*Sheet()->pAdvanced, kIdAdvPropLocalFolder);
        return picked == chosen;
    });
    script.Add([&] {
        // A remote folder other than the address's path.
        Sheet()->pGeneral->SetText(kIdSitePropServer, "h.example.invalid/var/www");
        Sheet()->pAdvanced->SetRadioCheck(kIdAdvPropRemoteAlways, true);
        Sheet()->pAdvanced->SetRadioCheck(kIdAdvPropRemoteRecent, false);
        Sheet()->pAdvanced->SetText(kIdAdvPropRemoteFolder, "/other");
        return true;
    });
    script.Click(SheetButton(kCmdOk));
    script.Add(WaitTips(1));
    script.Add([&] {
        Sheet()->pAdvanced->SetText(kIdAdvPropRemoteFolder, "/VAR/www");  // the same, letter case aside
        Sheet()->pAdvanced->SetText(kIdAdvPropLocalFolder, "/no/such/folder");
        return true;
    });
    script.Add(Settled());
    script.Click(SheetButton(kCmdOk));
    script.Add(WaitTips(2));
    script.Click(SheetButton(kCmdCancel));
    script.Start(30000);
    EXPECT_EQ(nullptr, SitePropertiesDlg(nil, "", "", ""));
    Finish(script);
    EXPECT_TRUE(script.Done()) << script.failure;
    rmdir(tmpl);
    EXPECT_TRUE(browseOffAtFirst);
    EXPECT_TRUE(browseOnWhenAlways);
    EXPECT_EQ(chosen, picked);
    std::vector<LModalAnswerer::Question> panels = Logged("folder panel");
    ASSERT_EQ(1u, panels.size());
    EXPECT_EQ("Select local folder", panels[0].caption);
    std::vector<LModalAnswerer::Question> tips = Logged("bubble tip");
    ASSERT_EQ(2u, tips.size());
    EXPECT_EQ("Different Directories", tips[0].caption);
    EXPECT_EQ("The directory you specified at the server address is different from the remote directory path",
              tips[0].text);
    EXPECT_EQ("Invalid Folder", tips[1].caption);
    EXPECT_EQ("Please select a valid folder.", tips[1].text);
    EXPECT_TRUE(All().empty()) << "nothing written";
}

// The server's last record moved away: the empty server node goes, and with the label's last
// server the label.
TEST_F(SitePropertiesTest, AServerOrLabelLeftEmptyByAMoveIsPruned)
{
    Put({{"FTPAccounts/Solo/a.example.invalid/0/UserName", "ann"},
         {"FTPAccounts/Solo/a.example.invalid/0/Server", "a.example.invalid"}});
    UiScript script;
    script.WaitKey([] { return ModalWindowTitled("Site Properties"); });
    script.Add([&] {
        if (!ShowAdvanced()) return false;
        Sheet()->pAdvanced->SetText(kIdAdvPropLabel, "Renamed");
        Sheet()->pGeneral->SetText(kIdSitePropServer, "b.example.invalid");
        return true;
    });
    script.Add(Settled());
    script.Click(SheetButton(kCmdOk));
    script.Start(30000);
    ASSERT_NE(nullptr, SitePropertiesDlg(nil, "Solo", "a.example.invalid", "ann"));
    Finish(script);
    EXPECT_TRUE(script.Done()) << script.failure;
    for (const auto& kv : All())
        EXPECT_EQ(std::string::npos, kv.first.find("Solo")) << kv.first;
    EXPECT_EQ("ann", Under("FTPAccounts/Renamed/b.example.invalid/0/")["UserName"]);
}

// The kind and port questions, answered as a user would.
TEST_F(SitePropertiesTest, KindAndPortQuestions)
{
    std::string portAfterImplicit, portAfterStandard, sftpPrompt, implicitPrompt;
    int kindAfterPort = -1;
    size_t questionsAfterSftp = 0;
    answerer.answers = {1, 2, 1};
    UiScript script;
    script.WaitKey([] { return ModalWindowTitled("Add New Site"); });
    script.Add([&] {
        LSPGeneralPage& g = *Sheet()->pGeneral;
        g.SetText(kIdSitePropPort, "2121");
        g.PDLSetCurSel(kIdSitePropKind, kLSiteKindImplicitTLS);
        g.Command(kCmdSitePropKindChanged, 0);  // asks: "Use default, 990" (1)
        portAfterImplicit = Text(g, kIdSitePropPort);
        implicitPrompt = Prompt(g, kIdSitePropPort);
        g.PDLSetCurSel(kIdSitePropKind, kLSiteKindSFTP);
        g.Command(kCmdSitePropKindChanged, 0);  // no question
        questionsAfterSftp = answerer.log.size();
        sftpPrompt = Prompt(g, kIdSitePropPort);
        g.PDLSetCurSel(kIdSitePropKind, kLSiteKindStandard);
        g.Command(kCmdSitePropKindChanged, 0);  // asks: "Keep 990" (2)
        portAfterStandard = Text(g, kIdSitePropPort);
        g.Command(kCmdSitePropPortLeft, 0);  // 990 under standard FTP: "Use implicit SSL/TLS" (1)
        kindAfterPort = g.PDLGetCurSel(kIdSitePropKind);
        return true;
    });
    script.Click(SheetButton(kCmdCancel));
    script.Start(30000);
    EXPECT_EQ(nullptr, SitePropertiesDlg(nil, "", "", ""));
    Finish(script);
    EXPECT_TRUE(script.Done()) << script.failure;
    ASSERT_EQ(3u, answerer.log.size());
    EXPECT_EQ("Confirm Port", answerer.log[0].caption);
    EXPECT_EQ("The default port for implicit SSL/TLS is 990. Do you want to use the default port?",
              answerer.log[0].text);
    EXPECT_EQ((std::vector<std::string>{"Use default, 990", "Keep 2121"}), answerer.log[0].buttons);
    EXPECT_EQ("990", portAfterImplicit);
    EXPECT_EQ("Default: 990", implicitPrompt);
    EXPECT_EQ(1u, questionsAfterSftp) << "SFTP asks nothing";
    EXPECT_EQ("Default: 22", sftpPrompt);
    EXPECT_EQ("The default port for a standard FTP connection is 21. Do you want to use the default port?",
              answerer.log[1].text);
    EXPECT_EQ((std::vector<std::string>{"Use default, 21", "Keep 990"}), answerer.log[1].buttons);
    EXPECT_EQ("990", portAfterStandard);
    EXPECT_EQ("Confirm FTP Method", answerer.log[2].caption);
    EXPECT_EQ("Port 990 is usually used for implicit SSL, do you want to use it?", answerer.log[2].text);
    EXPECT_EQ((std::vector<std::string>{"Use implicit SSL/TLS", "Don't change"}), answerer.log[2].buttons);
    EXPECT_EQ(kLSiteKindImplicitTLS, kindAfterPort);
    EXPECT_TRUE(All().empty()) << "a cancelled sheet writes nothing";
}

// The test's report for a refused log-on, and for a server whose passive port nobody listens on.
TEST_F(SitePropertiesTest, TheConnectionTestReportsFailures)
{
    FtpTestServer server;
    FtpTestServer::Options options;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    const std::string address = server.Host() + ":" + std::to_string(server.Port());
    EXPECT_EQ(0, LFtpTestReadWrite(nil, address.c_str(), server.User().c_str(), "wrong", "/", false, false));
    EXPECT_NE(std::string::npos, Report().find("Unable to logon with username \"" + server.User() + "\""))
        << Report();

    answerer.log.clear();
    FtpScriptPeer peer({Answer("USER *", "331 Password\r\n"), Answer("PASS *", "230 In\r\n"), Answer("CWD *", "250 Ok\r\n"),
                        Answer("PWD", "257 \"/\"\r\n"), Answer("TYPE *", "200 Ok\r\n"),
                        Answer("PASV", "227 Entering Passive Mode (127,0,0,1,0,1).\r\n")});
    const std::string where = peer.Address();
    EXPECT_EQ(0, LFtpTestReadWrite(nil, where.c_str(), "u", "p", "/", false, false));
    EXPECT_NE(std::string::npos, Report().find("Passive Connection Failed!")) << Report();
    for (const std::string& line : peer.Commands())
        EXPECT_NE(0u, line.rfind("STOR", 0)) << "nothing uploaded without a listing";
}
