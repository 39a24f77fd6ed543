// Under Xvfb: the open, folder and save panels, answered as a user would: a path typed into the
// panel and Return pressed, Cancel, the save panel's extension question; and through
// LModalAnswerer, which fills the panel in from inside its loop.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "LPlatformMainQueue.h"
#import "LPlatformApplication.h"
#include "foundation/LFile.h"
#include "gui/LCommandCodes.h"
#include "gui/LMainMenu.h"
#include "gui/LModalAnswerer.h"
#include "gui/support/GuiTestFocus.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"
#include "support/TestFileTree.h"

namespace {

const char kFilter[] = "Text\0*.txt;*.text\0Images\0*.png\0All Files\0*.*\0";

bool gTimedOut = false;

// Ends modal from a main-queue block; the stop posts an event so the loop sees it at once.
void EndPanel(NSWindow* modal)
{
    if ([modal respondsToSelector:@selector(cancel:)]) [(NSSavePanel*)modal cancel:nil];
    if ([NSApp modalWindow] == modal) LPlatformStopModalWithCode(NSCancelButton);
}

// Ends modal (a panel) after a lost key: a question the panel put over itself goes first.
void EndStuckPanel(NSWindow* modal)
{
    NSWindow* top = [NSApp modalWindow];
    if (top != modal && !(top && [modal isVisible])) return;
    gTimedOut = true;
    if (top == modal) {
        EndPanel(modal);
        return;
    }
    LPlatformStopModalWithCode(NSCancelButton);
    LPlatformMainQueueAfter(200, ^{ EndStuckPanel(modal); });
}

// Runs step once inside the panel's modal loop once it has the keyboard; a loop still running
// 20 s later is ended, so a lost key fails the test instead of hanging it. A panel that never
// gets the keyboard within 30 s is ended the same way.
void InModal(void (^step)(NSWindow*), std::shared_ptr<bool> ran = std::make_shared<bool>(false), int tries = 0)
{
    LPlatformMainQueueAfter(20, ^{
        if (*ran) return;
        NSWindow* modal = [NSApp modalWindow];
        if (modal && [modal isKeyWindow] && GuiWindowHasInputFocus(modal)) {
            *ran = true;
            step(modal);
            LPlatformMainQueueAfter(20000, ^{ EndStuckPanel(modal); });
        } else if (tries < 1500) {
            if (tries % 250 == 50 && modal) GuiActivateWindow(modal);
            InModal(step, ran, tries + 1);
        } else {
            *ran = true;
            gTimedOut = true;
            if (modal) EndStuckPanel(modal);
        }
    });
}

// Types text into the focused field, then presses the keys (xdotool key names, split at spaces),
// from one helper; both come in as arguments, never pasted into the script.
pid_t TypeThenPress(const std::string& text, const char* keys)
{
    const char* argv[] = {"/bin/sh", "-c", "xdotool type --delay 5 -- \"$1\" && sleep 0.2 && xdotool key $2",
                          "type-then-press", text.c_str(), keys, nullptr};
    return GuiSpawn(argv);
}

// The forms below view (GNUstep's save panel has one: its name field).
std::vector<NSForm*> NameForms(NSView* view)
{
    std::vector<NSForm*> out;
    for (NSView* v in [view subviews]) {
        if ([v isKindOfClass:[NSForm class]]) out.push_back((NSForm*)v);
        std::vector<NSForm*> below = NameForms(v);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

class FilePanelsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        gTimedOut = false;
        char tmpl[] = "/tmp/ravelin-panels-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        dir = tmpl;
        for (const char* name : {"notes.txt", "photo.png", "readme"})
            Touch(dir + "/" + name);
        mkdir((dir + "/Sub").c_str(), 0700);
    }
    void TearDown() override
    {
        EXPECT_FALSE(gTimedOut) << "the panel was never answered";
        EXPECT_EQ(0u, LMainMenu::uRefCount);
        GuiPumpEvents(30);
        [pool drain];
        EXPECT_TRUE(TestRemoveTree(dir)) << dir;
    }
    static void Touch(const std::string& path)
    {
        FILE* f = fopen(path.c_str(), "w");
        ASSERT_NE(nullptr, f);
        fputs("x\n", f);
        fclose(f);
    }
    NSAutoreleasePool* pool = nil;
    std::string dir;
};

TEST_F(FilePanelsTest, AnswererPicksAFileAndAGroup)
{
    LModalAnswerer answerer;
    answerer.panelPaths = {dir + "/photo.png"};
    answerer.panelGroups = {2};
    char path[260] = "", folder[260];
    snprintf(folder, sizeof folder, "%s", dir.c_str());
    int group = 0;
    EXPECT_TRUE(LFile::BrowseReadFilePath(nil, path, "Open Picture", folder, kFilter, ".TXT", nullptr, &group));
    EXPECT_EQ(dir + "/photo.png", path);
    EXPECT_EQ(dir, folder);
    EXPECT_EQ(2, group);
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("open panel", answerer.log[0].kind);
    EXPECT_EQ("Open Picture", answerer.log[0].caption);
    EXPECT_EQ(dir, answerer.log[0].folder);
    EXPECT_EQ(std::vector<std::string>({"Text", "Images", "All Files"}), answerer.log[0].groups);
    EXPECT_EQ(1, answerer.log[0].group);  // ".TXT" chose the Text group
}

TEST_F(FilePanelsTest, TypedPathAndReturnOpensIt)
{
    __block pid_t keys = -1;
    InModal(^(NSWindow*) {
        TakeScreenshot("open-panel");
        keys = TypeThenPress("notes.txt", "Return");
    });
    char path[260] = "", folder[260] = "";
    snprintf(folder, sizeof folder, "%s", dir.c_str());
    int group = 0;
    EXPECT_TRUE(LFile::BrowseReadFilePath(nil, path, "Open", folder, kFilter, nullptr, nullptr, &group));
    EXPECT_EQ(0, GuiWaitProcessPumping(keys, 10000));
    EXPECT_EQ(dir + "/notes.txt", path);
    EXPECT_EQ(1, group);
}

}  // namespace

namespace {

TEST_F(FilePanelsTest, EscapeCancelsAndLeavesTheBuffers)
{
    __block pid_t keys = -1;
    InModal(^(NSWindow*) { keys = GuiStartKey("Escape"); });
    char path[260] = "kept", folder[260];
    snprintf(folder, sizeof folder, "%s", dir.c_str());
    int group = 3;
    EXPECT_FALSE(LFile::BrowseReadFilePath(nil, path, "Open", folder, kFilter, nullptr, nullptr, &group));
    EXPECT_EQ(0, GuiWaitProcessPumping(keys, 10000));
    EXPECT_STREQ("kept", path);
    EXPECT_EQ(dir, folder);
    EXPECT_EQ(3, group);
}

TEST_F(FilePanelsTest, FolderPanelReturnChoosesTheShownFolder)
{
    __block pid_t keys = -1;
    InModal(^(NSWindow*) {
        TakeScreenshot("folder-panel");
        keys = GuiStartKey("Return");
    });
    char path[260] = "";
    EXPECT_TRUE(LFile::BrowseFolder(nil, path, "Choose Download Folder", nullptr, dir.c_str()));
    EXPECT_EQ(0, GuiWaitProcessPumping(keys, 10000));
    EXPECT_EQ(dir, path);
}

TEST_F(FilePanelsTest, PathOverTheLimitIsRefusedNotCut)
{
    LModalAnswerer answerer;
    answerer.panelPaths = {dir + "/" + std::string(250, 'a') + ".txt"};
    char path[260] = "old", folder[260];
    snprintf(folder, sizeof folder, "%s", dir.c_str());
    EXPECT_FALSE(LFile::BrowseReadFilePath(nil, path, "Open", folder, kFilter, nullptr, nullptr, nullptr));
    EXPECT_STREQ("", path);
    EXPECT_EQ(dir, folder);

    answerer.panelPaths = {dir + "/" + std::string(255, 'b')};
    char chosen[260] = "";
    EXPECT_FALSE(LFile::BrowseFolder(nil, chosen, "Choose", nullptr, dir.c_str()));
    EXPECT_STREQ("", chosen);
    ASSERT_EQ(2u, answerer.log.size());
    EXPECT_EQ("folder panel", answerer.log[1].kind);
    EXPECT_EQ(dir, answerer.log[1].folder);
}

TEST_F(FilePanelsTest, SaveTypedNameGivesPathAndGroup)
{
    __block pid_t keys = -1;
    InModal(^(NSWindow*) {
        TakeScreenshot("save-panel");
        keys = TypeThenPress("report.txt", "Return");
    });
    char path[260] = "", folder[260];
    snprintf(folder, sizeof folder, "%s", dir.c_str());
    int group = -1;
    EXPECT_TRUE(LFile::BrowseSaveFilePathOverwrite(nil, path, "Export", folder, kFilter, "txt", group));
    EXPECT_EQ(0, GuiWaitProcessPumping(keys, 10000));
    EXPECT_EQ(dir + "/report.txt", path);
    EXPECT_EQ(dir, folder);
    EXPECT_EQ(1, group);
}

// The wrapper asks nothing about an existing file (its callers do); GNUstep's panel, used by
// hand, asks "The file '...' exists. Replace it?" inside its own OK.
TEST_F(FilePanelsTest, SaveOverAnExistingFileLeavesTheQuestionToTheCaller)
{
    LModalAnswerer answerer;
    answerer.panelPaths = {dir + "/notes.txt"};
    char path[260] = "", folder[260];
    snprintf(folder, sizeof folder, "%s", dir.c_str());
    int group = -1;
    EXPECT_TRUE(LFile::BrowseSaveFilePathOverwrite(nil, path, "Export", folder, kFilter, "txt", group));
    EXPECT_EQ(dir + "/notes.txt", path);
    EXPECT_EQ(1u, answerer.log.size());
}

TEST_F(FilePanelsTest, SaveWithoutExtensionAsksFirst)
{
    struct Case {
        int answer;  // 1 Repeat Selection, 2 Cancel, 3 Proceed Without An Extension
        bool result;
        const char* path;
    } cases[] = {{3, true, "/plain"}, {2, false, ""}, {1, true, "/second.txt"}};
    for (const Case& c : cases) {
        LModalAnswerer answerer;
        answerer.panelPaths = {dir + "/plain", dir + "/second.txt"};
        answerer.panelGroups = {3};  // All Files: a group with extensions has GNUstep add its own
        answerer.answers = {c.answer};
        char path[260] = "", folder[260];
        snprintf(folder, sizeof folder, "%s", dir.c_str());
        int group = -1;
        EXPECT_EQ(c.result, LFile::BrowseSaveFilePathOverwrite(nil, path, "Export", folder, kFilter, ".txt", group));
        EXPECT_EQ(c.path[0] ? dir + c.path : "", path) << c.answer;
        ASSERT_LE(2u, answerer.log.size());
        EXPECT_EQ("save panel", answerer.log[0].kind);
        EXPECT_EQ("Untitled.txt", answerer.log[0].name);
        EXPECT_EQ("alert", answerer.log[1].kind);
        EXPECT_EQ("Selection Has No File Extension", answerer.log[1].caption);
        EXPECT_EQ(std::vector<std::string>({"Repeat Selection", "Cancel", "Proceed Without An Extension"}),
                  answerer.log[1].buttons);
        EXPECT_EQ(c.answer == 1 ? 3u : 2u, answerer.log.size());
    }
}

TEST_F(FilePanelsTest, SaveWithAnotherExtensionAsks)
{
    const char single[] = "Web Page\0*.html\0";
    LModalAnswerer answerer;
    answerer.panelPaths = {dir + "/page.htm"};
    answerer.answers = {3};
    char path[260] = "/elsewhere/index", folder[260] = "";
    int group = -1;
    EXPECT_TRUE(LFile::BrowseSaveFilePathOverwrite(nil, path, "Save Page", folder, single, "html", group));
    EXPECT_EQ(dir + "/page.htm", path);
    ASSERT_EQ(2u, answerer.log.size());
    EXPECT_EQ("index.html", answerer.log[0].name);
    EXPECT_EQ("Selection Has Different File Extension", answerer.log[1].caption);
    EXPECT_EQ("You provided a file with \"htm\" extension while the default is \"html\". Would you like to repeat the "
              "selection?",
              answerer.log[1].text);
    EXPECT_EQ(std::vector<std::string>({"Repeat Selection", "Cancel", "Use htm"}), answerer.log[1].buttons);
}

// The save panel for a new file: a name typed in the chosen group (Images) gets that group's
// extension; the proposed name carries only its last part; a path over 259 characters is refused
// and leaves the buffers as they were.
TEST_F(FilePanelsTest, SaveNewFileTypedNameTakesTheGroupsExtension)
{
    __block pid_t keys = -1;
    __block bool chose = false;
    __block size_t nameFields = 0;
    InModal(^(NSWindow* panel) {
        for (NSView* v in [[(NSSavePanel*)panel accessoryView] subviews])
            if ([v isKindOfClass:[NSPopUpButton class]]) {
                NSPopUpButton* popup = (NSPopUpButton*)v;
                [popup selectItemAtIndex:1];
                chose = [popup sendAction:[popup action] to:[popup target]];
            }
        // The panel put the group's extension on the proposed name; the typed name replaces it.
        std::vector<NSForm*> forms = NameForms([panel contentView]);
        nameFields = forms.size();
        if (nameFields == 1) [forms[0] selectTextAtIndex:0];
        keys = TypeThenPress("shot", "Return");
    });
    char path[260] = "", folder[260];
    snprintf(folder, sizeof folder, "%s", dir.c_str());
    EXPECT_TRUE(LFile::BrowseSaveFilePath(nil, path, "Save Picture", folder, kFilter, "txt", "old/report"));
    EXPECT_EQ(0, GuiWaitProcessPumping(keys, 10000));
    EXPECT_TRUE(chose);
    EXPECT_EQ(1u, nameFields);
    EXPECT_EQ(dir + "/shot.png", path);
    EXPECT_EQ(dir, folder);

    struct Case {
        const char* name;
        std::string answer;
        bool result;
        std::string path;
    } cases[] = {
        {nullptr, dir + "/list.txt", true, dir + "/list.txt"},
        {"a/b/sites", dir + "/Sub/sites.txt", true, dir + "/Sub/sites.txt"},
        {"sites", dir + "/" + std::string(251, 'c') + ".txt", false, "kept"},
        {"sites", "", false, "kept"},
    };
    const char* names[] = {"Untitled.txt", "sites.txt", "sites.txt", "sites.txt"};
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        const Case& c = cases[i];
        LModalAnswerer answerer;
        if (!c.answer.empty()) answerer.panelPaths = {c.answer};
        char out[260] = "kept";
        snprintf(folder, sizeof folder, "%s", dir.c_str());
        EXPECT_EQ(c.result, LFile::BrowseSaveFilePath(nil, out, "Export", folder, kFilter, "txt", c.name)) << i;
        EXPECT_EQ(c.path, out) << i;
        EXPECT_EQ(c.result ? c.path.substr(0, c.path.rfind('/')) : dir, folder) << i;
        ASSERT_EQ(1u, answerer.log.size()) << i;
        EXPECT_EQ("save panel", answerer.log[0].kind);
        EXPECT_EQ(dir, answerer.log[0].folder) << i;
        EXPECT_EQ(names[i], answerer.log[0].name) << i;
        EXPECT_EQ(1, answerer.log[0].group) << i;
    }
}

}  // namespace
