// The program-suite dialog under Xvfb, driven as a user would with xdotool: its tabs and the own
// program listed only without a parent window, the products area hovered (pointing hand, tips),
// a button pressed and released outside (nothing launched), a title clicked (the program's page
// through a recording xdg-open), a missing program whose install fails (the alert, nothing
// launched), the featured tasks, the search, and the usage counts. Screenshots of the dialog and
// both areas. Headless tables: the button colours and the hit rectangles.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#import "cocoa/LCocoaPaintControlImpl.h"
#include "foundation/LSettings.h"
#include "foundation/LSettingsList.h"
#include "services/LHelpPages.h"
#include "services/LSiblingApplications.h"
#include "services/LTarvoEndpoints.h"
#include "gui/LCommandCodes.h"
#include "gui/LMacWindow.h"
#include "gui/LModalAnswerer.h"
#include "gui/support/GuiModalScript.h"
#include "gui/support/GuiTestFocus.h"
#include "gui/support/GuiTestWindow.h"
#include "services/LPaintControlButton.h"
#include "services/LTarvoSuite.h"
#include "services/support/RecordingOpener.h"
#include "services/support/TarvoTestSite.h"
#include "support/GuiEventPump.h"
#include "support/GuiTestSupport.h"

namespace {

// An X screen point of a pixel of the products area's content.
NSPoint ContentPointOnScreen(LProductsWindow& area, int x, int y)
{
    NSView* doc = area.GetPaintView();
    double s = area.backingScale;
    NSPoint p = NSMakePoint(x / s, [doc isFlipped] ? y / s : [doc bounds].size.height - y / s);
    NSRect r = [[doc window] convertRectToScreen:[doc convertRect:NSMakeRect(p.x, p.y, 0, 0) toView:nil]];
    return NSMakePoint(r.origin.x, [[NSScreen mainScreen] frame].size.height - r.origin.y);
}

pid_t Xdotool(std::vector<std::string> args)
{
    args.insert(args.begin(), "xdotool");
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    return GuiSpawn(argv.data());
}

std::vector<std::string> Programs(LTopicWindowBase& area)
{
    std::vector<std::string> keys;
    for (TopicData* e = area.entries.head; e; e = e->next)
        keys.push_back(e->program->key);
    return keys;
}

// The programs whose tasks the featured area lays out (and draws).
std::vector<std::string> Shown(LPopularTopicsWindow& area)
{
    std::vector<std::string> keys;
    for (TopicData* e = area.entries.head; e; e = e->next)
        for (SubTopicData* t = e->tasks.head; t; t = t->next)
            if (t->hit.bottom > t->hit.top && !(keys.size() && keys.back() == e->program->key)) keys.push_back(e->program->key);
    return keys;
}

bool Has(const std::vector<std::string>& v, const char* s)
{
    for (const std::string& x : v)
        if (x == s) return true;
    return false;
}

long Usage(const char* key) { return LUserSettingGet<long>("SuiteUsage", key, 0); }

// Runs one step after another (each until it holds) while a process started by a step runs.
struct Helper {
    pid_t pid = -1;
    bool Start(std::vector<std::string> args)
    {
        pid = Xdotool(std::move(args));
        return pid > 0;
    }
    bool Done()
    {
        int status = -1;
        return pid > 0 && GuiPollProcess(pid, status);
    }
};

class TarvoSuiteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        LUserSettingDeleteSection("SuiteUsage");
        LUserSettingDeleteSection(kLSuiteUsageLinks);
        LUserSettingDeleteItem("Settings", "SelectedTab");
    }
    void TearDown() override
    {
        GuiPumpEvents(30);
        [pool drain];
    }
    // The dialog is up and has the keyboard.
    static bool Up(LTarvoSuiteDialog& d)
    {
        NSWindow* modal = [NSApp modalWindow];
        if (!modal || modal != d.cocoaWindow || ![modal isVisible]) return false;
        if (![modal isKeyWindow] || !GuiWindowHasInputFocus(modal)) {
            GuiActivateWindow(modal);
            return false;
        }
        return true;
    }
    NSAutoreleasePool* pool = nil;
};

TEST_F(TarvoSuiteTest, OwnProgramOnlyWithoutAParentAndTabsFromTheTable)
{
    for (bool withoutParent : {false, true}) {
        LTarvoSuiteDialog dialog("");
        dialog.bOpenedWithoutParent = withoutParent;
        GuiModalScript script;
        std::string tab;
        std::vector<std::string> products, featured;
        std::vector<std::string> tabs;
        std::vector<std::string> afterSwitch;
        script.Add("up", [&] { return Up(dialog); });
        script.Add("look", [&] {
            tab = dialog.CurrentTabName();
            products = Programs(dialog.products);
            featured = Shown(dialog.popular);
            tabs = dialog.tabNames;
            if (!withoutParent) {
                GuiPumpEvents(200);
                TakeScreenshot("suite-dialog");
            }
            // Another tab, as the tab control reports it.
            dialog.TABSetCurSel(LTarvoSuiteDialog::kTabs, 1);
            dialog.SendCommand(LTarvoSuiteDialog::kTabChanged);
            afterSwitch = Programs(dialog.products);
            dialog.SendCommand(kCmdCancel);
            return true;
        });
        script.Start();
        dialog.OpenBlankNonResizable(nil, 200, 200);
        ASSERT_TRUE(script.Finished()) << script.Failed();
        EXPECT_EQ("Utilities", tab) << "the default tab";
        EXPECT_EQ(withoutParent, Has(products, "RavelinFTP"));
        EXPECT_FALSE(Has(featured, "RavelinFTP")) << "never among the featured tasks";
        EXPECT_EQ((std::vector<std::string>{"Popular", "Audio", "Dictation", "Business", "Video", "Graphics", "Utilities",
                                            "Converters"}),
                  tabs);
        EXPECT_GE(products.size(), 3u);
        size_t tasks = 0;
        for (TopicData* e = dialog.popular.entries.head; e; e = e->next)
            tasks += e->tasks.Count();
        EXPECT_LE(tasks, 3u);
        ASSERT_FALSE(afterSwitch.empty());
        EXPECT_NE(products, afterSwitch);
        char selected[260];
        LUserSettingGetString("Settings", "SelectedTab", "", selected);
        EXPECT_STREQ("Audio", selected) << "the tab shown last";
        LUserSettingDeleteItem("Settings", "SelectedTab");
    }
}

TEST_F(TarvoSuiteTest, HoverPressReleaseOutsideAndTitleClick)
{
    RecordingOpener opener;
    LTarvoSuiteDialog dialog("Utilities");
    GuiModalScript script;
    Helper helper;
    TopicData* first = nullptr;
    NSPoint title = NSZeroPoint, button = NSZeroPoint, outside = NSZeroPoint;
    std::string titleTip, buttonTip;
    bool handOnTitle = false, handOnButton = false, buttonHovered = false, pressedAfterDown = false;
    script.Add("up", [&] { return Up(dialog); });
    script.Add("hover the title", [&] {
        first = dialog.products.entries.head;
        if (!first) return false;
        title = ContentPointOnScreen(dialog.products, first->hit.left + 10, first->hit.top + 5);
        button = ContentPointOnScreen(dialog.products, (first->button.left + first->button.right) / 2,
                                      (first->button.top + first->button.bottom) / 2);
        outside = GuiScreenCentre(dialog.GetControlHandle(LTarvoSuiteDialog::kSearchField));
        return helper.Start({"mousemove", std::to_string((int)title.x), std::to_string((int)title.y)});
    });
    script.Add("hovered title", [&] {
        if (!helper.Done() || dialog.products.hoverEntry != first) return false;
        titleTip = dialog.products.ToolTip();
        handOnTitle = [NSCursor currentCursor] == [NSCursor pointingHandCursor];
        return helper.Start({"mousemove", std::to_string((int)button.x), std::to_string((int)button.y)});
    });
    script.Add("hovered button", [&] {
        if (!helper.Done() || !first->button.bHover) return false;
        buttonTip = dialog.products.ToolTip();
        handOnButton = [NSCursor currentCursor] == [NSCursor pointingHandCursor];
        buttonHovered = true;
        GuiPumpEvents(100);
        TakeScreenshot("suite-products-hover");
        return helper.Start({"mousedown", "1"});
    });
    script.Add("pressed", [&] {
        if (!helper.Done() || !first->button.bPressed) return false;
        pressedAfterDown = true;
        return helper.Start({"mousemove", std::to_string((int)outside.x), std::to_string((int)outside.y), "sleep", "0.2",
                             "mouseup", "1"});
    });
    script.Add("released outside", [&] {
        if (!helper.Done()) return false;
        GuiPumpEvents(300);
        return !first->button.bPressed;
    });
    script.Add("click the title", [&] {
        return helper.Start({"mousemove", std::to_string((int)title.x), std::to_string((int)title.y), "sleep", "0.2",
                             "click", "1"});
    });
    script.Add("page opened", [&] {
        if (!helper.Done()) return false;
        GuiPumpEvents(200);
        dialog.SendCommand(kCmdCancel);
        return true;
    });
    script.Start();
    dialog.OpenBlankNonResizable(nil, 200, 200);
    ASSERT_TRUE(script.Finished()) << script.Failed();
    ASSERT_NE(nullptr, first);
    std::string name = first->program->title;
    EXPECT_EQ("Click to visit the webpage for " + name, titleTip);
    EXPECT_EQ("Click to install and run " + name, buttonTip);
    EXPECT_TRUE(handOnTitle);
    EXPECT_TRUE(handOnButton);
    EXPECT_TRUE(buttonHovered);
    EXPECT_TRUE(pressedAfterDown);
    EXPECT_EQ(0, Usage("ai") + Usage("ar")) << "a release outside launches nothing";
    std::vector<std::string> urls = opener.WaitForUrls(1);
    ASSERT_EQ(1u, urls.size());
    EXPECT_NE(std::string::npos, urls[0].find("/index.html?ref=tarvosuite")) << urls[0];
    EXPECT_EQ(0u, urls[0].find("https://")) << urls[0];
}

TEST_F(TarvoSuiteTest, ScrolledProductsHitTheEntryUnderTheMouse)
{
    LTarvoSuiteDialog dialog("Audio");
    GuiModalScript script;
    Helper helper;
    NSPoint centre = NSZeroPoint;
    int offset = 0, visible = 0, content = 0;
    TopicData* expected = nullptr;
    script.Add("up", [&] { return Up(dialog); });
    script.Add("wheel", [&] {
        visible = dialog.products.GetHeightPixels();
        content = dialog.products.contentHeight;
        centre = GuiScreenCentre(dialog.GetControlHandle(LTarvoSuiteDialog::kProducts));
        return helper.Start({"mousemove", std::to_string((int)centre.x), std::to_string((int)centre.y), "sleep", "0.2",
                             "click", "--repeat", "8", "--delay", "60", "5"});
    });
    script.Add("scrolled", [&] {
        if (!helper.Done()) return false;
        offset = dialog.products.GetScrollOffsetY();
        return offset > 0;
    });
    script.Add("hover near the top", [&] {
        GuiPumpEvents(200);
        TakeScreenshot("suite-products-scrolled");
        NSView* sv = dialog.GetControlHandle(LTarvoSuiteDialog::kProducts);
        NSRect r = [[sv window] convertRectToScreen:[sv convertRect:[sv bounds] toView:nil]];
        int x = (int)NSMidX(r), y = (int)([[NSScreen mainScreen] frame].size.height - NSMaxY(r)) + 12;
        int cy = offset + (int)(12 * dialog.products.backingScale);
        for (TopicData* e = dialog.products.entries.head; e; e = e->next)
            if (e->hit.top <= cy && cy < e->hit.bottom) expected = e;
        return expected && helper.Start({"mousemove", std::to_string(x), std::to_string(y)});
    });
    script.Add("hovered", [&] {
        if (!helper.Done() || !dialog.products.hoverEntry) return false;
        dialog.SendCommand(kCmdCancel);
        return true;
    });
    script.Start();
    dialog.OpenBlankNonResizable(nil, 200, 200);
    ASSERT_TRUE(script.Finished()) << script.Failed() << " content " << content << " visible " << visible;
    EXPECT_GT(content, visible);
    EXPECT_EQ(expected, dialog.products.hoverEntry);
    EXPECT_NE(dialog.products.entries.head, expected) << "the scrolled-off first entry is not the one under the mouse";
}

// Installs a bundle for build key under ~/Applications whose program records its start in marker.
void InstallRecordingBundle(const char* buildKey, const std::string& marker)
{
    char apps[1024];
    snprintf(apps, sizeof apps, "%s/Applications", getenv("HOME"));
    mkdir(apps, 0700);
    std::string name = LLaunchGetApplicationKeyFromBuildKey(buildKey);
    std::string bundle = std::string(apps) + "/" + name + ".app";
    mkdir(bundle.c_str(), 0700);
    mkdir((bundle + "/Contents").c_str(), 0700);
    mkdir((bundle + "/Contents/MacOS").c_str(), 0700);
    std::string program = bundle + "/Contents/MacOS/" + name;
    FILE* f = fopen(program.c_str(), "w");
    ASSERT_NE(nullptr, f);
    fprintf(f, "#!/bin/sh\necho \"$0 $*\" >> '%s'\n", marker.c_str());
    fclose(f);
    chmod(program.c_str(), 0755);
    f = fopen((bundle + "/Contents/Info.plist").c_str(), "w");
    ASSERT_NE(nullptr, f);
    fprintf(f, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>CFBundleIdentifier</key>"
               "<string>org.example.%s</string></dict></plist>\n",
            name.c_str());
    fclose(f);
}

TEST_F(TarvoSuiteTest, InstalledProgramsLaunchFromBothAreasAndTheSameTaskCountsInOneRecord)
{
    std::string marker = std::string(getenv("HOME")) + "/launched.txt";
    // Every program of the tab is installed, so whichever tasks are featured run at once.
    for (const LSuiteTopic* t = arTopicTable; t->category; t++)
        if (strcmp(t->category, "Converters") == 0) InstallRecordingBundle(t->programKey, marker);
    std::string firstKey, firstTask, featuredKey, featuredTask;
    std::string buttonLabelTip;
    // Twice the first program's button ("Run It Now"), then a featured task.
    for (int round = 0; round < 3; round++) {
        unlink(marker.c_str());
        LTarvoSuiteDialog dialog("Converters");
        GuiModalScript script;
        Helper helper;
        script.Add("up", [&] { return Up(dialog); });
        script.Add("click", [&] {
            if (round < 2) {
                TopicData* e = dialog.products.entries.head;
                if (!e || !e->installed || !e->tasks.head) return false;
                firstKey = e->program->key;
                firstTask = e->tasks.head->topic->task;
                NSPoint p = ContentPointOnScreen(dialog.products, (e->button.left + e->button.right) / 2,
                                                 (e->button.top + e->button.bottom) / 2);
                return helper.Start({"mousemove", std::to_string((int)p.x), std::to_string((int)p.y), "sleep", "0.3",
                                     "click", "1"});
            }
            SubTopicData* t = dialog.popular.entries.head ? dialog.popular.entries.head->tasks.head : nullptr;
            if (!t) return false;
            featuredKey = t->program->key;
            featuredTask = t->topic->task;
            GuiPumpEvents(100);
            TakeScreenshot("suite-featured-tasks");
            NSView* v = dialog.GetControlHandle(LTarvoSuiteDialog::kPopular);
            NSRect r = [[v window] convertRectToScreen:[v convertRect:[v bounds] toView:nil]];
            double s = dialog.popular.backingScale;
            int x = (int)(r.origin.x + (t->hit.left + 5) / s);
            int y = (int)([[NSScreen mainScreen] frame].size.height - NSMaxY(r) + (t->hit.top + t->hit.bottom) / 2 / s);
            return helper.Start({"mousemove", std::to_string(x), std::to_string(y), "sleep", "0.3", "click", "1"});
        });
        script.Add("launched", [&] {
            if (!helper.Done()) return false;
            struct stat st;
            if (stat(marker.c_str(), &st) != 0 || st.st_size == 0) return false;
            if (round == 0) buttonLabelTip = dialog.products.ToolTip();
            dialog.SendCommand(kCmdCancel);
            return true;
        });
        script.Start();
        dialog.OpenBlankNonResizable(nil, 200, 200);
        ASSERT_TRUE(script.Finished()) << round << ": " << script.Failed();
        char line[1024] = {0};
        FILE* f = fopen(marker.c_str(), "r");
        ASSERT_NE(nullptr, f);
        EXPECT_NE(nullptr, fgets(line, sizeof line, f));
        fclose(f);
        std::string expected = "/" + std::string(LLaunchGetApplicationKeyFromBuildKey(round < 2 ? firstKey.c_str() : featuredKey.c_str()));
        EXPECT_NE(nullptr, strstr(line, (expected + ".app/Contents/MacOS/").c_str())) << line;
    }
    EXPECT_NE(std::string::npos, buttonLabelTip.find("Click to run ")) << buttonLabelTip;
    EXPECT_EQ(3, Usage("ar"));
    EXPECT_EQ(0, Usage("ai"));
    LSettingsListTemplate<LUserSettingsRecord> links(kLSuiteUsageLinks);
    int records = 0, firstCount = 0;
    for (LSettingsListIteratorTemplate<LUserSettingsRecord> it(links); !it.IsEnded(); it.Next()) {
        char lk[260], lt[260], lf[260], lc[260];
        it.record.GetString("lk", "", lk);
        it.record.GetString("lt", "", lt);
        it.record.GetString("lf", "", lf);
        it.record.GetString("lc", "", lc);
        EXPECT_STREQ("Converters", lt);
        if (firstKey == lk && firstTask == lf) firstCount = atoi(lc);
        records++;
    }
    bool same = featuredKey == firstKey && featuredTask == firstTask;
    EXPECT_EQ(same ? 3 : 2, firstCount) << "the same task twice: one record";
    EXPECT_EQ(same ? 1 : 2, records);
}

TEST_F(TarvoSuiteTest, RightClickOnAButtonOffersLaunch)
{
    std::string marker = std::string(getenv("HOME")) + "/launched-menu.txt";
    unlink(marker.c_str());
    for (const LSuiteTopic* t = arTopicTable; t->category; t++)
        if (strcmp(t->category, "Converters") == 0) InstallRecordingBundle(t->programKey, marker);
    LTarvoSuiteDialog dialog("Converters");
    GuiModalScript script;
    Helper helper;
    std::string key;
    script.Add("up", [&] { return Up(dialog); });
    script.Add("right press, onto the item, release", [&] {
        TopicData* e = dialog.products.entries.head;
        if (!e) return false;
        key = e->program->key;
        NSPoint p = ContentPointOnScreen(dialog.products, (e->button.left + e->button.right) / 2,
                                         (e->button.top + e->button.bottom) / 2);
        return helper.Start({"mousemove", std::to_string((int)p.x), std::to_string((int)p.y), "sleep", "0.3", "mousedown",
                             "3", "sleep", "0.8", "mousemove_relative", "30", "10", "sleep", "0.4", "mouseup", "3"});
    });
    script.Add("launched", [&] {
        if (!helper.Done()) return false;
        struct stat st;
        if (stat(marker.c_str(), &st) != 0 || st.st_size == 0) return false;
        dialog.SendCommand(kCmdCancel);
        return true;
    });
    script.Start();
    dialog.OpenBlankNonResizable(nil, 200, 200);
    ASSERT_TRUE(script.Finished()) << script.Failed();
    EXPECT_EQ(1, Usage("ar"));
    char line[1024] = {0};
    FILE* f = fopen(marker.c_str(), "r");
    ASSERT_NE(nullptr, f);
    EXPECT_NE(nullptr, fgets(line, sizeof line, f));
    fclose(f);
    EXPECT_NE(nullptr, strstr(line, ("/" + std::string(LLaunchGetApplicationKeyFromBuildKey(key.c_str())) + ".app/").c_str())) << line;
}

TEST_F(TarvoSuiteTest, MissingProgramWhoseInstallFailsShowsTheAlertAndLaunchesNothing)
{
    TarvoTestSite* site = TarvoTestSite::Shared();
    ASSERT_NE(nullptr, site);
    site->PointEndpointsAtSite();
    ASSERT_TRUE(site->Reset());
    LModalAnswerer answerer;
    LTarvoSuiteDialog dialog("Utilities");
    GuiModalScript script;
    Helper helper;
    TopicData* first = nullptr;
    std::string task;
    script.Add("up", [&] { return Up(dialog); });
    script.Add("click a button", [&] {
        first = dialog.products.entries.head;
        if (!first || !first->tasks.head) return false;
        task = first->tasks.head->topic->task;
        NSPoint p = ContentPointOnScreen(dialog.products, (first->button.left + first->button.right) / 2,
                                         (first->button.top + first->button.bottom) / 2);
        return helper.Start({"mousemove", std::to_string((int)p.x), std::to_string((int)p.y), "sleep", "0.2", "click", "1"});
    });
    script.Add("the alerts were answered", [&] {
        if (!helper.Done() || answerer.log.size() < 2 || [NSApp modalWindow] != dialog.cocoaWindow) return false;
        dialog.SendCommand(kCmdCancel);
        return true;
    });
    script.Start(60000);
    dialog.OpenBlankNonResizable(nil, 200, 200);
    ASSERT_TRUE(script.Finished()) << script.Failed();
    // The progress window reports the job's error, then the dialog says what it means for the task.
    ASSERT_EQ(2u, answerer.log.size());
    EXPECT_EQ("Install Program", answerer.log[0].caption);
    EXPECT_EQ("alert", answerer.log[1].kind);
    EXPECT_EQ("Ravelin FTP File Transfer Software", answerer.log[1].caption);
    EXPECT_NE(std::string::npos,
              answerer.log[1].text.find("Ravelin FTP File Transfer Software cannot launch the program required to perform the selected task."));
    EXPECT_EQ(1, Usage("ai"));
    EXPECT_EQ(0, Usage("ar"));
    bool downloadAsked = false;
    for (const TarvoTestSite::Request& r : site->Requests())
        downloadAsked = downloadAsked || r.line.find("maci.zip") != std::string::npos;
    EXPECT_TRUE(downloadAsked);
}

TEST_F(TarvoSuiteTest, SearchAndOpenSeconds)
{
    RecordingOpener opener;
    struct Case {
        double seconds;
        long os;
    } cases[] = {{2.4, 2}, {2.6, 3}};
    static double clock = 0;
    long total = 0;
    for (const Case& c : cases) {
        LTarvoSuiteDialog dialog("Audio");
        dialog.pfnNow = [] { return clock; };
        clock = 100;
        GuiModalScript script;
        script.Add("up", [&] { return Up(dialog); });
        script.Add("search", [&] {
            dialog.SetText(LTarvoSuiteDialog::kSearchField, "   ");
            dialog.SendCommand(LTarvoSuiteDialog::kSearchButton);  // blank: the tip, nothing opened
            dialog.SetText(LTarvoSuiteDialog::kSearchField, " mp3 & wav ");
            dialog.SendCommand(LTarvoSuiteDialog::kSearchButton);
            clock = 100 + c.seconds;
            dialog.SendCommand(kCmdCancel);
            return true;
        });
        script.Start();
        dialog.OpenBlankNonResizable(nil, 200, 200);
        ASSERT_TRUE(script.Finished()) << script.Failed();
        total += c.os;
        EXPECT_EQ(total, Usage("os")) << c.seconds;
    }
    std::vector<std::string> urls = opener.WaitForUrls(2);
    ASSERT_EQ(2u, urls.size()) << "one search per dialog; the blank ones open nothing";
    EXPECT_NE(std::string::npos, urls[0].find("/cgi-bin/search.exe?q=mp3%20%26%20wav&site=")) << urls[0];
    EXPECT_EQ(0u, urls[0].find("https://")) << urls[0];
}

TEST_F(TarvoSuiteTest, LinksAndTheLogoOpenTheirPages)
{
    RecordingOpener opener;
    LTarvoSuiteDialog dialog("");
    GuiModalScript script;
    Helper helper;
    std::string listTip;
    int step = 0;
    const int clicks[] = {LTarvoSuiteDialog::kListLink, LTarvoSuiteDialog::kNewsLink, LTarvoSuiteDialog::kLogo};
    script.Add("up", [&] { return Up(dialog); });
    for (int i = 0; i < 3; i++)
        script.Add("click", [&, i] {
            if (i > 0 && !helper.Done()) return false;
            if (i == 0) listTip = [[dialog.GetControlHandle(LTarvoSuiteDialog::kListLink) toolTip] UTF8String] ?: "";
            NSPoint p = GuiScreenCentre(dialog.GetControlHandle(clicks[i]));
            step = i;
            return helper.Start({"mousemove", std::to_string((int)p.x), std::to_string((int)p.y), "sleep", "0.3", "click", "1"});
        });
    script.Add("done", [&] {
        if (!helper.Done()) return false;
        GuiPumpEvents(200);
        dialog.SendCommand(kCmdCancel);
        return true;
    });
    script.Start();
    dialog.OpenBlankNonResizable(nil, 200, 200);
    ASSERT_TRUE(script.Finished()) << script.Failed() << " at " << step;
    EXPECT_EQ("See the complete list of products made by Tarvo Software", listTip);
    std::vector<std::string> urls = opener.WaitForUrls(3);
    ASSERT_EQ(3u, urls.size());
    EXPECT_EQ(std::string(LTarvoEndpointGet(kLTarvoWebMain)) + "/software/index.html", urls[0]);
    EXPECT_EQ(0u, urls[1].find(std::string(LTarvoEndpointGet(kLTarvoWebMain)) + "/software/newsletter.html?")) << urls[1];
    char home[1200];
    LGetTarvoWebPageURL(home, "+index");
    EXPECT_EQ(home, urls[2]);
}

// The products area of the modal suite dialog, found through its view.
LProductsWindow* ModalProducts()
{
    NSWindow* modal = [NSApp modalWindow];
    if (!modal) return nullptr;
    NSScrollView* sv = (NSScrollView*)LMacWindow::GetControlHandle([modal contentView], LTarvoSuiteDialog::kProducts);
    if (![sv isKindOfClass:[NSScrollView class]]) return nullptr;
    id doc = [sv documentView];
    if (![doc respondsToSelector:@selector(paintControl)]) return nullptr;
    return dynamic_cast<LProductsWindow*>([doc paintControl]);
}

TEST_F(TarvoSuiteTest, LaunchFromAWindowAndWithoutOne)
{
    GuiTestWindow owner;
    ASSERT_TRUE(owner.Create(300, 200));
    for (bool withParent : {true, false}) {
        std::vector<std::string> products;
        GuiModalScript script;
        script.Add("up", [&] {
            NSWindow* modal = [NSApp modalWindow];
            LProductsWindow* area = ModalProducts();
            if (!modal || ![modal isVisible] || !area || !area->entries.head) return false;
            products = Programs(*area);
            LPlatformStopModalWithCode(kCmdCancel);
            return true;
        });
        script.Start();
        LTarvoSuiteLaunch(withParent ? owner.contentView : nil, "Utilities");
        EXPECT_TRUE(script.Finished()) << script.Failed();
        EXPECT_EQ(!withParent, Has(products, "RavelinFTP")) << withParent;
    }
    EXPECT_EQ(1, Usage("oi"));
    EXPECT_EQ(1, Usage("oe"));
}

// The products area's layout from a measuring pass alone (no window: the default cell of 8 x 17
// pixels): entries one below the other with the gap r(0.7 ch), the first at half of it, each
// button r(1.8 ch) high at the right and centred on its entry.
TEST(ProductsLayoutTest, HitRectanglesAndButtons)
{
    LProductsWindow area;
    for (const LSuiteTopic* t = arTopicTable; t->category; t++)
        if (strcmp(t->category, "Audio") == 0) area.EntryFor(LSuiteGetProgramByKey(t->programKey), false)->AddTask(t);
    LPaintContext ctx;
    int height = 0, width = 600;
    area.PaintScrolled(ctx, height, width, true);
    const int g = 12, buttonHeight = 31, W = 600;  // r(0.7 x 17), r(1.8 x 17)
    int y = g / 2, count = 0;
    for (TopicData* e = area.entries.head; e; e = e->next, count++) {
        EXPECT_EQ(y, e->hit.top) << count;
        EXPECT_EQ(12, e->hit.left) << "r(1.5 cw)";
        EXPECT_EQ(W, e->hit.right);
        int content = e->hit.bottom - g - e->hit.top;
        EXPECT_GE(content, buttonHeight);
        EXPECT_EQ(buttonHeight, e->button.bottom - e->button.top);
        EXPECT_EQ(W - 108 + 12 - 32, e->button.left) << "W - r(13.5 cw) + r(1.5 cw) - 4 r(cw)";
        EXPECT_EQ(W - 16, e->button.right) << "W - 2 r(cw)";
        EXPECT_EQ(e->hit.top + (content - buttonHeight) / 2, e->button.top);
        y = e->hit.bottom;
    }
    EXPECT_GT(count, 3);
    EXPECT_EQ(y, height) << "the content ends after the last entry's gap";
    EXPECT_EQ(W, width);
    // A point maps to the entry whose rectangle holds it; the gap belongs to the entry above.
    TopicData* second = area.entries.head->next;
    EXPECT_EQ(second, area.EntryAt(20, second->hit.top));
    EXPECT_EQ(area.entries.head, area.EntryAt(20, second->hit.top - 1));
    EXPECT_EQ(nullptr, area.EntryAt(5, second->hit.top)) << "left of the entries";
}

TEST(PaintControlButtonTest, ColoursAreClampedAfterEachStep)
{
    struct Case {
        uint8_t r, g, b;
        bool pressed, hover;
        uint8_t top[3], bottom[3];
    } cases[] = {
        {83, 215, 192, false, false, {87, 225, 201}, {72, 187, 167}},
        {83, 215, 92, false, true, {118, 255, 128}, {98, 213, 106}},  // 245 x 1.05 clamps
        {83, 215, 192, true, true, {76, 183, 170}, {63, 152, 140}},   // pressed wins over hover
        {5, 20, 10, true, false, {0, 0, 0}, {0, 0, 0}},               // darkened below 0
        {250, 250, 250, false, true, {255, 255, 255}, {221, 221, 221}},
    };
    for (const Case& c : cases) {
        LPaintControlButton b;
        b.bPressed = c.pressed;
        b.bHover = c.hover;
        LPaintControlButtonColours out = b.Colours(c.r, c.g, c.b);
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(c.top[i], out.top[i]) << (int)c.r << " " << i;
            EXPECT_EQ(c.bottom[i], out.bottom[i]) << (int)c.r << " " << i;
        }
    }
}

}  // namespace
