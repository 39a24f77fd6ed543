// Under Xvfb: cursors made from image resources: the hotspot from the cursor file, the centre
// rule without one, the cache, a missing image, and the hidden flag.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#import "cocoa/support/CocoaTestSupport.h"
#include "gui/LGuiCursor.h"
#include "gui/LGuiResources.h"
#include "support/TestFileTree.h"

namespace {

struct TempRoot {
    TempRoot()
    {
        char tmpl[] = "/tmp/resources-test-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempRoot()
    {
        LGuiSetResourcesRoot(nullptr);
        TestRemoveTree(path);
    }
    void Copy(const char* from, const char* kind, const char* name)
    {
        const std::string folder = path + "/" + kind;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        ASSERT_FALSE(error) << folder << ": " << error.message();
        std::filesystem::copy_file(from, folder + "/" + name, std::filesystem::copy_options::overwrite_existing, error);
        ASSERT_FALSE(error) << from << ": " << error.message();
    }
    std::string path;
};

class CursorTest : protected CocoaAppFirst, public ::testing::Test {
protected:
    void SetUp() override { pool = [[NSAutoreleasePool alloc] init]; }
    void TearDown() override { [pool drain]; }
    NSAutoreleasePool* pool = nil;
};

TEST_F(CursorTest, TheInstalledBusyCursorTakesItsHotspotFromItsCursorFile)
{
    char root[260];
    ASSERT_TRUE(LGuiGetResourcesRoot(root));  // beside the test program
    LGuiCursor::SetWaiting();
    NSCursor* busy = [NSCursor currentCursor];
    ASSERT_NE([NSCursor arrowCursor], busy) << root;
    EXPECT_EQ(15, (int)[busy hotSpot].x);
    EXPECT_EQ(15, (int)[busy hotSpot].y);
    LGuiCursor::Restore();
    EXPECT_EQ([NSCursor arrowCursor], [NSCursor currentCursor]);
    LGuiCursor::SetWaiting();  // from the cache
    EXPECT_EQ(busy, [NSCursor currentCursor]);
    LGuiCursor::Restore();
}

TEST_F(CursorTest, WithoutACursorFileTheHotspotIsTheImagesCentre)
{
    TempRoot t;
    t.Copy(RAVELIN_SOURCE_DIR "/resources/png/345.png", "png", "777.png");  // 32 x 32, no 777.cur
    LGuiSetResourcesRoot(t.path.c_str());
    LGuiCursor::SetResource(777, -1, -1);
    NSCursor* c = [NSCursor currentCursor];
    EXPECT_EQ(15, (int)[c hotSpot].x);
    EXPECT_EQ(15, (int)[c hotSpot].y);
    // Given coordinates are used as they are.
    t.Copy(RAVELIN_SOURCE_DIR "/resources/png/345.png", "png", "778.png");
    LGuiCursor::SetResource(778, 3, 4);
    EXPECT_EQ(3, (int)[[NSCursor currentCursor] hotSpot].x);
    // No image: the cursor stays as it is.
    LGuiCursor::Restore();
    LGuiCursor::SetResource(779, -1, -1);
    EXPECT_EQ([NSCursor arrowCursor], [NSCursor currentCursor]);
}

TEST_F(CursorTest, RestoreShowsAPointerTheLibraryHid)
{
    LGuiCursor::Hide();
    EXPECT_TRUE(LGuiCursor::IsHidden());
    LGuiCursor::Restore();
    EXPECT_FALSE(LGuiCursor::IsHidden());
}

}  // namespace
