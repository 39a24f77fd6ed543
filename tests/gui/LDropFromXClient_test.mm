// Drops from another X client: a small XDND source of the tests drops a text/uri-list on a window.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>
#include <libgen.h>
#include <limits.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "gui/LDragDrop.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"
#include "support/GuiPasteboardServer.h"
#include "support/GuiTestSupport.h"

namespace {

GuiPasteboardServer* gServer = nullptr;
std::string gServerError;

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
        return !got.empty();
    }
    std::vector<std::vector<std::string>> drops;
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
    // Runs the source over the window's middle while the application handles the drop; its exit
    // status.
    int DropUris(const std::vector<std::string>& uris)
    {
        char self[PATH_MAX] = {0};
        if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return -1;
        std::string program = std::string(dirname(self)) + "/xdnd_source";
        NSPoint p = GuiScreenCentre(window.contentView);
        std::string xs = std::to_string((int)p.x), ys = std::to_string((int)p.y);
        std::vector<const char*> argv = {program.c_str(), xs.c_str(), ys.c_str()};
        for (const std::string& u : uris)
            argv.push_back(u.c_str());
        argv.push_back(nullptr);
        int rc = GuiWaitProcessPumping(GuiSpawn(argv.data()), 20000);
        return rc;
    }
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

// A drag whose list holds no file (another scheme, a file URL of another host) brings the handler
// no path, also right after a drag that brought files.
TEST_F(DropFromXClientTest, ADragWithoutFilesGivesNoPath)
{
    ASSERT_EQ(0, DropUris({"file:///srv/a"}));
    GuiPumpUntil([&] { return !drop.drops.empty(); }, 3000);
    drop.drops.clear();
    EXPECT_NE(2, DropUris({"https://example.invalid/x", "file://elsewhere/srv/a"}));  // refused or done
    GuiPumpEvents(200);
    for (const std::vector<std::string>& paths : drop.drops)
        EXPECT_TRUE(paths.empty()) << paths[0];
}

}  // namespace
