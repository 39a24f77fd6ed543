// Under Xvfb, driven with xdotool as a user: the install wizard's language page (no close button,
// Escape asks "Exit Setup" whose default keeps it open, the translated edition fetched from the
// local HTTPS site, a foreign signature starting nothing) and its related-programs page (Escape
// does not skip it, Select all, Skip All, Back), the Help menu's offer with its progress page
// installing from the local site, Cancel in the middle of a download, failures with Try Again and
// the website opened once, and the reminder dialog's three buttons.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "LPlatformElevate.h"
#include "LPlatformMainQueue.h"
#include "LPlatformUserFolders.h"
#include "foundation/LFile.h"
#include "foundation/LSettings.h"
#include "gui/LCommandCodes.h"
#include "gui/LModalAnswerer.h"
#include "gui/LWizard.h"
#include "gui/support/GuiModalScript.h"
#include "gui/support/GuiTestWindow.h"
#include "services/LInstallLanguage.h"
#include "services/LInstallWizard.h"
#include "services/LInstallWizardLanguagePage.h"
#include "services/LRelatedInstall.h"
#include "services/LRelatedPrograms.h"
#include "services/LRelatedProgramsRetry.h"
#include "services/LTarvoEndpoints.h"
#include "services/ServicesTestSupport.h"
#include "services/support/RecordingOpener.h"
#include "services/support/SignedImageFixtures.h"
#include "support/GuiEventPump.h"
#include "support/ScopedEnv.h"
#include "support/TestCertificates.h"

namespace {

unsigned FakeUid() { return 501; }
int FakeGroups(const char** names, int max)
{
    if (max > 0) names[0] = "users";
    return max > 0 ? 1 : 0;
}
const LAdministratorSource kNotAdministrator = {&FakeUid, &FakeGroups};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The window object of the window running modally now.
LWindow* ModalWindowObject()
{
    NSWindow* w = [NSApp modalWindow];
    return w ? LMacWindow::GetWindowFromView([w contentView]) : nullptr;
}
LWizard* ModalWizard() { return dynamic_cast<LWizard*>(ModalWindowObject()); }

NSView* Control(LWindow* w, int id) { return w ? w->GetControlHandle(id) : (NSView*)nullptr; }
bool Shown(LWindow* w, int id)
{
    NSView* v = Control(w, id);
    return v && ![v isHidden];
}
bool Enabled(LWindow* w, int id)
{
    NSControl* c = (NSControl*)Control(w, id);
    return c && [c isEnabled];
}
std::string ButtonText(LWindow* w, int id)
{
    NSButton* b = (NSButton*)Control(w, id);
    return b ? [[b title] UTF8String] : "";
}

// One xdotool action at a time, started by a step and awaited by the next.
struct Actor {
    pid_t pid = -1;
    bool ended = false;
    int status = -1;
    bool Start(pid_t p)
    {
        pid = p;
        ended = false;
        return pid > 0;
    }
    bool Click(NSView* view)
    {
        if (!view || [view isHidden]) return false;
        NSPoint p = GuiScreenCentre(view);
        return Start(GuiStartClick((int)p.x, (int)p.y));
    }
    bool Key(const char* key) { return Start(GuiStartKey(key)); }
    bool Done()
    {
        if (!ended && pid > 0) ended = GuiPollProcess(pid, status);
        return ended && status == 0;
    }
};

// True once the wizard shows page index, visible, for 300 ms.
std::function<bool()> OnPage(int index)
{
    auto since = std::make_shared<uint64_t>(0);
    return [index, since] {
        LWizard* w = ModalWizard();
        if (!w || w->CurrentIndex() != index || ![w->cocoaWindow isVisible]) {
            *since = 0;
            return false;
        }
        if (*since == 0) *since = LPlatformMonotonicMilliseconds();
        return LPlatformMonotonicMilliseconds() - *since > 300;
    };
}

// True once the modal window holds the X keyboard focus; activates it once after 2 s.
std::function<bool()> Focused()
{
    auto since = std::make_shared<uint64_t>(0);
    return [since] {
        NSWindow* w = [NSApp modalWindow];
        if (!w) return false;
        if ([w isKeyWindow] && GuiXInputFocus() == (unsigned long)(uintptr_t)[w windowRef]) return true;
        if (*since == 0) *since = LPlatformMonotonicMilliseconds();
        if (*since && LPlatformMonotonicMilliseconds() - *since > 2000) {
            *since = 1;  // once
            pid_t pid = GuiStartActivateWindow(w);
            if (pid > 0) GuiWaitProcess(pid, 5000);
        }
        return false;
    };
}

// Waits ms after the step first ran.
std::function<bool()> After(unsigned ms)
{
    auto since = std::make_shared<uint64_t>(0);
    return [since, ms] {
        if (*since == 0) *since = LPlatformMonotonicMilliseconds();
        return LPlatformMonotonicMilliseconds() - *since >= ms;
    };
}

class InstallWizardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }

    ServicesTestHome home;
    ScopedEnv config{"XDG_CONFIG_HOME", nullptr}, data{"XDG_DATA_HOME", nullptr};
    ScopedEnv all{"LC_ALL", nullptr}, messages{"LC_MESSAGES", nullptr}, lang{"LANG", "en_US.UTF-8"};
    ScopedEnv endpoints{"RAVELIN_FTP_ENDPOINTS", nullptr}, elevatorLogEnv{"RAVELIN_TEST_ELEVATOR_LOG", nullptr};
    ScopedEnv certFile{"SSL_CERT_FILE", nullptr}, certDir{"SSL_CERT_DIR", "/nonexistent"};
    SignedDownloadSite signedSite;
    TestSigningKey &ours = signedSite.ours, &foreign = signedSite.foreign;
    HttpTestServer& server = signedSite.server;
    std::string& site = signedSite.site;
    std::string applications;
    RecordingOpener opener;
    NSAutoreleasePool* pool = nil;

    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        config.Set((home.path + "/config").c_str());
        data.Set((home.path + "/data").c_str());
        const TestCertificates* certs = TestCertificates::Get();
        ASSERT_NE(nullptr, certs);
        certFile.Set(certs->ca.c_str());
        std::string error;
        ASSERT_TRUE(signedSite.Start(home.path, &error)) << error;
        for (const char* folder : {"/components", "/components/de"})
            ASSERT_EQ(0, mkdir((site + folder).c_str(), 0755));
        applications = home.path + "/opt";
        ASSERT_EQ(0, mkdir(applications.c_str(), 0755));
        LPlatformSetMachineApplicationsDirectory(applications.c_str());
        elevatorLogEnv.Set((home.path + "/elevator.log").c_str());
        LPlatformElevatorSetPath(RAVELIN_SOURCE_DIR "/tests/services/support/running-elevator");
        LIsUserAdministratorSetSource(&kNotAdministrator);
        PointHosts(server.Https(""));
        LRelatedInstallProgressPage::uBitmapProgToInstall = 0;
    }
    void TearDown() override
    {
        LIsUserAdministratorSetSource(nullptr);
        LPlatformElevatorSetPath(nullptr);
        LPlatformSetMachineApplicationsDirectory(nullptr);
        endpoints.Set(nullptr);
        LTarvoEndpointsReload();
        LRelatedInstallProgressPage::uBitmapProgToInstall = 0;
        GuiPumpEvents(30);
        [pool drain];
    }
    // Every maker host at base (the downloads too unless given).
    void PointHosts(const std::string& base, const std::string& downloads = "")
    {
        std::string file = home.path + "/endpoints";
        const std::string& d = downloads.empty() ? base : downloads;
        std::ofstream(file) << "web-main = " << base << "\nweb-second = " << base << "\ndownload-1 = " << d
                            << "\ndownload-2 = " << d << "\n";
        endpoints.Set(file.c_str());
        LTarvoEndpointsReload();
    }
    // A related program (application key) published as the download hosts serve it.
    void PublishRelated(const std::string& key, const std::string& zipKey, const TestSigningKey& signer)
    {
        std::string build = home.path + "/build";
        LFile::DeleteFolderTree(build.c_str());
        std::string bundle = build + "/" + key + ".app";
        std::string identifier = "com.tarvosoftware." + zipKey;
        ASSERT_TRUE(MakeRecordingBundle(bundle, key, identifier, signer));
        ASSERT_TRUE(MakeFolderImage(build + "/image.dmg", bundle, key + ".app"));
        ASSERT_TRUE(MakeZipOfFiles(site + "/components/" + zipKey + "maci.zip", {{key + "_i.dmg", build + "/image.dmg"}}));
    }
    // The German edition on the second web host only (the first answers 404).
    void PublishGerman(const TestSigningKey& signer)
    {
        std::string bundle = home.path + "/german/RavelinFTP.app";
        LFile::DeleteFolderTree((home.path + "/german").c_str());
        ASSERT_TRUE(MakeRecordingBundle(bundle, "RavelinFTP", "com.tarvosoftware.ravelinftp", signer));
        ASSERT_TRUE(MakeFolderImage(home.path + "/german/image.dmg", bundle, "RavelinFTP.app"));
        ASSERT_TRUE(MakeZipOfFiles(site + "/components/de/ravelinftpmac_dei.zip",
                                   {{"RavelinFTP_i.dmg", home.path + "/german/image.dmg"}}));
    }
    void InstallFake(const char* key)
    {
        ASSERT_TRUE(MakeRecordingBundle(applications + "/" + key + ".app", key, "com.tarvosoftware.fake", ours));
    }
    std::vector<std::string> Installed() { return ServicesFolderNames(applications); }
    std::vector<std::string> Caches() { return ServicesFolderNames(home.path + "/cache"); }
};

TEST_F(InstallWizardTest, TheLanguagePageThenTheRelatedProgramsPage)
{
    lang.Set("de_DE.UTF-8");
    LModalAnswerer answerer;
    answerer.answers = {1};  // "Exit Setup": the default, Continue Install
    GuiModalScript script;
    Actor act;
    bool noCloseBox = false, navigationHidden = false, askedOnce = false, stayed = false, notSkipped = false;
    bool closeIgnored = false;
    bool skipAllShown = false, nextGreyed = false, allChecked = false, nextEnabled = false;
    std::string question;
    int rows = 0;
    script.Add("language page", OnPage(0));
    script.Add("its buttons", [&] {
        LWizard* w = ModalWizard();
        noCloseBox = !([w->cocoaWindow styleMask] & NSClosableWindowMask);
        navigationHidden = !Shown(w, kCmdCancel) && !Shown(w, kCmdOk) && !Shown(w, kCmdWizardBack);
        char text[260];
        w->CurrentPage()->GetStaticText(LInstallWizardLanguagePage::kQuestion, text);
        question = text;
        TakeScreenshot("install-language-page");
        return true;
    });
    script.Add("focus", Focused());
    script.Add("Escape", [&] { return act.Key("Escape"); });
    script.Add("the alert was answered", [&] { return act.Done() && answerer.log.size() == 1; });
    auto stillFirst = OnPage(0);
    script.Add("the wizard stays", [&] {
        askedOnce = true;
        return stayed = stillFirst();
    });
    // The window manager still draws a close button (it keeps one on every frame); the window,
    // not closable, ignores its close request.
    script.Add("focus for the close request", Focused());
    script.Add("close request", [&] { return act.Key("alt+F4"); });
    auto afterClose = OnPage(0);
    script.Add("still open", [&, wait = After(800)] {
        return act.Done() && wait() && (closeIgnored = afterClose() && answerer.log.size() == 1);
    });
    script.Add("Continue installing English", [&] {
        return act.Click(Control(ModalWizard()->CurrentPage(), LInstallWizardLanguagePage::kContinueInstall));
    });
    script.Add("related page", [&, on = OnPage(1)] { return act.Done() && on(); });
    script.Add("its controls", [&] {
        LWizard* w = ModalWizard();
        LWizardPage* page = w->CurrentPage();
        skipAllShown = ButtonText(w, kCmdCancel) == "Skip All";
        nextGreyed = Shown(w, kCmdOk) && !Enabled(w, kCmdOk) && !Shown(w, kCmdWizardFinish);
        for (int c = 0; c < 4; c++)
            rows += Control(page, LRelatedProgramsPage::kCheck + c) != nil;
        TakeScreenshot("install-related-page");
        return true;
    });
    script.Add("focus again", Focused());
    script.Add("Escape on the related page", [&] { return act.Key("Escape"); });
    auto stillSecond = OnPage(1);
    script.Add("not skipped", [&, wait = After(500)] {
        return act.Done() && wait() && (notSkipped = stillSecond() && answerer.log.size() == 1);
    });
    script.Add("Back", [&] { return act.Click(Control(ModalWizard(), kCmdWizardBack)); });
    script.Add("language page again", [&, on = OnPage(0)] { return act.Done() && on(); });
    script.Add("Continue again", [&] {
        return act.Click(Control(ModalWizard()->CurrentPage(), LInstallWizardLanguagePage::kContinueInstall));
    });
    script.Add("related page again", [&, on = OnPage(1)] { return act.Done() && on(); });
    script.Add("Select all", [&] { return act.Click(Control(ModalWizard()->CurrentPage(), LRelatedProgramsPage::kSelectAll)); });
    script.Add("all chosen", [&] {
        if (!act.Done()) return false;
        LWizard* w = ModalWizard();
        LWizardPage* page = w->CurrentPage();
        allChecked = true;
        for (int c = 0; c < rows; c++)
            allChecked = allChecked && page->GetCheck(LRelatedProgramsPage::kCheck + c);
        nextEnabled = Enabled(w, kCmdOk);
        return true;
    });
    script.Add("Next", [&] { return act.Click(Control(ModalWizard(), kCmdOk)); });
    script.Start(60000);
    LInstallWizardOutcome outcome = LInstallWizardRun();
    EXPECT_EQ("", script.Failed());
    EXPECT_EQ(2, outcome.pages);
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_FALSE(outcome.translationStarted);
    EXPECT_TRUE(noCloseBox);
    EXPECT_TRUE(navigationHidden);
    EXPECT_EQ(LInstallWizardLanguageStringsGet("de")->question, question);
    EXPECT_TRUE(askedOnce && stayed);
    EXPECT_TRUE(closeIgnored);
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("Exit Setup", answerer.log[0].caption);
    EXPECT_EQ("This will cancel your Ravelin FTP installation.", answerer.log[0].text);
    EXPECT_EQ((std::vector<std::string>{"Continue Install", "Don't Install"}), answerer.log[0].buttons);
    EXPECT_TRUE(skipAllShown);
    EXPECT_TRUE(nextGreyed);
    EXPECT_EQ(3, rows) << "row 2 needs an administrator";
    EXPECT_TRUE(notSkipped);
    EXPECT_TRUE(allChecked);
    EXPECT_TRUE(nextEnabled);
    EXPECT_EQ(0xBu, LRelatedInstallProgressPage::uBitmapProgToInstall);
    EXPECT_EQ(-1, LRelatedRunsGet());
}

TEST_F(InstallWizardTest, DontInstallCancelsTheWizard)
{
    lang.Set("fr_FR.UTF-8");
    LModalAnswerer answerer;
    answerer.answers = {2};  // "Don't Install"
    GuiModalScript script;
    Actor act;
    script.Add("language page", OnPage(0));
    script.Add("focus", Focused());
    script.Add("Escape", [&] { return act.Key("Escape"); });
    script.Start();
    LInstallWizardOutcome outcome = LInstallWizardRun();
    EXPECT_EQ("", script.Failed());
    EXPECT_EQ(2, outcome.pages);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_FALSE(outcome.translationStarted);
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("Exit Setup", answerer.log[0].caption);
    EXPECT_EQ(0u, LRelatedInstallProgressPage::uBitmapProgToInstall);
}

TEST_F(InstallWizardTest, SkipAllAndSkip)
{
    // English: the related page alone; three rows, then one.
    for (int rowsOffered : {3, 1}) {
        SCOPED_TRACE(rowsOffered);
        if (rowsOffered == 1) {
            InstallFake("RavelinSync");
            InstallFake("TarvoClipKeeper");
        }
        LRelatedRunsSet(2);
        GuiModalScript script;
        Actor act;
        std::string cancelText;
        bool selectAllShown = true;
        script.Add("related page", OnPage(0));
        script.Add("Skip", [&] {
            LWizard* w = ModalWizard();
            cancelText = ButtonText(w, kCmdCancel);
            selectAllShown = Shown(w->CurrentPage(), LRelatedProgramsPage::kSelectAll);
            return act.Click(Control(w, kCmdCancel));
        });
        script.Start();
        LInstallWizardOutcome outcome = LInstallWizardRun();
        EXPECT_EQ("", script.Failed());
        EXPECT_EQ(1, outcome.pages);
        EXPECT_FALSE(outcome.cancelled) << "skipping finishes the wizard";
        EXPECT_EQ(rowsOffered == 1 ? "Skip" : "Skip All", cancelText);
        EXPECT_EQ(rowsOffered != 1, selectAllShown);
        EXPECT_EQ(0u, LRelatedInstallProgressPage::uBitmapProgToInstall);
        EXPECT_EQ(0, LRelatedRunsGet());
    }
    // Nothing to offer: no wizard.
    InstallFake("TarvoArchiver");
    LInstallWizardOutcome none = LInstallWizardRun();
    EXPECT_EQ(0, none.pages);
}

TEST_F(InstallWizardTest, TheTranslatedEditionIsFetchedAndStarted)
{
    lang.Set("de_DE.UTF-8");
    for (const char* key : {"RavelinSync", "TarvoArchiver", "TarvoClipKeeper"})
        InstallFake(key);
    LModalAnswerer answerer;
    GuiModalScript script;
    Actor act;
    bool stayedAfterRefusal = false;
    auto clickInstall = [&] {
        return act.Click(Control(ModalWizard()->CurrentPage(), LInstallWizardLanguagePage::kInstallTranslation));
    };
    script.Add("language page", OnPage(0));
    script.Add("install the German edition", clickInstall);
    auto back = OnPage(0);
    script.Add("refused: the page stays", [&, wait = After(500)] {
        return act.Done() && wait() && (stayedAfterRefusal = back());
    });
    script.Add("publish ours", [&] {
        PublishGerman(ours);
        return true;
    });
    script.Add("install again", clickInstall);
    script.Start(60000);
    PublishGerman(foreign);
    LInstallWizardOutcome outcome = LInstallWizardRun();
    EXPECT_EQ("", script.Failed());
    EXPECT_TRUE(stayedAfterRefusal);
    EXPECT_EQ(1, outcome.pages);
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_TRUE(outcome.translationStarted);
    std::string launched;
    for (int i = 0; i < 200 && (launched = ReadAll(home.path + "/launched")).empty(); i++)
        usleep(50000);
    EXPECT_EQ("ran \n", launched) << "the German program started once, after our signature";
}

TEST_F(InstallWizardTest, TheHelpMenuOfferInstallsTheChosenProgram)
{
    PublishRelated("RavelinSync", "ravelinsync", ours);
    GuiModalScript script;
    Actor act;
    std::string cancelText;
    script.Add("offer page", OnPage(0));
    script.Add("choose Ravelin Sync", [&] {
        cancelText = ButtonText(ModalWizard(), kCmdCancel);
        TakeScreenshot("related-help-menu-offer");
        return act.Click(Control(ModalWizard()->CurrentPage(), LRelatedProgramsPage::kCheck));
    });
    script.Add("Next", [&] { return act.Done() && act.Click(Control(ModalWizard(), kCmdOk)); });
    script.Start(60000);
    LRelatedOpenInstallRelatedProgramsDialog(nil);
    EXPECT_EQ("", script.Failed());
    EXPECT_EQ(nil, [NSApp modalWindow]);
    EXPECT_EQ("Cancel", cancelText) << "outside the install wizard Cancel cancels";
    EXPECT_EQ(std::vector<std::string>{"RavelinSync.app"}, Installed());
    EXPECT_EQ(1u, LRelatedInstallProgressPage::uBitmapProgToInstall);
    EXPECT_EQ(-1, LRelatedRunsGet());
    EXPECT_NE(std::string::npos,
              ReadAll(home.path + "/config/ravelin-ftp/com.tarvosoftware.ravelinsync.plist").find(">rp<"));
    EXPECT_TRUE(Caches().empty());
}

TEST_F(InstallWizardTest, CancelDuringTheDownloadLeavesNothing)
{
    // The download hosts send a head and a little of the body, then stall.
    PointHosts(server.Https(""), server.Https("/stall/10000000/1000"));
    GuiModalScript script;
    Actor act;
    script.Add("offer page", OnPage(0));
    script.Add("choose Tarvo Archiver", [&] {
        return act.Click(Control(ModalWizard()->CurrentPage(), LRelatedProgramsPage::kCheck + 1));
    });
    script.Add("Next", [&] { return act.Done() && act.Click(Control(ModalWizard(), kCmdOk)); });
    bool buttonsGreyed = false;
    script.Add("downloading", [&, on = OnPage(1), wait = After(1500)] { return act.Done() && on() && wait(); });
    script.Add("Cancel", [&] {
        LWizard* w = ModalWizard();
        buttonsGreyed = !Enabled(w, kCmdWizardBack) && !Enabled(w, kCmdWizardFinish) && Enabled(w, kCmdCancel);
        TakeScreenshot("related-progress-page");
        return act.Click(Control(w, kCmdCancel));
    });
    script.Start(60000);
    uint64_t start = LPlatformMonotonicMilliseconds();
    LRelatedOpenInstallRelatedProgramsDialog(nil);
    EXPECT_EQ("", script.Failed());
    EXPECT_LT(LPlatformMonotonicMilliseconds() - start, 25000u) << "the stall did not hold the wizard";
    EXPECT_TRUE(buttonsGreyed) << "only Cancel works while the page installs";
    EXPECT_TRUE(Installed().empty());
    EXPECT_TRUE(Caches().empty()) << "no partial download left";
}

TEST_F(InstallWizardTest, FailuresAskTryAgainOnceAndOpenTheWebsiteOnce)
{
    // Ravelin Sync is signed by another developer; Tarvo Archiver is not on the server at all.
    PublishRelated("RavelinSync", "ravelinsync", foreign);
    LModalAnswerer answerer;  // button 1 throughout: OK, Try Again, Open Website
    LRelatedInstallProgressPage::uBitmapProgToInstall = 0x3;
    LRelatedRunInstallWizard(nil);
    EXPECT_EQ(nil, [NSApp modalWindow]);
    // The downloads report their errors; the retry question comes once (the answer holds for the
    // second row), the website once.
    // Each attempt at Ravelin Sync is refused on both download hosts with the signature's text.
    std::vector<LModalAnswerer::Question> failures;
    std::map<std::string, int> errors;
    for (const LModalAnswerer::Question& q : answerer.log) {
        if (q.caption == "Component Download Failure")
            failures.push_back(q);
        else
            errors[q.text]++;
    }
    EXPECT_EQ(4, errors["RavelinSync was not installed: its download is not signed by Tarvo Software."]);
    EXPECT_EQ(4, errors["Download failed, please check your internet connection and try again"]);
    EXPECT_EQ(2u, errors.size());
    ASSERT_EQ(2u, failures.size());
    EXPECT_EQ((std::vector<std::string>{"Try Again", "Skip"}), failures[0].buttons);
    EXPECT_NE(std::string::npos, failures[0].text.find("component \"Ravelin Sync\" failed."));
    EXPECT_EQ(std::string::npos, failures[0].text.find("website"));
    EXPECT_EQ(std::vector<std::string>{"Open Website"}, failures[1].buttons);
    EXPECT_NE(std::string::npos, failures[1].text.find("component \"Ravelin Sync\" failed."));
    EXPECT_NE(std::string::npos, failures[1].text.find("The website will now be opened"));
    char page[1200];
    LRelatedProgramWebPage(LRelatedProgramsPage::Progs[0], page);
    EXPECT_EQ(std::vector<std::string>{page}, opener.WaitForUrls(1));
    GuiPumpEvents(300);
    EXPECT_EQ(1u, opener.Urls().size());
    EXPECT_TRUE(Installed().empty()) << "a foreign signature installs nothing";
    EXPECT_TRUE(Caches().empty());
}

TEST_F(InstallWizardTest, TheReminderDialog)
{
    LUserSettingSetString("Software", "SVar", "CFRc");
    PublishRelated("TarvoDiskMeter", "tarvodiskmeter", ours);
    struct Case {
        const char* name;
        int button;  // what the user clicks
        int runsAfter;
    } cases[] = {{"Ask Me Later", LRelatedProgramsRetry::kAskLater, 0},
                 {"No Thanks", LRelatedProgramsRetry::kNoThanks, -1},
                 {"OK", kCmdOk, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LRelatedRunsSet(3);
        GuiModalScript script;
        Actor act;
        bool okGreyed = false, othersOn = false, okAfterCheck = false, othersOffAfterCheck = false;
        int rows = 0;
        script.Add("reminder", [&, wait = After(300)] {
            LWindow* d = ModalWindowObject();
            return d && [d->cocoaWindow isVisible] && dynamic_cast<LRelatedProgramsRetry*>(d) && wait();
        });
        script.Add("its buttons", [&] {
            LWindow* d = ModalWindowObject();
            okGreyed = !Enabled(d, kCmdOk);
            othersOn = Enabled(d, LRelatedProgramsRetry::kAskLater) && Enabled(d, LRelatedProgramsRetry::kNoThanks);
            for (int i = 0; i < 4; i++)
                rows += Control(d, LRelatedProgramsPage::kCheck + i) != nil;
            if (c.button == kCmdOk) {
                TakeScreenshot("related-reminder");
                return act.Click(Control(d, LRelatedProgramsPage::kCheck + 2));  // Tarvo Disk Meter
            }
            return act.Click(Control(d, c.button));
        });
        if (c.button == kCmdOk) {
            script.Add("checked", [&] {
                if (!act.Done()) return false;
                LWindow* d = ModalWindowObject();
                okAfterCheck = Enabled(d, kCmdOk);
                othersOffAfterCheck = !Enabled(d, LRelatedProgramsRetry::kAskLater) &&
                                      !Enabled(d, LRelatedProgramsRetry::kNoThanks);
                return act.Click(Control(d, kCmdOk));
            });
        }
        script.Start(60000);
        LRelatedProgramsCheckAtClose();
        EXPECT_EQ("", script.Failed());
        EXPECT_EQ(nil, [NSApp modalWindow]);
        EXPECT_TRUE(okGreyed);
        EXPECT_TRUE(othersOn);
        EXPECT_EQ(4, rows) << "the reminder does not ask for an administrator";
        EXPECT_EQ(c.runsAfter, LRelatedRunsGet());
        if (c.button == kCmdOk) {
            EXPECT_TRUE(okAfterCheck);
            EXPECT_TRUE(othersOffAfterCheck);
            EXPECT_EQ(4u, LRelatedInstallProgressPage::uBitmapProgToInstall);
            EXPECT_EQ(std::vector<std::string>{"TarvoDiskMeter.app"}, Installed());
        }
    }
    // Below the fourth close nothing shows; the count goes on.
    LRelatedRunsSet(1);
    LRelatedProgramsCheckAtClose();
    EXPECT_EQ(2, LRelatedRunsGet());
}

}  // namespace
