// Under Xvfb: the options sheet "Ravelin FTP Settings" as a user works it: tabs clicked, boxes
// and radio buttons clicked, the proxy fields typed in, then OK or Cancel; what the settings
// hold afterwards (the proxy password only enciphered).
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <string>

#include "DlgGendlgGENERAL.h"
#include "DlgGendlgPROXY.h"
#include "SetDlg.h"
#include "SettingsExportImport.h"
#import "cocoa/LPropertyTabViewImpl.h"
#include "gui/LPropertySheet.h"
#include "FtpCleanPath.h"
#include "net/LFtpLogOn.h"
#include "net/support/FtpScriptPeer.h"
#include "support/RecordingFake.h"
#include "support/ScopedEnv.h"
#include "support/GuiEventPump.h"
#include "app/remote/support/RemotePaneTest.h"

namespace {

std::string Utf8(NSString* text) { return text ? [text UTF8String] : "(none)"; }

// The sheet while it runs, null when it is not up.
LPropertySheet* Sheet()
{
    NSWindow* w = ModalWindowTitled("Ravelin FTP Settings");
    return w ? static_cast<LPropertySheet*>(LMacWindow::GetWindowFromView([w contentView])) : nullptr;
}

LPropertyPage* Page(int index)
{
    LPropertySheet* s = Sheet();
    return s ? s->PageAt(index) : nullptr;
}

// A control of page index, once that page is the one shown.
std::function<NSView*()> Control(int index, int cid)
{
    return [index, cid]() -> NSView* {
        LPropertySheet* s = Sheet();
        if (!s || s->CurrentPage() != s->PageAt(index)) return nil;
        return s->PageAt(index)->GetControlHandle(cid);
    };
}

std::function<NSView*()> SheetButton(int cid)
{
    return [cid]() -> NSView* {
        LPropertySheet* s = Sheet();
        return s ? s->GetControlHandle(cid) : nil;
    };
}

bool Enabled(LPropertyPage* page, int cid)
{
    NSView* v = page->ControlGetRealControlHandle(cid);
    if ([v isKindOfClass:[NSControl class]]) return [(NSControl*)v isEnabled];
    v = page->GetControlHandle(cid);
    return [v isKindOfClass:[NSControl class]] && [(NSControl*)v isEnabled];
}

std::string Text(LPropertyPage* page, int cid)
{
    char buf[260];
    page->GetText(cid, buf);
    return buf;
}

// Clicks the tab of index as a user would.
void ClickTab(UiScript& script, int index)
{
    auto pid = std::make_shared<pid_t>(-1);
    script.Add([index, pid] {
        if (*pid < 0) {
            LPropertySheet* s = Sheet();
            if (!s) return false;
            LPropertyTabViewImpl* tabs = s->tabView;
            NSTabViewItem* item = [tabs tabViewItemAtIndex:index];
            NSRect b = [tabs bounds];
            for (int y = 2; y < 40 && *pid < 0; y += 2)
                for (int x = 2; x < b.size.width && *pid < 0; x += 3) {
                    NSPoint p = NSMakePoint(x, y);
                    if ([tabs tabViewItemAtPoint:p] != item) continue;
                    NSPoint sp = [[tabs window] convertBaseToScreen:[tabs convertPoint:p toView:nil]];
                    NSRect screen = [[NSScreen mainScreen] frame];
                    *pid = GuiStartClick((int)sp.x, (int)(screen.size.height - sp.y));
                }
            return false;
        }
        int status = 0;
        return GuiPollProcess(*pid, status);
    });
    script.Add([index] {
        LPropertySheet* s = Sheet();
        return s && s->CurrentPage() == s->PageAt(index);
    });
}

// The script's last step may still wait for its click to end once the sheet closed. A script
// that cannot finish is stopped (its steps refer to the test's locals).
bool Finished(UiScript& script)
{
    GuiPumpUntil([&] { return script.Done() || !script.failure.empty(); }, 10000);
    bool done = script.Done();
    if (!done && script.failure.empty()) script.failure = "step " + std::to_string(script.at) + " did not finish";
    script.at = script.steps.size();
    GuiPumpEvents(100);  // the poll already queued sees the end
    return done;
}

class SetDlgTest : public AppStoreTest {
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
    static std::string Setting(const char* name)
    {
        char value[260];
        return LUserSettingGetString("Settings", name, "<missing>", value) ? value : "<missing>";
    }
    NSAutoreleasePool* pool = nil;
};

TEST_F(SetDlgTest, AFreshStoreShowsNothingSetThenOkStoresWhatWasClickedAndTyped)
{
    UiScript script;
    std::string caption, tabs, retryTip, noSpacesTip, lowerTip, boxTexts, radioTexts, note;
    bool ticked = true, noneAtFirst = false, inputsGreyAtFirst = false, openGreysLogOn = false;
    bool siteEnablesAll = false, openKeepsText = false;
    script.WaitKey([] { return Sheet() ? Sheet()->cocoaWindow : nil; });
    script.Add([&] {
        LPropertySheet* s = Sheet();
        LPropertyPage* g = Page(0);
        caption = Utf8([s->cocoaWindow title]);
        tabs = std::string([s->tabView getTabLabel:0]) + "|" + [s->tabView getTabLabel:1];
        ticked = g->GetCheck(kIdGeneralFtpRetry) || g->GetCheck(kIdGeneralFtpNoSpaces) ||
                 g->GetCheck(kIdGeneralFtpLowerCase);
        retryTip = Utf8([g->GetControlHandle(kIdGeneralFtpRetry) toolTip]);
        noSpacesTip = Utf8([g->GetControlHandle(kIdGeneralFtpNoSpaces) toolTip]);
        lowerTip = Utf8([g->GetControlHandle(kIdGeneralFtpLowerCase) toolTip]);
        for (int cid : {kIdGeneralFtpRetry, kIdGeneralFtpNoSpaces, kIdGeneralFtpLowerCase})
            boxTexts += Utf8([(NSButton*)g->GetControlHandle(cid) title]) + "|";
        GuiPumpEvents(100);
        TakeScreenshot("options-general");
        return true;
    });
    script.Click(Control(0, kIdGeneralFtpNoSpaces));
    script.Click(Control(0, kIdGeneralFtpLowerCase));
    script.Add([] { return Page(0)->GetCheck(kIdGeneralFtpLowerCase); });
    ClickTab(script, 1);
    script.Add([&] {
        LPropertyPage* p = Page(1);
        noneAtFirst = p->GetRadioCheck(kIdProxyNone);
        inputsGreyAtFirst = !Enabled(p, kIdProxyHost) && !Enabled(p, kIdProxyUser) && !Enabled(p, kIdProxyPassword) &&
                            !Enabled(p, kIdProxyHostLabel);
        for (int cid = kIdProxyNone; cid <= kIdProxyLogOnUserAtSite; cid++)
            radioTexts += Utf8([(NSButton*)p->GetControlHandle(cid) title]) + "|";
        char buf[260];
        p->GetStaticText(kIdProxyNote, buf);
        note = buf;
        return true;
    });
    script.Click(Control(1, kIdProxySite));
    script.Add([] { return Enabled(Page(1), kIdProxyPassword); });
    script.Add([&] {
        siteEnablesAll = Enabled(Page(1), kIdProxyHost) && Enabled(Page(1), kIdProxyUser);
        return true;
    });
    script.Click(Control(1, kIdProxyHost));
    script.Type("proxy.example.com");
    script.Click(Control(1, kIdProxyUser));
    script.Type("gatekeeper");
    script.Click(Control(1, kIdProxyPassword));
    script.Type("pr0xy-secret");
    script.Click(Control(1, kIdProxyOpen));
    script.Add([] { return !Enabled(Page(1), kIdProxyPassword); });
    script.Add([&] {
        LPropertyPage* p = Page(1);
        openGreysLogOn = !Enabled(p, kIdProxyUser) && !Enabled(p, kIdProxyUserLabel) &&
                         !Enabled(p, kIdProxyPasswordLabel) && Enabled(p, kIdProxyHost);
        openKeepsText = Text(p, kIdProxyUser) == "gatekeeper";
        GuiPumpEvents(100);
        TakeScreenshot("options-proxy");
        return true;
    });
    script.Click(SheetButton(kCmdOk));
    script.Start(60000);
    EXPECT_TRUE(SetDlg(nil, 0)) << script.failure;
    EXPECT_TRUE(Finished(script)) << script.failure << " at step " << script.at;

    EXPECT_EQ("Ravelin FTP Settings", caption);
    EXPECT_EQ("General|FTP Proxy", tabs);
    EXPECT_FALSE(ticked);
    EXPECT_EQ("Retry FTP connection up to 5 times on failure|Replace spaces with underscores in uploaded "
              "filenames|Convert uploaded filenames to lower case|",
              boxTexts);
    EXPECT_EQ("Automatically retry connecting to a server when the initial attempt fails.", retryTip);
    EXPECT_EQ("Some older servers do not allow files with spaces.", noSpacesTip);
    EXPECT_EQ("Some older servers do not allow files with upper case file names.", lowerTip);
    EXPECT_TRUE(noneAtFirst);
    EXPECT_TRUE(inputsGreyAtFirst);
    EXPECT_EQ("None|SITE (with proxy login)|OPEN (no proxy login)|User@Site (no proxy login)|User@Site (with proxy "
              "login)|",
              radioTexts);
    EXPECT_EQ("Note: This only works with plain, unencrypted FTP connections.", note);
    EXPECT_TRUE(siteEnablesAll);
    EXPECT_TRUE(openGreysLogOn);
    EXPECT_TRUE(openKeepsText);

    EXPECT_EQ("0", Setting("FtpRetry"));
    EXPECT_EQ("1", Setting("FtpNoSpaces"));
    EXPECT_EQ("1", Setting("FtpLowerCase"));
    EXPECT_EQ("2", Setting("FtpProxyType"));
    char host[260], user[260], password[260];
    LFtpProxyType kind = -1;
    LNetGetFtpProxySettings(host, user, password, kind);
    EXPECT_EQ(kLFtpProxyOpen, kind);
    EXPECT_STREQ("proxy.example.com", host);
    EXPECT_STREQ("gatekeeper", user) << "a greyed input keeps its text, which OK writes";
    EXPECT_STREQ("pr0xy-secret", password);
    for (const auto& kv : All())
        EXPECT_EQ(std::string::npos, kv.second.find("pr0xy-secret")) << kv.first;
    EXPECT_EQ(std::string::npos, ReadFile(StoreFile()).find("pr0xy-secret"));

    // The export holds the two ticked options and no proxy setting.
    LModalAnswerer answerer;
    answerer.panelPaths = {home + "/options.txt"};
    EXPECT_TRUE(SettingsExportDlg(nil));
    EXPECT_EQ("FtpLowerCase:1\r\nFtpNoSpaces:1\r\nFtpRetry:0\r\n", ReadFile(home + "/options.txt"));
}

// "None" greys the proxy fields but keeps them: OK stores kind 0 with the old host, user and
// password, and the next run shows them again.
TEST_F(SetDlgTest, NoneKeepsTheProxyFieldsForALaterKind)
{
    ASSERT_TRUE(LNetSetFtpProxySettings("proxy.example.com", "gatekeeper", "pr0xy-secret", kLFtpProxyLogOnUserAtHost));
    Put({{"Settings/FtpRetry", "1"}});
    std::string userShown;
    bool retryTicked = false, fourSelected = false, allEnabled = false, noneGreys = false;
    UiScript script;
    script.WaitKey([] { return Sheet() ? Sheet()->cocoaWindow : nil; });
    script.Add([&] {
        LPropertyPage* p = Page(1);
        if (Sheet()->CurrentPage() != p) return false;
        retryTicked = Page(0)->GetCheck(kIdGeneralFtpRetry);
        fourSelected = p->GetRadioCheck(kIdProxyLogOnUserAtSite) && !p->GetRadioCheck(kIdProxyNone);
        allEnabled = Enabled(p, kIdProxyHost) && Enabled(p, kIdProxyUser) && Enabled(p, kIdProxyPassword);
        userShown = Text(p, kIdProxyUser);
        return true;
    });
    script.Click(Control(1, kIdProxyNone));
    script.Add([] { return !Enabled(Page(1), kIdProxyHost); });
    script.Add([&] {
        LPropertyPage* p = Page(1);
        noneGreys = !Enabled(p, kIdProxyUser) && !Enabled(p, kIdProxyPassword) && !Enabled(p, kIdProxyHostLabel);
        return true;
    });
    script.Click(SheetButton(kCmdOk));
    script.Start(40000);
    EXPECT_TRUE(SetDlg(nil, 1)) << script.failure;
    EXPECT_TRUE(Finished(script)) << script.failure << " at step " << script.at;
    EXPECT_TRUE(retryTicked);
    EXPECT_TRUE(fourSelected);
    EXPECT_TRUE(allEnabled);
    EXPECT_EQ("gatekeeper", userShown);
    EXPECT_TRUE(noneGreys);
    char host[260], user[260], password[260];
    LFtpProxyType kind = -1;
    LNetGetFtpProxySettings(host, user, password, kind);
    EXPECT_EQ(kLFtpProxyNone, kind);
    EXPECT_STREQ("proxy.example.com", host);
    EXPECT_STREQ("gatekeeper", user);
    EXPECT_STREQ("pr0xy-secret", password);
    EXPECT_EQ("1", Setting("FtpRetry")) << "General was not changed";

    // Opened again on "None": the fields are there (greyed), and OK keeps them.
    std::string hostShown;
    UiScript again;
    again.WaitKey([] { return Sheet() ? Sheet()->cocoaWindow : nil; });
    again.Add([&] {
        LPropertyPage* p = Page(1);
        if (Sheet()->CurrentPage() != p) return false;
        hostShown = Text(p, kIdProxyHost);
        return true;
    });
    again.Click(SheetButton(kCmdOk));
    again.Start(40000);
    EXPECT_TRUE(SetDlg(nil, 1)) << again.failure;
    EXPECT_TRUE(Finished(again)) << again.failure;
    EXPECT_EQ("proxy.example.com", hostShown);
    LNetGetFtpProxySettings(host, user, password, kind);
    EXPECT_STREQ("proxy.example.com", host);
    EXPECT_STREQ("pr0xy-secret", password);
}

// Cancel after changes on both pages leaves the store exactly as it was.
TEST_F(SetDlgTest, CancelStoresNothing)
{
    ASSERT_TRUE(LNetSetFtpProxySettings("proxy.example.com", "gatekeeper", "pr0xy-secret", kLFtpProxySite));
    Put({{"Settings/FtpNoSpaces", "1"}});
    Keys before = All();
    UiScript script;
    script.WaitKey([] { return Sheet() ? Sheet()->cocoaWindow : nil; });
    script.Click(Control(0, kIdGeneralFtpRetry));
    script.Click(Control(0, kIdGeneralFtpNoSpaces));
    script.Add([] { return !Page(0)->GetCheck(kIdGeneralFtpNoSpaces); });
    ClickTab(script, 1);
    script.Click(Control(1, kIdProxyHost));
    script.Type("other");
    script.Click(Control(1, kIdProxyUserAtSite));
    script.Add([] { return Page(1)->GetRadioCheck(kIdProxyUserAtSite); });
    script.Click(SheetButton(kCmdCancel));
    script.Start(40000);
    EXPECT_FALSE(SetDlg(nil, 0)) << script.failure;
    EXPECT_TRUE(Finished(script)) << script.failure << " at step " << script.at;
    EXPECT_EQ(before, All());
}

// OK without opening "FTP Proxy" stores the General options only.
TEST_F(SetDlgTest, OkStoresOnlyTheOpenedPages)
{
    UiScript script;
    script.WaitKey([] { return Sheet() ? Sheet()->cocoaWindow : nil; });
    script.Click(Control(0, kIdGeneralFtpRetry));
    script.Add([] { return Page(0)->GetCheck(kIdGeneralFtpRetry); });
    script.Click(SheetButton(kCmdOk));
    script.Start(40000);
    EXPECT_TRUE(SetDlg(nil, 0)) << script.failure;
    EXPECT_TRUE(Finished(script)) << script.failure;
    Keys keys = All();
    EXPECT_EQ((Keys{{"Settings/FtpLowerCase", "0"}, {"Settings/FtpNoSpaces", "0"}, {"Settings/FtpRetry", "1"}}), keys);
}

// Help opens the page of the page shown (through a recording xdg-open: no browser starts).
TEST_F(SetDlgTest, HelpOpensTheShownPagesTopic)
{
    std::string bin = home + "/bin";
    mkdir(bin.c_str(), 0700);
    RecordingFake opener(bin, "xdg-open");
    std::string path = bin + ":" + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin");
    ScopedEnv pathEnv("PATH", path.c_str());
    UiScript script;
    script.WaitKey([] { return Sheet() ? Sheet()->cocoaWindow : nil; });
    script.Click(SheetButton(kCmdHelp));
    script.Add([&] { return opener.Calls().size() == 1; });
    ClickTab(script, 1);
    script.Click(SheetButton(kCmdHelp));
    script.Add([&] { return opener.Calls().size() == 2; });
    script.Click(SheetButton(kCmdCancel));
    script.Start(40000);
    EXPECT_FALSE(SetDlg(nil, 0)) << script.failure;
    EXPECT_TRUE(Finished(script)) << script.failure;
    std::vector<RecordingFake::Call> calls = opener.Calls();
    ASSERT_EQ(2u, calls.size());
    ASSERT_EQ(2u, calls[0].argv.size());
    ASSERT_EQ(2u, calls[1].argv.size());
    EXPECT_NE(std::string::npos, calls[0].argv[1].find("general")) << calls[0].argv[1];
    EXPECT_NE(std::string::npos, calls[1].argv[1].find("proxy")) << calls[1].argv[1];
}

// Nothing caches the options: the log-on and the upload names right after OK use what the
// sheet stored.
TEST_F(SetDlgTest, TheNextLogOnAndUploadUseTheOptionsJustStored)
{
    FtpScriptPeer proxy({Answer("OPEN *", "220 Connected to the server\r\n"), Answer("USER *", "331 Password\r\n"),
                         Answer("PASS *", "230 In\r\n"), Answer("PWD", "257 \"/\"\r\n"), Answer("*", "200 OK\r\n")});
    std::string where = proxy.Address();
    char name[260];
    EXPECT_STREQ("My File.TXT", FtpCleanPath(name, "My File.TXT"));
    UiScript script;
    script.WaitKey([] { return Sheet() ? Sheet()->cocoaWindow : nil; });
    script.Click(Control(0, kIdGeneralFtpNoSpaces));
    script.Click(Control(0, kIdGeneralFtpLowerCase));
    script.Add([] { return Page(0)->GetCheck(kIdGeneralFtpLowerCase); });
    ClickTab(script, 1);
    script.Click(Control(1, kIdProxyOpen));
    script.Add([] { return Enabled(Page(1), kIdProxyHost); });
    script.Click(Control(1, kIdProxyHost));
    script.Type(where);
    script.Click(SheetButton(kCmdOk));
    script.Start(40000);
    EXPECT_TRUE(SetDlg(nil, 0)) << script.failure;
    EXPECT_TRUE(Finished(script)) << script.failure;

    EXPECT_STREQ("my_file.txt", FtpCleanPath(name, "My File.TXT"));
    LFileTransferProtocol protocol;
    LProcessInterfaceVoid never;
    EXPECT_EQ(0, ProcessFtpLogOnServer(never, protocol, "ftp.example.com", "someone", "secret", false, false));
    std::vector<std::string> commands = proxy.Commands();
    ASSERT_GE(commands.size(), 3u);
    EXPECT_EQ("OPEN ftp.example.com", commands[0]);
    EXPECT_EQ("USER someone", commands[1]);
    EXPECT_EQ("PASS secret", commands[2]);
    protocol.CloseConnection();
}

}  // namespace
