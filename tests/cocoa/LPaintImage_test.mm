// Under Xvfb: a platform image (the project's busy-cursor picture) carried into the drawing
// layer and drawn upright into a flipped paint context.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#import "cocoa/support/CocoaTestSupport.h"
#include "gui/LGuiImage.h"
#import "gui/LPaintImage.h"

namespace {

class PaintImageTest : protected CocoaAppFirst, public ::testing::Test {};

TEST_F(PaintImageTest, AnImageKeepsItsPixelsAndDrawsUprightInAFlippedContext)
{
    @autoreleasepool {
        NSImage* ns = [[[NSImage alloc] initWithContentsOfFile:@RAVELIN_SOURCE_DIR "/resources/png/345.png"] autorelease];
        ASSERT_NE(nil, ns);
        LCGImageRef img = LPaintCreateImageFromNSImage(ns);
        ASSERT_NE(nullptr, img);
        EXPECT_EQ(32, LCGImageGetWidth(img));
        // Rows 2 and 3 are the top plate (black), rows 0 and 1 clear; row 20 holds sand.
        EXPECT_EQ(0u, LCGImageGetPixel(img, 10, 0));
        EXPECT_EQ(0xFF000000u, LCGImageGetPixel(img, 10, 2));
        EXPECT_EQ(0xFFDEAA3Cu, LCGImageGetPixel(img, 16, 24));

        LGuiImage gi(img);
        LCGImageRelease(img);
        LCGContextRef cg = LCGBitmapContextCreate(40, 40);
        LCGContextTranslateCTM(cg, 0, 40);
        LCGContextScaleCTM(cg, 1, -1);
        gi.Draw(cg, 4, 4);
        EXPECT_EQ(0xFF000000u, LCGBitmapContextGetPixel(cg, 14, 6));  // the top plate on top
        EXPECT_EQ(0u, LCGBitmapContextGetPixel(cg, 14, 4));
        EXPECT_EQ(0xFFDEAA3Cu, LCGBitmapContextGetPixel(cg, 20, 28));
        gi.Draw(cg, 0, 0, 0, 0);  // nothing for an empty rectangle
        LGuiImage none;
        none.Draw(cg, 0, 0);
        EXPECT_EQ(0u, LCGBitmapContextGetPixel(cg, 0, 0));
        LCGContextRelease(cg);
        EXPECT_EQ(nullptr, LPaintCreateImageFromNSImage(nil));
    }
}

}  // namespace
