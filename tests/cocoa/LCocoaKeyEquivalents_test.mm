// Key equivalents: the text controls' shared handling and the windows' plain-space rule.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#import "cocoa/support/CocoaTestSupport.h"
#import "cocoa/support/CocoaTestWindows.h"
#import "cocoa/LCocoaViewBase.h"
#import "cocoa/LCocoaViewCategory.h"

@interface LCopyProbeView : NSView {
@public
    int copies;
    int keyDowns;
}
@end
@implementation LCopyProbeView
- (BOOL)acceptsFirstResponder
{
    return YES;
}
- (void)copy:(id)sender
{
    copies++;
}
- (void)keyDown:(NSEvent*)e
{
    keyDowns++;
}
@end

@interface LSpaceDelegate : NSObject <NSWindowDelegate> {
@public
    int spaces;
}
@end
@implementation LSpaceDelegate
- (void)keyDown:(NSEvent*)e
{
    spaces++;
}
@end

namespace {

NSEvent* Key(NSString* chars, NSUInteger modifiers, NSWindow* window)
{
    return [NSEvent keyEventWithType:NSKeyDown
                            location:NSZeroPoint
                       modifierFlags:modifiers
                           timestamp:0
                        windowNumber:[window windowNumber]
                             context:nil
                          characters:chars
         charactersIgnoringModifiers:chars
                           isARepeat:NO
                             keyCode:0];
}

class KeyEquivalentsTest : protected CocoaAppFirst, public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(w.Create(300, 200));
        w.Show();
        probe = [[[LCopyProbeView alloc] initWithFrame:NSMakeRect(10, 10, 50, 20)] autorelease];
        [w.GetContentView() addSubview:probe];
        [w.cocoaWindow makeFirstResponder:probe];
    }
    void TearDown() override
    {
        if (w.IsWindowValid()) w.DestroyCommon();
    }
    RecordingWindow w;
    LCopyProbeView* probe = nil;
};

TEST_F(KeyEquivalentsTest, CommandCopyGoesThroughTheResponderChain)
{
    ASSERT_EQ(probe, [w.cocoaWindow firstResponder]);
    EXPECT_TRUE([probe performKeyEquivalentCommon:Key(@"c", NSCommandKeyMask, w.cocoaWindow)]);
    EXPECT_EQ(1, probe->copies);
    // With Caps Lock down the key is not a plain Command key: no copy.
    [probe performKeyEquivalentCommon:Key(@"c", NSCommandKeyMask | NSAlphaShiftKeyMask, w.cocoaWindow)];
    EXPECT_EQ(1, probe->copies);
}

TEST_F(KeyEquivalentsTest, EscapeIsLeftAloneOtherKeysComeBackLater)
{
    EXPECT_FALSE([probe performKeyEquivalentCommon:Key(@"\x1b", 0, w.cocoaWindow)]);
    EXPECT_TRUE([probe performKeyEquivalentCommon:Key(@"k", 0, w.cocoaWindow)]);
    EXPECT_EQ(0, probe->keyDowns);  // re-sent on the next turn, not at once
    EXPECT_TRUE(CocoaTestPumpUntil([&] { return probe->keyDowns == 1; }, 2));
    // A view that is not first responder takes nothing.
    NSView* other = [[[NSView alloc] initWithFrame:NSMakeRect(0, 0, 5, 5)] autorelease];
    [w.GetContentView() addSubview:other];
    EXPECT_FALSE([other performKeyEquivalentCommon:Key(@"c", NSCommandKeyMask, w.cocoaWindow)]);
}

TEST_F(KeyEquivalentsTest, PlainSpaceGoesToTheDelegateUnlessTyping)
{
    NSWindow* win = w.cocoaWindow;
    id manager = [win delegate];
    LSpaceDelegate* d = [[[LSpaceDelegate alloc] init] autorelease];
    [win setDelegate:d];
    EXPECT_TRUE([win performKeyEquivalent:Key(@" ", 0, win)]);
    EXPECT_EQ(1, d->spaces);
    [win performKeyEquivalent:Key(@" ", NSShiftKeyMask, win)];  // a modifier: not the rule
    EXPECT_EQ(1, d->spaces);
    // While text is being edited the space belongs to the text.
    NSTextField* field = [[[NSTextField alloc] initWithFrame:NSMakeRect(10, 40, 150, 22)] autorelease];
    [w.GetContentView() addSubview:field];
    [win makeFirstResponder:field];
    [win performKeyEquivalent:Key(@" ", 0, win)];
    EXPECT_EQ(1, d->spaces);
    [win setDelegate:manager];
}

}  // namespace
