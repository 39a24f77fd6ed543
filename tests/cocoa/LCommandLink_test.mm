// Under Xvfb: command links measured, plain, hovered and pressed by the pointer (a click posts
// the id, a press that leaves and comes back does not), and a custom-drawn cool button.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <string>

#import "cocoa/LCocoaCommandLinkButton.h"
#import "cocoa/support/CocoaTestSupport.h"
#import "cocoa/support/CocoaTestWindows.h"
#include "gui/LCommandLinkButton.h"
#include "gui/LCoolButtonContainer.h"
#include "gui/LPaintSurface.h"

namespace {

NSColor* ReadBack(NSView* view, double x, double y)
{
    [view display];
    [view lockFocus];
    NSBitmapImageRep* rep = [[NSBitmapImageRep alloc] initWithFocusedViewRect:[view bounds]];
    [view unlockFocus];
    NSColor* c = [[rep colorAtX:(NSInteger)x y:(NSInteger)y] colorUsingColorSpaceName:NSDeviceRGBColorSpace];
    [rep release];
    return c;
}
int Red(NSColor* c) { return (int)([c redComponent] * 255 + 0.5); }

class CommandLinkTest : protected CocoaAppFirst, public ::testing::Test {
protected:
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        // The pointer starts away from where the links will be, so entering one is a real move.
        // Without --sync: a synchronous move to where the pointer already is waits for ever.
        const char* away[] = {"xdotool", "mousemove", "2", "2", nullptr};
        ASSERT_TRUE(CocoaTestRun(away));
        ASSERT_TRUE(w.Create(600, 400));
        w.bInitialised = true;
        w.Show();
        [w.cocoaWindow makeKeyAndOrderFront:nil];
    }
    void TearDown() override
    {
        if (w.IsWindowValid()) w.DestroyCommon();
        CocoaTestPump(0.03);
        [pool drain];
    }
    LCommandLinkButton* Add(int id, const char* title, const char* desc, int y)
    {
        LCommandLinkButton* b = LCommandLinkButton::AddCommandLink(w, id, title, desc);
        int bw, bh;
        b->MeasureCommandLinkButtonSizePixels(bw, bh);
        w.MoveControlPixels(id, 20, y, bw, bh);
        return b;
    }
    NSAutoreleasePool* pool = nil;
    RecordingWindow w;
};

TEST_F(CommandLinkTest, MeasuresItsContentWithTheCellMargins)
{
    ASSERT_EQ(8, (int)w.charWidthPixels);
    std::string longText;
    for (int i = 0; i < 60; ++i)
        longText += "word ";
    LCommandLinkButton* b = LCommandLinkButton::AddCommandLink(w, 200, "Title", longText.c_str());
    ASSERT_NE(nullptr, b);
    int bw, bh;
    b->MeasureCommandLinkButtonSizePixels(bw, bh);
    EXPECT_EQ(496 + 44, bw);  // wrapped at r(62 cw)
    int sw, sh;
    LCommandLinkButton::MeasureCommandLinkButtonSizePixels(w, 200, sw, sh);
    EXPECT_EQ(bw, sw);
    EXPECT_EQ(bh, sh);
    // A short description: its own width + r(1.5 cw).
    LCommandLinkButton* c = LCommandLinkButton::AddCommandLink(w, 201, "T", "Short one");
    LPaintContext ctx;
    c->SetFontSize(ctx, false);
    float dw, dh;
    LPaintSurface::MeasureText(ctx, dw, dh, "Short one", LBoundingBox2T<float>(), LDrawTextFormat());
    c->SetFontSize(ctx, true);
    float tw, th;
    LPaintSurface::MeasureText(ctx, tw, th, "T", LBoundingBox2T<float>(), LDrawTextFormat());
    c->MeasureCommandLinkButtonSizePixels(bw, bh);
    EXPECT_EQ((int)ceilf(dw) + 12 + 44, bw);
    // 2 m + 3 r(0.59 ch): 34 for the 8 x 17 cell; this platform's cell is measured.
    int margins = 2 * (int)(0.25 * w.charWidthPixels + 0.5) + 3 * (int)(0.59 * w.charHeightPixels + 0.5);
    EXPECT_EQ((int)ceilf(th) + (int)ceilf(dh) + margins, bh);
    // Not a command link: 0 x 0.
    NSButton* other = [[[NSButton alloc] initWithFrame:NSMakeRect(0, 0, 10, 10)] autorelease];
    [other setTag:202];
    [w.GetContentView() addSubview:other];
    LCommandLinkButton::MeasureCommandLinkButtonSizePixels(w, 202, sw, sh);
    EXPECT_EQ(0, sw);
}

TEST_F(CommandLinkTest, PlainHoveredAndPressedByThePointer)
{
    LCommandLinkButton* b = Add(200, "Download the update", "The new version is fetched and installed now.", 40);
    Add(201, "", "An empty title keeps its bullet.", 160);
    NSView* v = b->view;
    CocoaTestPump(0.3);
    int m = 2;
    int background = Red([[NSColor windowBackgroundColor] colorUsingColorSpaceName:NSDeviceRGBColorSpace]);
    EXPECT_NEAR(background, Red(ReadBack(v, m + 4, m + 4)), 2);  // no panel
    EXPECT_TRUE(CocoaTestScreenshot("command-link-plain"));
    int x, y;
    CocoaTestViewScreenPoint(v, NSMakePoint(b->width / 2, b->height / 2), x, y);
    ASSERT_TRUE(CocoaTestMouseMove(x, y));
    ASSERT_TRUE(CocoaTestPumpUntil([&] { return b->bHover; }, 5));
    EXPECT_NEAR(225, Red(ReadBack(v, m + 4, m + 4)), 2);
    EXPECT_TRUE(CocoaTestScreenshot("command-link-hovered"));
    ASSERT_TRUE(CocoaTestMouseDown());
    ASSERT_TRUE(CocoaTestPumpUntil([&] { return b->bPressed; }, 5));
    EXPECT_NEAR(200, Red(ReadBack(v, m + 4, m + 4)), 2);
    EXPECT_TRUE(CocoaTestScreenshot("command-link-pressed"));
    ASSERT_TRUE(CocoaTestMouseUp());
    ASSERT_TRUE(CocoaTestPumpUntil([&] { return !w.commands.empty(); }, 5));
    EXPECT_EQ(200, w.commands[0].first);
    EXPECT_FALSE(b->bPressed);
}

TEST_F(CommandLinkTest, APressThatLeavesAndComesBackPostsNothing)
{
    LCommandLinkButton* b = Add(200, "Title", "Description", 40);
    CocoaTestPump(0.3);
    int x, y;
    CocoaTestViewScreenPoint(b->view, NSMakePoint(b->width / 2, b->height / 2), x, y);
    ASSERT_TRUE(CocoaTestMouseMove(x, y));
    ASSERT_TRUE(CocoaTestPumpUntil([&] { return b->bHover; }, 5));
    ASSERT_TRUE(CocoaTestMouseDown());
    ASSERT_TRUE(CocoaTestPumpUntil([&] { return b->bPressed; }, 5));
    ASSERT_TRUE(CocoaTestMouseMove(x, y + 200));
    ASSERT_TRUE(CocoaTestPumpUntil([&] { return !b->bHover; }, 5));
    ASSERT_TRUE(CocoaTestMouseMove(x, y));
    CocoaTestPump(0.3);
    ASSERT_TRUE(CocoaTestMouseUp());
    CocoaTestPump(0.5);
    EXPECT_TRUE(w.commands.empty());
}

// A window that draws its own buttons, and a button view that asks it to.
class Painter : public LCoolButtonContainer {
public:
    void CoolButtonCustomDraw(LPaintContext& ctx, int id) override
    {
        ids.push_back(id);
        int w = 0, h = 0;
        ctx.GetClientAreaDimensions(w, h);
        LPaintSurface::FillRect(ctx, LGuiSolidBrush(LGuiRGBA(30, 120, 200, 255)), 0, 0, (float)w, (float)h);
        ctx.textColour = LGuiRGBA(255, 255, 255, 255);
        LPaintSurface::_DrawText(ctx, "Cool", 0, 0, (float)w, (float)h, 1, 1, 0, 0, true);
    }
    std::vector<int> ids;
};

}  // namespace

@interface CustomDrawnButton : NSButton {
@public
    LCoolButtonContainer* container;
}
@end
@implementation CustomDrawnButton
- (void)drawRect:(NSRect)dirty
{
    if (container == nullptr || !container->EvCoolButtonCustomDraw((int)[self tag], [NSGraphicsContext currentContext], dirty))
        [super drawRect:dirty];
}
@end

namespace {

TEST_F(CommandLinkTest, ACustomDrawnCoolButton)
{
    Painter painter;
    EXPECT_FALSE(painter.EvCoolButtonCustomDraw(300, nil, NSMakeRect(0, 0, 10, 10)));  // no window yet
    painter.CoolButtonContainerInit(w);
    CustomDrawnButton* button = [[[CustomDrawnButton alloc] initWithFrame:NSMakeRect(40, 250, 120, 32)] autorelease];
    [button setTag:300];
    button->container = &painter;
    [w.GetContentView() addSubview:button];
    NSColor* c = ReadBack(button, 5, 5);
    ASSERT_FALSE(painter.ids.empty());
    EXPECT_EQ(300, painter.ids[0]);
    EXPECT_EQ(30, Red(c));
    EXPECT_TRUE(CocoaTestScreenshot("cool-button-custom-drawn"));
    EXPECT_FALSE(painter.EvCoolButtonCustomDraw(301, nil, NSMakeRect(0, 0, 10, 10)));  // no such control
}

}  // namespace
