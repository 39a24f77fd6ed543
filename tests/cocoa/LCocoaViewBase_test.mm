// The base view's key routing and handler rules.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#import "cocoa/support/CocoaTestSupport.h"
#import "cocoa/support/CocoaTestWindows.h"
#import "cocoa/LCocoaPaintControlImpl.h"
#import "cocoa/LCocoaViewBase.h"
#import "cocoa/LCocoaWindowContentView.h"

namespace {

class RecordingKeyHandler : public LKeyHandler {
public:
    bool EvChar(char c) override
    {
        chars.push_back(c);
        return takeChars;
    }
    bool EvKeyDown(LKey k) override
    {
        downs.push_back(k.value);
        return takeDowns;
    }
    bool EvKeyUp(LKey k) override
    {
        ups.push_back(k.value);
        return true;
    }
    std::vector<char> chars;
    std::vector<uint64_t> downs, ups;
    bool takeDowns = false;
    bool takeChars = true;
};

class KeyPaintControl : public CountingPaintControl {
public:
    bool EvKeyDown(LKey) override
    {
        keyDowns++;
        return false;
    }
    bool EvChar(char c) override
    {
        lastChar = c;
        return true;
    }
    int keyDowns = 0;
    char lastChar = 0;
};

NSEvent* KeyEvent(NSEventType type, NSString* chars, NSUInteger modifiers, NSWindow* window)
{
    return [NSEvent keyEventWithType:type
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

class ViewBaseTest : protected CocoaAppFirst, public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(w.Create(300, 200)); }
    void TearDown() override
    {
        if (w.IsWindowValid()) {
            [(LCocoaViewBase*)w.GetContentView() setKeyHandler:NULL];
            w.DestroyCommon();
        }
    }
    RecordingWindow w;
};

TEST_F(ViewBaseTest, PlainInitGivesNilAndFixedAnswers)
{
    EXPECT_EQ(nil, [[LCocoaViewBase alloc] init]);
    LCocoaViewBase* v = [[[LCocoaViewBase alloc] initWithRect:NSMakeRect(0, 0, 10, 10) llibWindow:&w] autorelease];
    EXPECT_TRUE([v isFlipped]);
    EXPECT_FALSE([v canBecomeKeyView]);
    EXPECT_FALSE([v isOpaque]);
    [v setOpaque:YES];
    EXPECT_TRUE([v isOpaque]);
    EXPECT_EQ(static_cast<LMacWindow*>(&w), [v llibWindow]);
    EXPECT_FALSE([v acceptsFirstResponder]);
}

TEST_F(ViewBaseTest, SecondKeyHandlerDoesNotReplaceTheFirst)
{
    LCocoaViewBase* content = (LCocoaViewBase*)w.GetContentView();
    RecordingKeyHandler first, second;
    [content setKeyHandler:&first];
    [content setKeyHandler:&second];
    EXPECT_EQ(&first, [content keyHandler]);
    EXPECT_TRUE([content acceptsFirstResponder]);
    [content setKeyHandler:NULL];
    EXPECT_EQ(nullptr, [content keyHandler]);
    [content setKeyHandler:&second];
    EXPECT_EQ(&second, [content keyHandler]);
}

TEST_F(ViewBaseTest, KeysReachTheKeyHandlerThroughTheWindow)
{
    LCocoaViewBase* content = (LCocoaViewBase*)w.GetContentView();
    RecordingKeyHandler h;
    [content setKeyHandler:&h];
    NSWindow* win = w.cocoaWindow;
    [win keyDown:KeyEvent(NSKeyDown, @"a", 0, win)];
    ASSERT_EQ(1u, h.downs.size());
    EXPECT_EQ((uint64_t)'A', h.downs[0] & 0xFFFF);  // the key value holds the upper-case character
    ASSERT_EQ(1u, h.chars.size());
    EXPECT_EQ('a', h.chars[0]);  // the typed character
    EXPECT_EQ((uint64_t)'A', LKeyHandler::KeyDown.value & 0xFFFF);
    // Command held and not taken: no EvChar, the key goes on.
    EXPECT_FALSE([content handleKeyDown:KeyEvent(NSKeyDown, @"q", NSCommandKeyMask, win)]);
    EXPECT_EQ(1u, h.chars.size());
    // Key up reports the key without its modifier bits.
    [win keyUp:KeyEvent(NSKeyUp, @"b", NSShiftKeyMask, win)];
    ASSERT_EQ(1u, h.ups.size());
    EXPECT_EQ((uint64_t)'B', h.ups[0]);
    // A disabled view's handler is not ready.
    [(LCocoaWindowContentView*)content setEnabled:NO];
    EXPECT_FALSE([content handleKeyDown:KeyEvent(NSKeyDown, @"c", 0, win)]);
    EXPECT_EQ(2u, h.downs.size());
    [(LCocoaWindowContentView*)content setEnabled:YES];
}

TEST_F(ViewBaseTest, PaintHostKeysGoToThePaintControl)
{
    LCocoaPaintControlImpl* host =
        [[[LCocoaPaintControlImpl alloc] initWithRect:NSMakeRect(0, 0, 50, 50) cid:3 llibWindow:&w] autorelease];
    [w.GetContentView() addSubview:host];
    NSWindow* win = w.cocoaWindow;
    EXPECT_FALSE([host handleKeyDown:KeyEvent(NSKeyDown, @"x", 0, win)]);  // no paint control yet
    KeyPaintControl pc;
    [host setPaintControl:&pc];
    EXPECT_TRUE([host handleKeyDown:KeyEvent(NSKeyDown, @"x", 0, win)]);
    EXPECT_EQ(1, pc.keyDowns);
    EXPECT_EQ('x', pc.lastChar);
    EXPECT_FALSE([host handleKeyDown:KeyEvent(NSKeyDown, @"x", NSCommandKeyMask, win)]);
    [host setPaintControl:NULL];
}

TEST_F(ViewBaseTest, DropHandlerRegistersFileTypes)
{
    LCocoaViewBase* content = (LCocoaViewBase*)w.GetContentView();
    class NullDrop : public LDragDropHandler {
    } drop;
    [content setDragDropHandler:&drop];
    EXPECT_EQ(&drop, [content dragDropHandler]);
    EXPECT_TRUE([[content registeredDraggedTypes] containsObject:NSFilenamesPboardType]);
    [content setDragDropHandler:NULL];
    EXPECT_EQ(0u, [[content registeredDraggedTypes] count]);
}

}  // namespace
