// The value controls: the up-down box's bounds rule (a table, and in a window), its arrow
// keys, a real track-bar drag, the volume slider's layout and the date picker's reports.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#import "cocoa/LCocoaDateTimeImpl.h"
#import "cocoa/LCocoaInputUpDownImpl.h"
#import "cocoa/LCocoaTextInputImpl.h"
#import "cocoa/LCocoaTooltipImpl.h"
#import "cocoa/LCocoaTrackBarImpl.h"
#include "cocoa/LCocoaValueRules.h"
#import "cocoa/LCocoaViewCategory.h"
#import "cocoa/LCocoaVolumeSliderImpl.h"
#include "cocoa/support/CocoaTestSupport.h"
#include "cocoa/support/CocoaTestWindows.h"
#include "LPlatformMainQueue.h"

namespace {

TEST(ValueRules, UpDownBounds)
{
    struct {
        double v;
        bool accepted;
        double limited;
    } cases[] = {{5, true, 5}, {12, false, 10}, {-1, false, 0}, {10.00000005, true, 10}, {-0.00000005, true, 0}, {10.001, false, 10}, {0, true, 0}, {10, true, 10}};
    for (auto& c : cases) {
        double limited = -99;
        EXPECT_EQ(c.accepted, LUpDownValueAccepted(c.v, 0, 10, limited)) << c.v;
        EXPECT_DOUBLE_EQ(c.limited, limited) << c.v;
    }
    char text[260];
    LUpDownBoundsText(text, sizeof text, 0, 0, 10);
    EXPECT_STREQ("Please input a number between 0 and 10", text);
    LUpDownBoundsText(text, sizeof text, 2, 0.5, 99);
    EXPECT_STREQ("Please input a number between 0.50 and 99.00", text);
}

class ValueControlsTest : public ::testing::Test, public CocoaAppFirst {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.Create(400, 300));
        window.Show();
        window.commands.clear();
    }
    void TearDown() override
    {
        window.BubbleTipHide(window.bubbleTip);
        window.DestroyCommon();
        CocoaTestPump(0.05);
    }
    // Real input through xdotool (the application may reap the helper itself: CocoaTestRun).
    static bool Click(NSView* view)
    {
        int x = 0, y = 0;
        NSRect b = [view bounds];
        CocoaTestViewScreenPoint(view, NSMakePoint(NSMidX(b), NSMidY(b)), x, y);
        std::string xs = std::to_string(x), ys = std::to_string(y);
        const char* argv[] = {"xdotool", "mousemove", xs.c_str(), ys.c_str(), "sleep", "0.2", "mousedown", "1", "sleep", "0.1", "mouseup", "1", nullptr};
        return CocoaTestRun(argv);
    }
    static bool Key(const char* key)
    {
        const char* argv[] = {"xdotool", "key", key, nullptr};
        return CocoaTestRun(argv);
    }
    std::vector<int> Ids() const
    {
        std::vector<int> out;
        for (auto& c : window.commands)
            out.push_back(c.first);
        return out;
    }
    RecordingWindow window;
};

TEST_F(ValueControlsTest, UpDownRefusesOutOfBoundsWithABubbleAndHoldsNearBounds)
{
    LCocoaInputUpDownImpl* box = [[LCocoaInputUpDownImpl alloc] initWithRect:NSMakeRect(20, 20, 120, 22) llibWindow:&window];
    [box setID:30];
    [box setMin:0];
    [box setMax:10];
    [box setStep:1];
    [box setFormatDouble:8];
    [window.contentView addSubview:box];
    [box release];
    LCocoaTextInputImpl* field = [box textField];
    EXPECT_EQ(31, [field tag]);
    EXPECT_EQ(field, window.GetControlHandle(31));
    [field setCommandId:90 forKey:&keyCmdTextChanged];

    [field setStringValue:@"12"];
    [[NSNotificationCenter defaultCenter] postNotificationName:NSTextDidEndEditingNotification object:field];
    ASSERT_EQ(field, window.bubbleTip.control);
    EXPECT_STREQ("Please input a number between 0.00000000 and 10.00000000",
                 [[window.bubbleTip.tipView text] UTF8String]);
    EXPECT_STREQ("12", [[field stringValue] UTF8String]);

    window.commands.clear();
    [field setStringValue:@"10.00000005"];
    [[NSNotificationCenter defaultCenter] postNotificationName:NSTextDidEndEditingNotification object:field];
    EXPECT_STREQ("10", [[field stringValue] UTF8String]);  // held to the bound
    EXPECT_DOUBLE_EQ(10, [[box stepper] doubleValue]);
    EXPECT_EQ((std::vector<int>{31, 90}), Ids());  // the shown value, then the change
}

TEST_F(ValueControlsTest, UpDownArrowKeysStepTheValue)
{
    LCocoaInputUpDownImpl* box = [[LCocoaInputUpDownImpl alloc] initWithRect:NSMakeRect(20, 20, 120, 22) llibWindow:&window];
    [box setID:30];
    [box setMin:0];
    [box setMax:10];
    [box setStep:2];
    [box setValue:9];
    [window.contentView addSubview:box];
    [box release];
    ASSERT_TRUE(Click([box textField]));
    CocoaTestPumpUntil([&] { return [[box textField] currentEditor] != nil; }, 2);
    ASSERT_TRUE(Key("Up"));
    CocoaTestPump(0.2);
    EXPECT_STREQ("11", [[[box textField] stringValue] UTF8String]);  // the text is not held
    EXPECT_DOUBLE_EQ(10, [[box stepper] doubleValue]);               // the stepper is
    ASSERT_TRUE(Key("Down"));
    ASSERT_TRUE(Key("Down"));
    CocoaTestPump(0.2);
    EXPECT_STREQ("7", [[[box textField] stringValue] UTF8String]);
}

struct CountingNotify : LDecimalInputControlNotify {
    int enters = 0, changes = 0;
    void EvEnter() override { enters++; }
    void EvValueChanged() override { changes++; }
};

// Return in the box's field goes to its notify object, and only when it has one; otherwise the
// key goes on to the field and the window, whose default button it presses.
TEST_F(ValueControlsTest, UpDownReturnGoesToTheNotifyObjectOnlyWhenThereIsOne)
{
    for (bool withNotify : {true, false}) {
        SCOPED_TRACE(withNotify ? "with a notify object" : "without one");
        LCocoaInputUpDownImpl* box = [[LCocoaInputUpDownImpl alloc] initWithRect:NSMakeRect(20, 20, 120, 22)
                                                                      llibWindow:&window];
        [box setID:31];
        [box setMin:0];
        [box setMax:10];
        [box setValue:4];
        CountingNotify notify;
        if (withNotify) [box setNotify:&notify];
        [window.contentView addSubview:box];
        [box release];
        window.AddOk(280, 250, 100);  // after the box, as in a dialog
        ASSERT_TRUE(Click([box textField]));
        CocoaTestPumpUntil([&] { return [[box textField] currentEditor] != nil; }, 2);
        ASSERT_NE(nil, [[box textField] currentEditor]);
        window.commands.clear();
        ASSERT_TRUE(Key("Return"));
        CocoaTestPump(0.2);
        EXPECT_EQ(withNotify ? 1 : 0, notify.enters);
        // Not consumed, Return reaches the field, which reports it to the window.
        EXPECT_EQ(!withNotify, !window.commands.empty());
        std::vector<int> ids = Ids();
        EXPECT_EQ(!withNotify, std::find(ids.begin(), ids.end(), (int)'ok  ') != ids.end());
        EXPECT_STREQ("4", [[[box textField] stringValue] UTF8String]);
        if (withNotify) {
            ASSERT_TRUE(Key("Up"));
            CocoaTestPump(0.2);
            EXPECT_STREQ("5", [[[box textField] stringValue] UTF8String]);
            EXPECT_EQ(1, notify.enters);
        }
        [box setNotify:nullptr];
        [box removeFromSuperview];
        [window.GetControlHandle('ok  ') removeFromSuperview];
    }
}

}  // namespace

// Records whether the value bubble was on screen while the knob was dragged.
@interface LTestBubbleWatch : NSObject {
@public
    LCocoaSliderCellImpl* cell;
    BOOL seen;
}
- (void)tick:(NSTimer*)t;
@end

@implementation LTestBubbleWatch
- (void)tick:(NSTimer*)t
{
    (void)t;
    if ([cell isTracking] && [[cell valueTooltip] isVisible]) seen = YES;
}
@end

namespace {

TEST_F(ValueControlsTest, TrackBarDragReportsStartChangesEnd)
{
    LCocoaTrackBarImpl* bar = [[LCocoaTrackBarImpl alloc] initWithRect:NSMakeRect(20, 60, 300, 30) llibWindow:&window];
    [bar setID:40];
    [bar setMinValue:0];
    [bar setMaxValue:100];
    [bar setShowToolTip:1];
    [bar setCommandId:51 forKey:&keyCmdTrackBarStart];
    [bar setCommandId:52 forKey:&keyCmdTrackBarChanged];
    [bar setCommandId:53 forKey:&keyCmdTrackBarEnd];
    [window.contentView addSubview:bar];
    [bar release];
    CocoaTestPump(0.2);
    LTestBubbleWatch* watch = [[LTestBubbleWatch alloc] init];
    watch->cell = (LCocoaSliderCellImpl*)[bar cell];
    NSTimer* timer = [NSTimer timerWithTimeInterval:0.05 target:watch selector:@selector(tick:) userInfo:nil repeats:YES];
    for (NSString* mode in LPlatformRunLoopModes())
        [[NSRunLoop currentRunLoop] addTimer:timer forMode:mode];

    NSRect knob = [[bar cell] knobRectFlipped:YES];
    int x = 0, y = 0;
    CocoaTestViewScreenPoint(bar, NSMakePoint(NSMidX(knob), NSMidY(knob)), x, y);
    std::string xs = std::to_string(x), ys = std::to_string(y), x1 = std::to_string(x + 60), x2 = std::to_string(x + 120);
    const char* argv[] = {"xdotool", "mousemove", xs.c_str(), ys.c_str(), "sleep", "0.2", "mousedown", "1",
                          "sleep", "0.2", "mousemove", x1.c_str(), ys.c_str(), "sleep", "0.3",
                          "mousemove", x2.c_str(), ys.c_str(), "sleep", "0.3", "mouseup", "1", nullptr};
    ASSERT_TRUE(CocoaTestRun(argv));
    CocoaTestPumpUntil([&] { return !window.commands.empty() && window.commands.back().first == 53; }, 3);
    [timer invalidate];
    std::vector<int> ids = Ids();
    ASSERT_GE(ids.size(), 3u);
    EXPECT_EQ(51, ids.front());
    EXPECT_EQ(53, ids.back());
    for (size_t i = 1; i + 1 < ids.size(); i++)
        EXPECT_EQ(52, ids[i]);
    EXPECT_GT([bar intValue], 10);
    EXPECT_TRUE(watch->seen);
    EXPECT_FALSE([[(LCocoaSliderCellImpl*)[bar cell] valueTooltip] isVisible]);
    [watch release];

    window.commands.clear();
    [bar setEnabled:NO];
    ASSERT_TRUE(Click(bar));
    CocoaTestPump(0.2);
    EXPECT_TRUE(window.commands.empty());
}

TEST_F(ValueControlsTest, VolumeSliderLayout)
{
    LCocoaVolumeSliderImpl* volume = [[LCocoaVolumeSliderImpl alloc] initWithRect:NSMakeRect(10, 100, 200, 23)];
    [volume setID:60];
    [volume initializeControl:&window iconVolMin:-1 iconVolMax:-1];
    [window.contentView addSubview:volume];
    [volume release];
    NSRect bar = [[volume trackBar] frame];
    EXPECT_DOUBLE_EQ(28, NSMinX(bar));
    EXPECT_DOUBLE_EQ(177, NSMaxX(bar));
    EXPECT_EQ(60, [[volume trackBar] getCommandId:&keyCmdTrackBarChanged]);
    [volume setMaxLevel:50];
    [volume setLevel:80];
    EXPECT_EQ(50, [volume level]);
    EXPECT_DOUBLE_EQ(46, [volume minimumWidthPoints]);
}

TEST_F(ValueControlsTest, DatePickerReportsOnlyUserChanges)
{
    LCocoaDateTimeImpl* picker = [[LCocoaDateTimeImpl alloc] initWithRect:NSMakeRect(10, 150, 200, 28) llibWindow:&window];
    [picker setID:70];
    [picker setCommandId:71 forKey:&keyCmdDTPChanged];
    [window.contentView addSubview:picker];
    [picker release];
    NSDate* when = [NSDate dateWithTimeIntervalSince1970:1700000000];
    [picker setDateTime:when];
    EXPECT_TRUE(window.commands.empty());
    EXPECT_TRUE([[picker dateValue] isEqualToDate:when]);
    [picker handleDatePickerChanged:nil];  // the action, as a user change sends it
    EXPECT_EQ((std::vector<int>{71}), Ids());
}

}  // namespace
