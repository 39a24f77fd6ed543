// Under Xvfb: what the creation operations make (class, frame, kind) and the by-id rules that
// need no input events.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <string>

#import "cocoa/LCocoaButtonImpl.h"
#import "cocoa/LCocoaFrameworkStandIns.h"
#import "cocoa/LCocoaGroupImpl.h"
#import "cocoa/LCocoaHyperLinkImpl.h"
#import "cocoa/LCocoaImageControlImpl.h"
#import "cocoa/LCocoaRadioButtonGroupImpl.h"
#import "cocoa/LCocoaTabViewImpl.h"
#import "cocoa/LCocoaTextInputImpl.h"
#import "cocoa/LCocoaTextInputPasswdImpl.h"
#import "cocoa/LCocoaTextStaticImpl.h"
#import "cocoa/LCocoaWindowContentView.h"
#import "cocoa/LNumberValueFormatter.h"
#include "gui/LControlFlags.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"

namespace {

bool AcceptAll(LWindow&, const char*) { return true; }

class ControlCreationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        ASSERT_TRUE(window.Create(500, 400));
    }
    void TearDown() override
    {
        if (window.contentView) window.DestroyCommon();
        GuiPumpEvents(30);
        [pool drain];
    }
    NSRect Frame(int id) { return [window.GetControlHandle(id) frame]; }
    NSAutoreleasePool* pool = nil;
    GuiTestWindow window;
};

TEST_F(ControlCreationTest, OkCancelAndHelpButtons)
{
    window.AddOk(100, 50, 100);
    window.AddCancel(210, 50, 100);
    window.AddHelp(10, 50);
    LCocoaButtonImpl* ok = (LCocoaButtonImpl*)window.GetControlHandle('ok  ');
    ASSERT_TRUE([ok isKindOfClass:[LCocoaButtonImpl class]]);
    EXPECT_TRUE(NSEqualRects(NSMakeRect(98, 50, 104, 25), [ok frame]));
    EXPECT_STREQ("\r", [[ok keyEquivalent] UTF8String]);
    EXPECT_STREQ("OK", [[ok title] UTF8String]);
    EXPECT_TRUE([ok isTypePushButton]);
    LCocoaButtonImpl* cancel = (LCocoaButtonImpl*)window.GetControlHandle('not!');
    EXPECT_STREQ("\x1b", [[cancel keyEquivalent] UTF8String]);
    EXPECT_STREQ("Cancel", [[cancel title] UTF8String]);
    LCocoaButtonImpl* help = (LCocoaButtonImpl*)window.GetControlHandle('ahlp');
    EXPECT_TRUE(NSEqualRects(NSMakeRect(8, 50, 25, 25), [help frame]));
    EXPECT_TRUE([help isTypeHelpButton]);
    EXPECT_FALSE([help isTypePushButton]);
}

TEST_F(ControlCreationTest, ButtonKindsFromFlags)
{
    LButtonFlags image;
    image.imageKind = 1;
    image.textPlacement = 2;
    window.AddButton(1, "", image);
    window.AddButton(2, "Below", image);
    LButtonFlags toggle;
    toggle.toggle = 1;
    toggle.textPlacement = 1;
    window.AddButton(3, "Toggle", toggle);
    window.AddCheckBox(4, "Check", 10, 10, 100, 20);
    LCocoaButtonImpl* b1 = (LCocoaButtonImpl*)window.GetControlHandle(1);
    LCocoaButtonImpl* b2 = (LCocoaButtonImpl*)window.GetControlHandle(2);
    EXPECT_EQ(NSImageOnly, [b1 imagePosition]);
    EXPECT_EQ(NSImageAbove, [b2 imagePosition]);
    EXPECT_TRUE([b1 isTypeCoolButton]);
    EXPECT_TRUE([(LCocoaButtonImpl*)window.GetControlHandle(3) isTypeCheckButton]);
    EXPECT_TRUE([(LCocoaButtonImpl*)window.GetControlHandle(4) isTypeCheckBox]);
    EXPECT_TRUE(NSEqualRects(NSMakeRect(10, 10, 100, 20), Frame(4)));  // not aligned, as given
    EXPECT_TRUE(NSEqualRects(NSMakeRect(0, -300, 500, 30), Frame(1)));
}

TEST_F(ControlCreationTest, ButtonWidthFollowsItsTitle)
{
    window.AddPushButton(1, "OK", 0, 0, 80, 21);
    window.AddPushButton(2, "A much longer button title", 0, 30, 80, 21);
    int shortWidth = window.MeasureButtonWidthPixels(1);
    int longWidth = window.MeasureButtonWidthPixels(2);
    EXPECT_GT(shortWidth, 4);
    EXPECT_GT(longWidth, shortWidth + 50);
    window.AddStatic(3, "label");
    EXPECT_EQ(0, window.MeasureButtonWidthPixels(3));
    EXPECT_EQ(0, window.MeasureButtonWidthPixels(99));
}

TEST_F(ControlCreationTest, RadioGroups)
{
    // Before any group box: a group of its own over the whole content view.
    window.AddRadioButton(1, "Alone", 10, 10, 100, 20);
    NSView* alone = [window.GetControlHandle(1) superview];
    ASSERT_TRUE([alone isKindOfClass:[LCocoaRadioButtonGroupImpl class]]);
    EXPECT_TRUE(NSEqualRects([window.contentView bounds], [alone frame]));
    window.AddGroup(5, "Mode", 10, 40, 200, 80);
    window.AddRadioButton(2, "One", 20, 60, 100, 20);
    window.AddRadioButton(3, "Two", 20, 85, 100, 20);
    NSView* group = [window.GetControlHandle(2) superview];
    EXPECT_EQ(group, [window.GetControlHandle(3) superview]);
    EXPECT_NE(alone, group);
    // The box lies behind every other control.
    EXPECT_EQ(window.GetControlHandle(5), [[window.contentView subviews] objectAtIndex:0]);
    // Disabling and enabling the group keeps a button disabled that was disabled before.
    [(NSControl*)window.GetControlHandle(3) setEnabled:NO];
    [(LCocoaRadioButtonGroupImpl*)group setEnabled:NO];
    EXPECT_FALSE([(NSControl*)window.GetControlHandle(2) isEnabled]);
    [(LCocoaRadioButtonGroupImpl*)group setEnabled:YES];
    EXPECT_TRUE([(NSControl*)window.GetControlHandle(2) isEnabled]);
    EXPECT_FALSE([(NSControl*)window.GetControlHandle(3) isEnabled]);
    window.SetRadioCheck(2, true);
    EXPECT_TRUE(window.GetRadioCheck(2));
}

TEST_F(ControlCreationTest, StaticTextsLinksAndImages)
{
    window.AddStatic(1, "Server:");
    EXPECT_TRUE([window.GetControlHandle(1) isKindOfClass:[LCocoaTextStaticImpl class]]);
    EXPECT_EQ((int)(window.charHeightPixels * 1.23f + 0.5f), (int)Frame(1).size.height);
    LStaticFlags centred;
    centred.alignment = 1;
    centred.vertAlignment = 1;
    window.AddStatic(2, "Centred", centred);
    EXPECT_EQ(NSCenterTextAlignment, [(NSTextField*)window.GetControlHandle(2) alignment]);
    EXPECT_EQ(1, [(LCocoaTextStaticImplCell*)[(NSTextField*)window.GetControlHandle(2) cell] vAlign]);
    window.AddHyperLink(3, "Home", "https://example.org/", 20, 40, 200, 34);  // pixels, scale 1
    EXPECT_TRUE(NSEqualRects(NSMakeRect(20, 40, 200, 34), Frame(3)));
    EXPECT_STREQ("https://example.org/", [[(LCocoaHyperLinkImpl*)window.GetControlHandle(3) url] UTF8String]);
    window.HLInit(3, "");
    EXPECT_EQ(nil, [(LCocoaHyperLinkImpl*)window.GetControlHandle(3) url]);
    window.AddIcon(4, 0, 10, 10, 32, 32);  // only ids above 0 are loaded
    EXPECT_TRUE([window.GetControlHandle(4) isKindOfClass:[LCocoaImageControlImpl class]]);
    EXPECT_EQ(nil, [(NSImageView*)window.GetControlHandle(4) image]);
    // Setting a static text twice keeps its font and alignment.
    window.SetStaticText(2, "Again");
    NSAttributedString* text = [(NSTextField*)window.GetControlHandle(2) attributedStringValue];
    NSParagraphStyle* style = [text attribute:NSParagraphStyleAttributeName atIndex:0 effectiveRange:NULL];
    EXPECT_EQ(NSCenterTextAlignment, [style alignment]);
    EXPECT_STREQ("Again", [[text string] UTF8String]);
}

// The number of text lines drawn in the view: bands of rows holding dark pixels, read back from
// the window's image.
int DrawnLines(NSView* view)
{
    [view display];
    NSRect r = [view bounds];
    [view lockFocus];
    NSBitmapImageRep* rep = [[[NSBitmapImageRep alloc] initWithFocusedViewRect:r] autorelease];
    [view unlockFocus];
    if (rep == nil) return -1;
    int lines = 0;
    bool inLine = false;
    for (NSInteger y = 0; y < [rep pixelsHigh]; y++) {
        bool ink = false;
        for (NSInteger x = 0; x < [rep pixelsWide] && !ink; x++) {
            NSColor* c = [[rep colorAtX:x y:y] colorUsingColorSpaceName:NSCalibratedRGBColorSpace];
            ink = ([c redComponent] + [c greenComponent] + [c blueComponent]) / 3 < 0.4;
        }
        if (ink && !inLine) lines++;
        inLine = ink;
    }
    return lines;
}

// A long text in a two-line static: wrapping (the default) draws it on two lines within the
// rectangle, also after the text is set again; truncation keeps one line. The text has no
// descenders, so the lines stay apart.
TEST_F(ControlCreationTest, LongStaticTextWrapsUnlessTruncated)
{
    const char* text = "Enter the remote name to use for this secure site and then wait a moment more";
    [window.cocoaWindow orderFront:nil];
    struct {
        int lineBreak;
        int lines;
    } cases[] = {{0, 2}, {2, 1}, {1, 1}};
    int id = 1;
    for (auto& c : cases) {
        LStaticFlags flags;
        flags.lineBreak = c.lineBreak;
        window.AddStatic(id, text, flags, 10, 10 + 60 * (id - 1), 300, 40);
        NSTextField* view = (NSTextField*)window.GetControlHandle(id);
        GuiPumpEvents(50);
        EXPECT_EQ(c.lines, DrawnLines(view)) << "line break " << c.lineBreak;
        window.SetStaticText(id, text);
        EXPECT_EQ(c.lines, DrawnLines(view)) << "line break " << c.lineBreak << ", set again";
        id++;
    }
    // The form without a rectangle, moved to two lines' height.
    LStaticFlags flags;
    window.AddStatic(id, text, flags);
    window.MoveControlPixels(id, 10, 190, 300, 40);
    GuiPumpEvents(50);
    EXPECT_EQ(2, DrawnLines(window.GetControlHandle(id)));
    EXPECT_TRUE(TakeScreenshot("static-text-wrapping"));
}

TEST_F(ControlCreationTest, StaticTextGreysOnlyInTheStandardColour)
{
    window.AddStatic(1, "standard");
    window.AddStatic(2, "custom");
    LGuiColorRef red;
    red.red = 0xC800;
    window.SetStaticTextColor(2, red);
    [(NSControl*)window.GetControlHandle(1) setEnabled:NO];
    [(NSControl*)window.GetControlHandle(2) setEnabled:NO];
    NSColor* grey = [[(NSTextField*)window.GetControlHandle(1) textColor] colorUsingColorSpaceName:NSCalibratedRGBColorSpace];
    EXPECT_NEAR(160.0 / 255, [grey redComponent], 0.01);
    NSColor* custom = [[(NSTextField*)window.GetControlHandle(2) textColor] colorUsingColorSpaceName:NSCalibratedRGBColorSpace];
    EXPECT_NEAR(200.0 / 255, [custom redComponent], 0.01);
    EXPECT_NEAR(0, [custom greenComponent], 0.01);
}

TEST_F(ControlCreationTest, InputsByFlags)
{
    LInputFlags password;
    password.password = 1;
    password.readOnly = 1;
    window.AddInput(1, password, 10, 10, 200);
    NSTextField* secure = (NSTextField*)window.GetControlHandle(1);
    EXPECT_TRUE([secure isKindOfClass:[LCocoaTextInputPasswdImpl class]]);
    EXPECT_FALSE([secure isKindOfClass:[LCocoaTextInputImpl class]]);
    EXPECT_FALSE([secure isEditable]);  // read-only applies to it
    EXPECT_TRUE(NSEqualRects(NSMakeRect(10, 10, 200, 21), [secure frame]));
    window.SetTextLimit(1, 3);
    window.TextPromptSet(1, "hint");
    window.SetText(1, "longer than three");
    char buf[260];
    window.GetText(1, buf);
    EXPECT_STREQ("longer than three", buf);

    LInputFlags number;
    number.numberOnly = 1;
    window.AddInput(2, number);
    NSTextField* digits = (NSTextField*)window.GetControlHandle(2);
    window.HandleEditControlFilter(2, AcceptAll);
    EXPECT_TRUE([[digits formatter] isKindOfClass:[LNumberValueFormatter class]]);
    window.SetTextLimit(2, 8);
    EXPECT_EQ(8u, [(LNumberValueFormatter*)[digits formatter] maximumTextLength]);

    // The read-only mark keeps the input without rectangle uneditable when enabled again.
    LInputFlags readOnly;
    readOnly.readOnly = 1;
    window.AddInput(3, readOnly);
    window.AddInput(4, readOnly, 10, 60, 200);
    for (int id : {3, 4}) {
        [(NSControl*)window.GetControlHandle(id) setEnabled:NO];
        [(NSControl*)window.GetControlHandle(id) setEnabled:YES];
    }
    EXPECT_FALSE([(NSTextField*)window.GetControlHandle(3) isEditable]);
    EXPECT_TRUE([(NSTextField*)window.GetControlHandle(3) isSelectable]);
    EXPECT_TRUE([(NSTextField*)window.GetControlHandle(4) isEditable]);
}

TEST_F(ControlCreationTest, PullDownAndComboByIdRules)
{
    NSView* list = window.AddPullDownList(1, 10, 10, 200, 21);
    EXPECT_TRUE(NSEqualRects(NSMakeRect(10, 10, 200, 24), [list frame]));
    window.PDLSetCurSel(1, 0);  // no items: nothing
    EXPECT_EQ(-1, window.PDLGetCurSel(1));
    EXPECT_EQ(0, window.PDLAddString(1, "one"));

    window.AddComboBox(2);
    window.CBAddString(2, "/pub");
    window.CBAddString(2, "/home");
    window.CBSetCurSel(2, 1);
    window.CBSetText(2, "/elsewhere");  // not an item: the selection stays
    char buf[260];
    EXPECT_STREQ("/elsewhere", window.CBGetText(2, buf));
    EXPECT_EQ(1, [(NSComboBox*)window.GetControlHandle(2) indexOfSelectedItem]);
    window.CBSetText(2, "/pub");
    EXPECT_EQ(0, [(NSComboBox*)window.GetControlHandle(2) indexOfSelectedItem]);
    EXPECT_EQ(-1, window.CBFindString(2, "/PUB"));
    window.CBDeleteItem(2, 0);
    EXPECT_EQ(1, window.CBGetCount(2));
    window.CBClear(2);
    EXPECT_EQ(0, window.CBGetCount(2));
    EXPECT_EQ(0, window.CBGetCount(1));  // not a combo box
    EXPECT_STREQ("", window.CBGetItemText(1, 0, buf));
}

TEST_F(ControlCreationTest, TabViewSelectionClamps)
{
    window.AddTabControl(1, 10, 10, 300, 200);
    window.TABSetCurSel(1, 2);  // no tabs: nothing
    EXPECT_EQ(-1, window.TABGetCurSel(1));
    window.TABInsertTab(1, 0, "General");
    window.TABInsertTab(1, 1, "Advanced");
    window.TABInsertTab(1, 2, "Transfer");
    window.HandleTABSelChange(1, 77);
    window.ShowWindow(true);
    GuiPumpEvents(100);
    window.commands.clear();
    window.TABSetCurSel(1, 7);
    EXPECT_EQ(2, window.TABGetCurSel(1));
    EXPECT_TRUE(window.Received(77));
    EXPECT_STREQ("Transfer", [(LCocoaTabViewImpl*)window.GetControlHandle(1) getTabLabel:2]);
    EXPECT_STREQ("", [(LCocoaTabViewImpl*)window.GetControlHandle(1) getTabLabel:5]);
}

TEST_F(ControlCreationTest, GroupWithoutTitleHasNone)
{
    window.AddGroup(1, "", 10, 10, 200, 100);
    window.AddGroup(2, "Titled", 10, 120, 200, 100);
    EXPECT_EQ(NSNoTitle, [(NSBox*)window.GetControlHandle(1) titlePosition]);
    EXPECT_EQ(NSAtTop, [(NSBox*)window.GetControlHandle(2) titlePosition]);
    window.AddHLine(3, 10, 230, 200);
    EXPECT_TRUE(NSEqualRects(NSMakeRect(10, 230, 200, 1), Frame(3)));
}

}  // namespace

namespace {

TEST_F(ControlCreationTest, EditViewsInTheirScrollViews)
{
    LEditFlags single;
    single.singleLine = 1;
    single.vertScroll = 1;
    single.horzScroll = 1;
    window.AddEdit(1, single, 10, 10, 200, 22);
    NSScrollView* scroll = (NSScrollView*)window.GetControlHandle(1);
    ASSERT_TRUE([scroll isKindOfClass:[NSScrollView class]]);
    EXPECT_FALSE([scroll hasVerticalScroller]);  // one line: never scroll bars
    EXPECT_FALSE([scroll hasHorizontalScroller]);
    EXPECT_EQ(NSNoBorder, [scroll borderType]);
    window.AddStatusWindow(2);
    NSScrollView* log = (NSScrollView*)window.GetControlHandle(2);
    window.MoveControlPixels(2, 10, 50, 300, 80);
    std::string lines;
    for (int i = 0; i < 60; i++)
        lines += "log line\n";
    window.SetText(2, lines.c_str());
    window.SetText(1, std::string(400, 'w').c_str());
    window.ShowWindow(true);
    GuiPumpEvents(200);
    [log tile];
    [scroll tile];
    EXPECT_TRUE([log hasVerticalScroller]);  // shown once the text is taller than the view
    EXPECT_FALSE([scroll hasVerticalScroller]);
    EXPECT_FALSE([scroll hasHorizontalScroller]);
    EXPECT_EQ(NSBezelBorder, [log borderType]);
    NSTextView* logView = (NSTextView*)[log documentView];
    ASSERT_TRUE([logView isKindOfClass:[NSTextView class]]);
    EXPECT_FALSE([logView isEditable]);

    window.SetText(1, "one line");
    char buf[260];
    window.GetText(1, buf);
    EXPECT_STREQ("one line", buf);
    window.SetTextLimit(1, 10);
    NSTextView* edit = (NSTextView*)[scroll documentView];
    EXPECT_FALSE([(id<NSTextViewDelegate>)[edit delegate] textView:edit
                                           shouldChangeTextInRange:NSMakeRange(8, 0)
                                                 replacementString:@"abc"]);
    EXPECT_TRUE([(id<NSTextViewDelegate>)[edit delegate] textView:edit
                                          shouldChangeTextInRange:NSMakeRange(8, 0)
                                                replacementString:@"ab"]);
    EXPECT_FALSE([(id<NSTextViewDelegate>)[edit delegate] textView:edit
                                           shouldChangeTextInRange:NSMakeRange(0, 0)
                                                 replacementString:@"a\nb"]);
}

}  // namespace

namespace {

TEST_F(ControlCreationTest, ToolTipsCarryTheShortcutOfTheirCommand)
{
    window.AddPushButton(5, "Reload", 10, 10, 80, 21);
    window.AddPushButton(6, "Other", 100, 10, 80, 21);
    LKeyToCommandMap keys[] = {{LKey(LKey::kCommand | 'R'), 5}};
    LMacWindow::ToolListItem items[] = {{5, "Reload the listing"}, {6, "Plain tip"}, {99, "no control"}};
    LMacWindow::LToolTip tip;
    window.AddTools(tip, items, 3, keys, 1);
    char shortcut[260];
    keys[0].key.GetDescription(shortcut);
    ASSERT_GT(strlen(shortcut), 0u);
    std::string expected = std::string("Reload the listing (") + shortcut + ")";
    EXPECT_EQ(expected, [[window.GetControlHandle(5) toolTip] UTF8String]);
    EXPECT_STREQ("Plain tip", [[window.GetControlHandle(6) toolTip] UTF8String]);
    std::string longText(300, 't');
    window.UpdateTool(tip, 6, longText.c_str(), nullptr, nullptr, 0);
    EXPECT_EQ(std::string(259, 't'), [[window.GetControlHandle(6) toolTip] UTF8String]);
}

}  // namespace
