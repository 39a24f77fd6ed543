// Under Xvfb: the quick-connect dialog filled in by typing and clicking as a user does, with its
// refusals shown as bubble tips while it stays open, and what OK makes of the fields.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <string>

#include "DlgGendlgQUICKCONNECT.h"
#include "LQuickConnectDlg.h"
#import "cocoa/LCocoaTextInputImpl.h"
#import "cocoa/LCocoaTooltipImpl.h"
#include "app/support/AppStoreTest.h"
#include "support/GuiEventPump.h"
#include "support/RemotePaneTest.h"
#include "support/ScopedEnv.h"

namespace {

std::string Utf8(NSString* text) { return text ? [text UTF8String] : "(none)"; }

class QuickConnectDialogTest : public AppStoreTest {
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
    static std::function<NSView*()> Control(LQuickConnectDlg& d, int id)
    {
        return [&d, id]() -> NSView* {
            if (!d.IsWindowValid()) return nullptr;
            return d.GetControlHandle(id);
        };
    }
    static std::string Text(LQuickConnectDlg& d, int id)
    {
        char buf[260];
        d.GetText(id, buf);
        return buf;
    }
    NSAutoreleasePool* pool = nil;
};

TEST_F(QuickConnectDialogTest, TypedFieldsBecomeTheServerAndASavedSite)
{
    LQuickConnectDlg d;
    UiScript script;
    bool savePasswordGreyedAtFirst = false, savePasswordEnabledAfterTick = false;
    std::string port, portAfterLetters, caption, okTitle, prompt;
    bool tipOnPassword = false, openAfterRefusal = false;
    script.WaitKey([&] { return d.IsWindowValid() ? d.cocoaWindow : nil; });
    script.Add([&] {
        savePasswordGreyedAtFirst = ![(NSControl*)d.GetControlHandle(kIdQuickSavePassword) isEnabled];
        caption = [[d.cocoaWindow title] UTF8String];
        okTitle = [[(NSButton*)d.GetControlHandle(kCmdOk) title] UTF8String];
        return true;
    });
    script.Click(Control(d, kIdQuickServer));
    script.Type("HOST.Example.com/pub");
    script.Click(Control(d, kIdQuickPort));
    script.Type("1234567");
    script.Add([&] {
        port = Text(d, kIdQuickPort);
        return true;
    });
    script.Xdotool({"key", "--repeat", "5", "--delay", "40", "BackSpace"});
    script.Type("2a1b2c1");
    script.Add([&] {
        portAfterLetters = Text(d, kIdQuickPort);
        return true;
    });
    script.Click(Control(d, kIdQuickUser));
    script.Type("me");
    script.Click(Control(d, kIdQuickSaveConnection));
    script.Add([&] { return [(NSControl*)d.GetControlHandle(kIdQuickSavePassword) isEnabled]; });
    script.Add([&] {
        savePasswordEnabledAfterTick = true;
        return true;
    });
    script.Click(Control(d, kIdQuickSavePassword));
    script.Key("Return");
    script.Add([&] {
        if (!d.bubbleTip.tipView || ![d.bubbleTip.tipView isVisible]) return false;
        tipOnPassword = d.bubbleTip.control == d.GetControlHandle(kIdQuickPassword);
        openAfterRefusal = d.IsWindowValid();
        TakeScreenshot("quick-connect");
        return true;
    });
    script.Click(Control(d, kIdQuickPassword));
    script.Type("secret");
    script.Key("Return");
    script.Start(40000);
    ASSERT_TRUE(d.Open(nil, LQuickConnectDlg::GenData())) << script.failure;
    EXPECT_TRUE(script.Done()) << script.failure;
    EXPECT_EQ("Quick Connect", caption);
    EXPECT_EQ("Connect", okTitle);
    EXPECT_TRUE(savePasswordGreyedAtFirst);
    EXPECT_TRUE(savePasswordEnabledAfterTick);
    EXPECT_EQ("12345", port) << "at most five characters";
    EXPECT_EQ("2121", portAfterLetters) << "digits only";
    EXPECT_TRUE(tipOnPassword) << "Save Password without a password";
    EXPECT_TRUE(openAfterRefusal);

    EXPECT_STREQ("host.example.com:2121", d.server);
    EXPECT_STREQ("me", d.userName);
    EXPECT_STREQ("secret", d.password);
    EXPECT_STREQ("Quick Site 1", d.label);
    EXPECT_TRUE(d.bSaved);
    EXPECT_FALSE(d.bSecure);
    Keys record = Under("FTPAccounts/Quick Site 1/host.example.com:2121/0/");
    EXPECT_EQ("me", record["UserName"]);
    EXPECT_EQ("1", record["RemP"]);
    EXPECT_FALSE(record["__Password"].empty());
}

TEST_F(QuickConnectDialogTest, PromptsTipsAndTheSecureChoicesThenCancelSavesNothing)
{
    LQuickConnectDlg d;
    std::string portPrompt, portTip, secureTip, choices;
    int selected = -1;
    UiScript script;
    script.WaitKey([&] { return d.IsWindowValid() ? d.cocoaWindow : nil; });
    script.Add([&] {
        LCocoaTextInputImpl* port = (LCocoaTextInputImpl*)d.ControlGetRealControlHandle(kIdQuickPort);
        portPrompt = Utf8([port prompt]);
        portTip = Utf8([d.GetControlHandle(kIdQuickPort) toolTip]);
        secureTip = Utf8([d.GetControlHandle(kIdQuickSecure) toolTip]);
        NSPopUpButton* secure = (NSPopUpButton*)d.ControlGetRealControlHandle(kIdQuickSecure);
        // A pull-down's first item is its title, not a choice.
        NSArray* titles = [secure itemTitles];
        for (NSUInteger i = [secure pullsDown] ? 1 : 0; i < [titles count]; i++)
            choices += Utf8([titles objectAtIndex:i]) + "|";
        selected = d.PDLGetCurSel(kIdQuickSecure);
        return true;
    });
    script.Key("Escape");
    script.Start();
    EXPECT_FALSE(d.Open(nil, LQuickConnectDlg::GenData()));
    EXPECT_TRUE(script.Done()) << script.failure;
    EXPECT_EQ("e.g. 21, or 990 Implicit SSL", portPrompt);
    EXPECT_EQ("Enter the Port number given to you by your hosting provider. If Port number not available, keep it as "
              "blank.",
              portTip);
    EXPECT_EQ("Select whether to use a plain FTP connection or a secure FTP connection over SSL/TLS.", secureTip);
    EXPECT_EQ("Use standard FTP|Use explict SSL/TLS FTP|Use implicit SSL/TLS FTP|", choices);
    EXPECT_EQ(0, selected);
    EXPECT_TRUE(All().empty());
}

// Quick connect as the main window runs it: the dialog typed in, then the pane connects with its
// fields; here with explicit TLS as the list's choice.
TEST_F(QuickConnectDialogTest, TheChosenTlsReachesTheConnection)
{
    FtpTestServer server;
    FtpTestServer::Options options;
    options.kind = FtpTestServer::Kind::Vsftpd;
    options.tls = FtpTestServer::Tls::Explicit;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    ScopedEnv ca("SSL_CERT_FILE", server.CaFile().c_str());
    LQuickConnectDlg d;
    UiScript script;
    script.WaitKey([&] { return d.IsWindowValid() ? d.cocoaWindow : nil; });
    script.Click(Control(d, kIdQuickServer));
    script.Type(server.Host());
    script.Click(Control(d, kIdQuickPort));
    script.Type(std::to_string(server.Port()));
    script.Click(Control(d, kIdQuickUser));
    script.Type(server.User());
    script.Click(Control(d, kIdQuickPassword));
    script.Type(server.Password());
    // The choice is set through the window (GNUstep's pop-up menu tracks the mouse in a loop of its
    // own, where the script's steps do not run).
    script.Add([&] {
        d.PDLSetCurSel(kIdQuickSecure, 1);
        return true;
    });
    script.Add([&] { return d.PDLGetCurSel(kIdQuickSecure) == 1; });
    script.Key("Return");
    script.Start(40000);
    ASSERT_TRUE(d.Open(nil, LQuickConnectDlg::GenData())) << script.failure;
    EXPECT_TRUE(d.bSecure);
    EXPECT_FALSE(d.bImplicitSSL);
    EXPECT_STREQ("Quick Connection", d.label);

    PaneWindow window;
    ASSERT_TRUE(window.Make());
    LogRecorder log;
    ASSERT_TRUE(window.pane.CmConnect(d.server, d.userName, d.password, "", d.bSecure, d.bImplicitSSL, true));
    EXPECT_TRUE(log.Has("Command: AUTH TLS"));
    EXPECT_TRUE(log.Has("Command: PROT P"));
    EXPECT_GE(window.Find("hello.txt"), 0);
    window.pane.CmDisconnect();
    window.pane.ExitList();
    window.LVDestroy(kRemoteList);
    window.DestroyCommon();
}

}  // namespace
