// Images and icons by resource name under a temporary resources root: the look-up order of
// the kinds, a missing resource, refused names, the icon's size, type icons that never read
// the listed file, and an icon into an image view.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <string>

#import "cocoa/LCocoaImageControlImpl.h"
#import "cocoa/support/CocoaTestIcons.h"
#import "cocoa/support/CocoaTestSupport.h"
#import "cocoa/support/CocoaTestWindows.h"
#include "gui/LBitmapVariationHelper.h"
#include "gui/LGuiIcon.h"
#include "gui/LGuiJPG.h"

namespace {

// The colour of the icon's centre pixel as 0xRRGGBB.
unsigned Centre(NSImage* image)
{
    std::vector<uint8_t> px;
    int w, h;
    if (!LBitmapVariationHelper::GetPixels(image, px, w, h)) return 0xFFFFFFFF;
    const uint8_t* p = &px[((size_t)(h / 2) * w + w / 2) * 4];
    return (unsigned)p[2] << 16 | (unsigned)p[1] << 8 | p[0];
}

class IconTest : protected CocoaAppFirst, public ::testing::Test {
protected:
    void SetUp() override { pool = [[NSAutoreleasePool alloc] init]; }
    void TearDown() override { [pool drain]; }
    // Moves png/<id>.png (written by the icon root) to <kind>/<name>.<kind>, as that kind.
    void Convert(int id, const char* kind, const char* name)
    {
        std::string from = icons.root + "/png/" + std::to_string(id) + ".png";
        std::string dir = icons.root + "/" + kind;
        NSFileManager* fm = [NSFileManager defaultManager];
        [fm createDirectoryAtPath:[NSString stringWithUTF8String:dir.c_str()] withIntermediateDirectories:YES attributes:[NSDictionary dictionary] error:NULL];
        NSString* to = [NSString stringWithFormat:@"%s/%s.%s", dir.c_str(), name, kind];
        if (strcmp(kind, "tiff") == 0) {
            NSImage* image = [[[NSImage alloc] initWithContentsOfFile:[NSString stringWithUTF8String:from.c_str()]] autorelease];
            [[image TIFFRepresentation] writeToFile:to atomically:YES];
            [fm removeItemAtPath:[NSString stringWithUTF8String:from.c_str()] error:NULL];
        } else {
            [fm moveItemAtPath:[NSString stringWithUTF8String:from.c_str()] toPath:to error:NULL];
        }
    }
    NSAutoreleasePool* pool = nil;
    CocoaTestIconRoot icons;
};

TEST_F(IconTest, TiffComesBeforePngAndTheSizeIsTheWidth)
{
    ASSERT_TRUE(icons.Add(7, 200, 0, 0));
    Convert(7, "tiff", "120");
    ASSERT_TRUE(icons.Add(120, 0, 0, 200));
    LGuiIcon icon(120);
    ASSERT_TRUE(icon.HasImage());
    EXPECT_EQ(0xC80000u, Centre(icon.image));  // the red TIFF, not the blue PNG
    EXPECT_EQ(32, icon.size);
}

TEST_F(IconTest, AMissingResourceLoadsNothing)
{
    ASSERT_TRUE(icons.Add(5, 0, 200, 0));
    LGuiCocoaImage image;
    ASSERT_TRUE(image.LoadFromResource("5"));
    EXPECT_FALSE(image.LoadFromResource("6"));
    EXPECT_NE(nil, image.image);  // kept
    LGuiIcon icon(5);
    EXPECT_FALSE(icon.LoadFromResource("6"));
    EXPECT_EQ(nil, icon.image);
    EXPECT_EQ(0, icon.size);
    for (const char* bad : {"", "../png/5", "png/5", ".5"})
        EXPECT_FALSE(LGuiIcon().LoadFromResource(bad)) << bad;
    LGuiIcon copy(5);
    LGuiIcon other = copy;
    EXPECT_EQ(copy.image, other.image);
    EXPECT_EQ(32, other.size);
}

TEST_F(IconTest, JpgLooksInEveryKindInItsOrder)
{
    EXPECT_STREQ("cur", LGuiJPG::SupportedFormats[0]);
    EXPECT_STREQ("jpg", LGuiJPG::SupportedFormats[4]);
    ASSERT_TRUE(icons.Add(1, 0, 0, 200));  // png/1.png
    ASSERT_TRUE(icons.Add(2, 200, 0, 0));
    Convert(2, "jpg", "1");  // a PNG under jpg/1.jpg: png comes first
    LGuiJPG jpg;
    ASSERT_TRUE(jpg.LoadFromResource("1"));
    EXPECT_EQ(0x0000C8u, Centre(jpg.image));
    ASSERT_TRUE(icons.Add(3, 0, 200, 0));
    Convert(3, "jpg", "9");
    ASSERT_TRUE(jpg.LoadFromResource("9"));
    EXPECT_EQ(0x00C800u, Centre(jpg.image));
    EXPECT_FALSE(jpg.LoadFromResource("10"));
}

TEST_F(IconTest, TheTypeIconNeverReadsTheFile)
{
    ASSERT_TRUE(icons.Add(4, 10, 220, 10));
    std::string file = icons.root + "/png/4.png";
    LGuiIcon icon;
    bool got = icon.LoadFromFileInfo(file.c_str(), 0);
    EXPECT_EQ(0, icon.size);
    if (got) EXPECT_NE(0x0ADC0Au, Centre(icon.image));  // the platform's PNG icon, not the file
    EXPECT_FALSE(icon.LoadFromFileInfo("/tmp/noextension", 0));
}

TEST_F(IconTest, AnIconIntoAnImageView)
{
    ASSERT_TRUE(icons.Add(8, 200, 200, 0));
    RecordingWindow w;
    ASSERT_TRUE(w.Create(300, 200));
    w.AddIcon(50, 0, 10, 10, 0, 0);
    LGuiIcon icon(8);
    w.SetIconIcon(50, icon);
    LCocoaImageControlImpl* view = (LCocoaImageControlImpl*)w.GetControlHandle(50);
    ASSERT_TRUE([view isKindOfClass:[LCocoaImageControlImpl class]]);
    EXPECT_EQ(icon.image, [view image]);
    w.DestroyCommon();
}

}  // namespace
