// Under Xvfb: the site manager over a seeded store, its buttons clicked as a user does; rows,
// enabling, Disconnect, Delete by record with the pruning of empty nodes, and the connect command.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DlgGendlgSITEMANAGER.h"
#include "DlgGendlgSITEPROP.h"
#include "SiteManagerDlg.h"
#include "SitePropertiesDlg.h"
#include "app/remote/support/RemotePaneTest.h"

namespace {

class FakeCore : public LSiteManagerCore {
public:
    bool connected = false;
    int disconnects = 0;
    bool IsRemoteConnected() override { return connected; }
    void CmDisconnect(bool forget) override
    {
        connected = false;
        ++disconnects;
        if (forget) LUserSettingDeleteItem("Settings", "Current");
    }
};

class SiteManagerTest : public AppStoreTest {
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
    std::function<NSView*()> Control(int id)
    {
        return [this, id]() -> NSView* { return dialog.IsWindowValid() ? dialog.GetControlHandle(id) : (NSView*)nullptr; };
    }
    bool Enabled(int id) { return [(NSControl*)dialog.GetControlHandle(id) isEnabled]; }
    std::string Title(int id) { return [[(NSButton*)dialog.GetControlHandle(id) title] UTF8String]; }
    std::string Cell(int row, int column)
    {
        char buf[260];
        return dialog.LVGetColumnString(kIdSiteList, row, column, buf);
    }
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int i = 0; i < dialog.LVGetCount(kIdSiteList); ++i)
            rows.push_back(Cell(i, 0) + "|" + Cell(i, 1) + "|" + Cell(i, 2) + "|" + Cell(i, 3) + "|" + Cell(i, 4));
        return rows;
    }
    UiScript::Step Select(int row)
    {
        return [this, row] {
            dialog.LVSetCurSel(kIdSiteList, row);
            dialog.Command(kCmdSiteListSelection, 0);
            return true;
        };
    }
    bool Run(UiScript& script)
    {
        script.Start(40000);
        bool ok = dialog.Open(nil, SiteManagerDlg::GenData());
        GuiPumpUntil([&] { return script.Done(); }, 10000);
        return ok;
    }

    NSAutoreleasePool* pool = nil;
    FakeCore core;
    SiteManagerDlg dialog{core};
    LModalAnswerer answerer;
};

const std::map<std::string, std::string> kSeed = {
    {"FTPAccounts/Shop/a.example.invalid/0/Server", "a.example.invalid"},
    {"FTPAccounts/Shop/a.example.invalid/0/UserName", "ann"},
    {"FTPAccounts/Shop/a.example.invalid/0/Domain", "corp"},
    {"FTPAccounts/Shop/a.example.invalid/0/Directory", "/www"},
    {"FTPAccounts/Shop/a.example.invalid/0/UseRecentRemote", "0"},
    {"FTPAccounts/Shop/a.example.invalid/1/Server", "a.example.invalid"},
    {"FTPAccounts/Shop/a.example.invalid/1/UserName", "x/y"},
    {"FTPAccounts/Shop/a.example.invalid/1/UseRecentRemote", "1"},
    {"FTPAccounts/Shop/b.example.invalid:2121/0/Server", "b.example.invalid:2121"},
    {"FTPAccounts/Shop/b.example.invalid:2121/0/UserName", "cat"},
    {"FTPAccounts/zed/z.example.invalid/0/Server", "z.example.invalid"},
    {"FTPAccounts/zed/z.example.invalid/0/UserName", "zoe"},
};

}  // namespace

TEST_F(SiteManagerTest, AnEmptyStoreOffersOnlyAddCloseAndHelp)
{
    bool add = false, properties = true, del = true, disconnect = true, ok = true, close = false, help = false;
    std::string caption, closeTitle, okTitle;
    int count = -1;
    UiScript script;
    script.WaitKey([this] { return dialog.IsWindowValid() ? dialog.cocoaWindow : nil; });
    script.Add([&] {
        caption = [[dialog.cocoaWindow title] UTF8String];
        count = dialog.LVGetCount(kIdSiteList);
        add = Enabled(kIdSiteAdd);
        properties = Enabled(kIdSiteProperties);
        del = Enabled(kIdSiteDelete);
        disconnect = Enabled(kIdSiteDisconnect);
        ok = Enabled(kCmdOk);
        close = Enabled(kCmdCancel);
        help = Enabled(kCmdHelp);
        closeTitle = Title(kCmdCancel);
        okTitle = Title(kCmdOk);
        TakeScreenshot("site-manager-empty");
        return true;
    });
    script.Click(Control(kCmdOk));  // does nothing without a row
    script.Click(Control(kCmdCancel));
    EXPECT_FALSE(Run(script));
    EXPECT_TRUE(script.Done()) << script.failure;
    EXPECT_EQ("Site Manager", caption);
    EXPECT_EQ(0, count);
    EXPECT_TRUE(add);
    EXPECT_FALSE(properties);
    EXPECT_FALSE(del);
    EXPECT_FALSE(disconnect);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(close);
    EXPECT_TRUE(help);
    EXPECT_EQ("Close", closeTitle);
    EXPECT_EQ("Connect", okTitle);
    EXPECT_EQ(-1, dialog.selectedRow);
    FakeCore other;
    EXPECT_EQ(6000, SiteManagerRun(nil, other)) << "no main window: the connect command at once";
}

TEST_F(SiteManagerTest, RowsTheConnectedSiteAndDisconnect)
{
    Put(kSeed);
    SetCurrent("Zed", "Z.example.invalid", "zoe");  // compared without regard to case
    core.connected = true;
    std::vector<std::string> rows, rowsAfter;
    std::vector<uintptr_t> data;
    std::string okOnConnected, okAfter;
    bool delOnConnected = true, disconnectOnConnected = false, delAfter = false, disconnectAfter = true;
    int connectedRow = -2;
    UiScript script;
    script.WaitKey([this] { return dialog.IsWindowValid() ? dialog.cocoaWindow : nil; });
    script.Add([&] {
        rows = Rows();
        for (int i = 0; i < dialog.LVGetCount(kIdSiteList); ++i)
            data.push_back(dialog.LVGetItemData(kIdSiteList, i));
        connectedRow = dialog.connectedRow;
        TakeScreenshot("site-manager");
        return true;
    });
    script.Add(Select(3));
    script.Add([&] {
        okOnConnected = Title(kCmdOk);
        delOnConnected = Enabled(kIdSiteDelete);
        disconnectOnConnected = Enabled(kIdSiteDisconnect);
        return true;
    });
    script.Click(Control(kIdSiteDisconnect));
    script.Add([&] { return core.disconnects == 1; });
    script.Add([&] {
        rowsAfter = Rows();
        okAfter = Title(kCmdOk);
        delAfter = Enabled(kIdSiteDelete);
        disconnectAfter = Enabled(kIdSiteDisconnect);
        return true;
    });
    script.Click(Control(kCmdOk));
    EXPECT_TRUE(Run(script));
    EXPECT_TRUE(script.Done()) << script.failure;
    EXPECT_EQ((std::vector<std::string>{
                  "Shop|a.example.invalid|corp/ann|/www|Disconnected",
                  "Shop|a.example.invalid|x/y||Disconnected",
                  "Shop|b.example.invalid:2121|cat|/|Disconnected",
                  "zed|z.example.invalid|zoe|/|Connected",
              }),
              rows);
    EXPECT_EQ((std::vector<uintptr_t>{0, 0, 0, 0}), data) << "further rows of a label carry its first row";
    EXPECT_EQ(3, connectedRow);
    EXPECT_EQ("Reconnect", okOnConnected);
    EXPECT_FALSE(delOnConnected);
    EXPECT_TRUE(disconnectOnConnected);
    EXPECT_EQ("zed|z.example.invalid|zoe|/|Disconnected", rowsAfter[3]);
    EXPECT_EQ("Connect", okAfter);
    EXPECT_TRUE(delAfter);
    EXPECT_FALSE(disconnectAfter);
    EXPECT_EQ(3, dialog.selectedRow);
}

// Delete removes exactly the row's record (a domain or a '/' in the user name included), prunes
// the server and label it empties, refuses the connected site and keeps the selection in range.
TEST_F(SiteManagerTest, DeleteRemovesTheRowsRecordAndPrunesEmptyNodes)
{
    Put(kSeed);
    SetCurrent("zed", "z.example.invalid", "zoe");
    core.connected = true;
    answerer.answers = {1, 1, 1, 1, 1, 2};  // Delete x4 and the refusal's OK, then Cancel
    std::vector<std::vector<std::string>> after;
    std::vector<int> selection;
    UiScript script;
    script.WaitKey([this] { return dialog.IsWindowValid() ? dialog.cocoaWindow : nil; });
    auto snapshot = [&] {
        after.push_back(Rows());
        selection.push_back(dialog.LVGetCurSel(kIdSiteList));
        return true;
    };
    script.Add(Select(0));  // corp/ann
    script.Click(Control(kIdSiteDelete));
    script.Add([&] { return dialog.LVGetCount(kIdSiteList) == 3; });
    script.Add(snapshot);
    script.Add(Select(0));  // x/y: the server's last record
    script.Click(Control(kIdSiteDelete));
    script.Add([&] { return dialog.LVGetCount(kIdSiteList) == 2; });
    script.Add(snapshot);
    script.Add([&] {
        // The connected site, through the command (its button is greyed): refused with its alert.
        dialog.LVSetCurSel(kIdSiteList, 1);
        dialog.Command(kIdSiteDelete, 0);
        return true;
    });
    script.Add(snapshot);
    script.Add(Select(1));
    script.Click(Control(kIdSiteDisconnect));
    script.Add([&] { return core.disconnects == 1; });
    script.Add(Select(1));  // the last row
    script.Click(Control(kIdSiteDelete));
    script.Add([&] { return dialog.LVGetCount(kIdSiteList) == 1; });
    script.Add(snapshot);
    script.Add(Select(0));  // cat: the label's last server; Cancel this time
    script.Click(Control(kIdSiteDelete));
    script.Add([&] { return answerer.log.size() >= 6; });
    script.Add(snapshot);
    script.Click(Control(kCmdCancel));
    EXPECT_FALSE(Run(script));
    EXPECT_TRUE(script.Done()) << script.failure;
    ASSERT_EQ(5u, after.size());
    EXPECT_EQ(3u, after[0].size());
    EXPECT_EQ("Shop|a.example.invalid|x/y||Disconnected", after[0][0]);
    EXPECT_EQ(0, selection[0]);
    EXPECT_EQ(2u, after[1].size());
    EXPECT_EQ(2u, after[2].size()) << "the connected site stays";
    EXPECT_EQ((std::vector<std::string>{"Shop|b.example.invalid:2121|cat|/|Disconnected"}), after[3]);
    EXPECT_EQ(0, selection[3]) << "deleting the last row selects the new last row";
    EXPECT_EQ(1u, after[4].size()) << "Cancel deletes nothing";

    ASSERT_GE(answerer.log.size(), 6u);
    EXPECT_EQ("Confirm Delete", answerer.log[0].caption);
    EXPECT_EQ("Are you sure you want to delete the selected site(s)?", answerer.log[0].text);
    EXPECT_EQ((std::vector<std::string>{"Delete", "Cancel"}), answerer.log[0].buttons);
    EXPECT_EQ("Cannot delete site", answerer.log[3].caption);
    EXPECT_EQ("Cannot delete connected site \"zed\\z.example.invalid\\zoe\", please disconnect it first.",
              answerer.log[3].text);

    Keys all = All();
    EXPECT_TRUE(Under("FTPAccounts/Shop/a.example.invalid/").empty()) << "the emptied server is pruned";
    EXPECT_EQ(0u, all.count("FTPAccounts/Shop/a.example.invalid/"));
    EXPECT_EQ("cat", Under("FTPAccounts/Shop/b.example.invalid:2121/0/")["UserName"]);
    EXPECT_TRUE(Under("FTPAccounts/zed/").empty()) << "the emptied label is pruned";
    EXPECT_EQ(0u, all.count("FTPAccounts/zed/"));
}

// Site Properties on a row edits that row's record: here one whose user name has a domain.
TEST_F(SiteManagerTest, SitePropertiesEditsTheRowsRecord)
{
    Put(kSeed);
    std::string shownUser;
    UiScript script;
    script.WaitKey([this] { return dialog.IsWindowValid() ? dialog.cocoaWindow : nil; });
    script.Add(Select(0));
    script.Click(Control(kIdSiteProperties));
    script.WaitKey([] { return ModalWindowTitled("Site Properties"); });
    script.Add([&] {
        LSPGeneralPage& g = *LSitePropertySheet::pOpen->pGeneral;
        char user[260];
        g.GetText(kIdSitePropUser, user);
        shownUser = user;
        g.SetText(kIdSitePropPassword, "pw");
        g.SetCheck(kIdSitePropRememberPassword, true);
        return true;
    });
    script.Click([]() -> NSView* {
        LSitePropertySheet* s = LSitePropertySheet::pOpen;
        return s && s->IsWindowValid() ? s->GetControlHandle(kCmdOk) : (NSView*)nullptr;
    });
    script.Add([this] { return dialog.IsWindowValid() && !LSitePropertySheet::pOpen; });
    script.Click(Control(kCmdCancel));
    EXPECT_FALSE(Run(script));
    EXPECT_TRUE(script.Done()) << script.failure;
    EXPECT_EQ("ann", shownUser);
    Keys record = Under("FTPAccounts/Shop/a.example.invalid/0/");
    EXPECT_EQ("ann", record["UserName"]);
    EXPECT_EQ("corp", record["Domain"]) << "a field the sheet does not edit stays";
    EXPECT_EQ("1", record["RemP"]);
    EXPECT_FALSE(record["__Password"].empty());
    EXPECT_EQ("x/y", Under("FTPAccounts/Shop/a.example.invalid/1/")["UserName"]);
    EXPECT_TRUE(Under("FTPAccounts/Shop/a.example.invalid/2/").empty()) << "no new record";
}
