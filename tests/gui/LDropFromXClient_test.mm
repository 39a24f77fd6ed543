// Drops from another X client: a small XDND source of the tests drops a text/uri-list on a window.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>
#include <libgen.h>
#include <limits.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cocoa/LCocoaViewBase.h"
#include "gui/LDragDrop.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"
#include "support/GuiPasteboardServer.h"
#include "support/GuiTestSupport.h"

namespace {

GuiPasteboardServer* gServer = nullptr;
std::string gServerError;

// Runs the test's XDND source at the X screen point (x, y) while the application handles the
// drop; its exit status.
int DropUrisAt(int x, int y, const std::vector<std::string>& uris)
{
    char self[PATH_MAX] = {0};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return -1;
    std::string program = std::string(dirname(self)) + "/xdnd_source";
    std::string xs = std::to_string(x), ys = std::to_string(y);
    std::vector<const char*> argv = {program.c_str(), xs.c_str(), ys.c_str()};
    for (const std::string& u : uris)
        argv.push_back(u.c_str());
    argv.push_back(nullptr);
    return GuiWaitProcessPumping(GuiSpawn(argv.data()), 20000);
}

// The same over the middle of view.
int DropUrisOn(NSView* view, const std::vector<std::string>& uris)
{
    NSPoint p = GuiScreenCentre(view);
    return DropUrisAt((int)p.x, (int)p.y, uris);
}

// The paths each drop brought.
class RecordingDrop : public LDragDropHandler {
public:
    bool EvDropFiles(LDroppedFileData& data) override
    {
        LDroppedFilesIterator files(data);
        std::vector<std::string> got;
        for (size_t i = 0; i < files.paths.GetCount(); ++i)
            got.push_back(files.paths[i]);
        drops.push_back(got);
        current.push_back(files.IsCurrent() ? files.path : "");
        return !got.empty();
    }
    std::vector<std::vector<std::string>> drops;
    std::vector<std::string> current;  // the iterator's current path after each drop ("" none)
};

// What a drop target on a view was told.
class RecordingTarget : public LDropTarget {
public:
    bool EvAcceptFormat(uint32_t f) override { return f == kLDragFormatFileURL; }
    void EvDraggingOver(int x, int y) override { over.push_back({x, y}); }
    bool EvDropFilePaths(LDropDataFilePathList& list, uint32_t f, int x, int y) override
    {
        std::vector<std::string> got;
        for (LDropDataFilePathNode* n = list.first; n; n = n->next)
            got.push_back(n->path);
        drops.push_back(got);
        formats.push_back(f);
        at.push_back({x, y});
        return true;
    }
    std::vector<std::vector<std::string>> drops;
    std::vector<uint32_t> formats;
    std::vector<LPoint> at, over;
};

class DropFromXClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The drag pasteboard's data comes through the pasteboard server's X bridge.
        gServer = new GuiPasteboardServer;
        if (!gServer->Start(&gServerError)) gServerError = gServerError.empty() ? "no server" : gServerError;
        GuiTestStartApplication();
    }
    static void TearDownTestSuite()
    {
        delete gServer;
        gServer = nullptr;
    }
    void SetUp() override
    {
        ASSERT_EQ("", gServerError);
        pool = [[NSAutoreleasePool alloc] init];
        ASSERT_TRUE(window.Create(400, 300));
        window.InitCommon(kLCocoaDialogCenterScreen, true);
        drop.DragDropInit(&window);
        GuiPumpUntil([&] { return [[window.contentView window] isVisible]; }, 3000);
        GuiPumpEvents(300);
    }
    void TearDown() override
    {
        drop.DragDropDestroy(&window);
        if (window.contentView) window.DestroyCommon();
        GuiPumpEvents(30);
        [pool drain];
    }
    int DropUris(const std::vector<std::string>& uris) { return DropUrisOn(window.contentView, uris); }
    NSAutoreleasePool* pool = nil;
    GuiTestWindow window;
    RecordingDrop drop;
};

TEST_F(DropFromXClientTest, TheDropHandlerGetsThePathsInOrder)
{
    EXPECT_EQ(0, DropUris({"file:///srv/b%20with%20blanks", "file:///srv/%C3%BCber", "file:///srv/a"}));
    GuiPumpUntil([&] { return !drop.drops.empty(); }, 3000);
    ASSERT_EQ(1u, drop.drops.size());
    EXPECT_EQ((std::vector<std::string>{"/srv/b with blanks", "/srv/\xc3\xbc"
                                                              "ber",
                                        "/srv/a"}),
              drop.drops[0]);
}

// A drag whose list holds no file (another scheme, a file URL of another host) is refused and
// brings the handler no path, also right after a drag that brought files.
TEST_F(DropFromXClientTest, ADragWithoutFilesGivesNoPath)
{
    ASSERT_EQ(0, DropUris({"file:///srv/a"}));
    GuiPumpUntil([&] { return !drop.drops.empty(); }, 3000);
    drop.drops.clear();
    drop.current.clear();
    EXPECT_EQ(1, DropUris({"https://example.invalid/x", "file://elsewhere/srv/a"})) << "refused";
    GuiPumpEvents(200);
    for (const std::vector<std::string>& paths : drop.drops)
        EXPECT_TRUE(paths.empty()) << paths[0];
    for (const std::string& path : drop.current)
        EXPECT_EQ("", path) << "no current path";
}

// A drop target on the window's content view, set up for other applications' files.
class DropTargetViewTest : public DropFromXClientTest {
protected:
    void SetUp() override
    {
        DropFromXClientTest::SetUp();
        drop.DragDropDestroy(&window);
        target.acceptedFormat = kLDragFormatFileURL;
        [(LCocoaViewBase*)window.contentView setDropTarget:&target];
    }
    void TearDown() override
    {
        [(LCocoaViewBase*)window.contentView setDropTarget:nullptr];
        DropFromXClientTest::TearDown();
    }
    // The X screen point at (dx, dy) points from the top left of the window's content view.
    NSPoint ScreenPoint(int dx, int dy)
    {
        NSView* content = window.contentView;
        NSRect r = [[content window] convertRectToScreen:[content convertRect:[content bounds] toView:nil]];
        NSRect screen = [[NSScreen mainScreen] frame];
        return NSMakePoint(NSMinX(r) + dx, screen.size.height - NSMaxY(r) + dy);
    }
    RecordingTarget target;
};

TEST_F(DropTargetViewTest, FilesComeSortedAsFilesWithThePositionInWindowPixels)
{
    NSPoint p = ScreenPoint(100, 70);
    ASSERT_EQ(0, DropUrisAt((int)p.x, (int)p.y, {"file:///srv/b", "file:///srv/A%20x", "file:///srv/%C3%A4", "file:///srv/c"}));
    GuiPumpUntil([&] { return !target.drops.empty(); }, 3000);
    ASSERT_EQ(1u, target.drops.size());
    EXPECT_EQ((uint32_t)kLDragFormatFileURL, target.formats[0]);
    EXPECT_EQ((std::vector<std::string>{"/srv/A x", "/srv/b", "/srv/c", "/srv/\xc3\xa4"}), target.drops[0]);
    // Window pixels: from the top left of the client area.
    EXPECT_NEAR(100, target.at[0].x, 1);
    EXPECT_NEAR(70, target.at[0].y, 1);
    ASSERT_FALSE(target.over.empty());
    EXPECT_NEAR(100, target.over.back().x, 1);
    EXPECT_NEAR(70, target.over.back().y, 1);
}

// A drag the target takes nothing of leaves it set up for files: the next drag of files arrives.
TEST_F(DropTargetViewTest, ADragWithoutFilesLeavesTheTargetSetUpForFiles)
{
    NSPoint p = ScreenPoint(120, 90);
    EXPECT_EQ(1, DropUrisAt((int)p.x, (int)p.y, {"https://example.invalid/x"})) << "refused";
    EXPECT_TRUE(target.drops.empty());
    EXPECT_EQ((uint32_t)kLDragFormatFileURL, target.acceptedFormat);
    ASSERT_EQ(0, DropUrisAt((int)p.x, (int)p.y, {"file:///srv/a"}));
    GuiPumpUntil([&] { return !target.drops.empty(); }, 3000);
    ASSERT_EQ(1u, target.drops.size());
    EXPECT_EQ((std::vector<std::string>{"/srv/a"}), target.drops[0]);
}

}  // namespace
