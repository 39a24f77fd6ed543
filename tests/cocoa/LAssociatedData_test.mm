// The associated-data store and the per-view command ids.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaViewCategory.h"
#import "cocoa/LMacInvalidateHierarchy.h"

static int gDeallocs = 0;

@interface LAssocProbe : NSObject
@end
@implementation LAssocProbe
- (void)dealloc
{
    gDeallocs++;
    [super dealloc];
}
@end

@interface LDisplayCountingView : NSView {
@public
    int needsDisplayCalls;
}
@end
@implementation LDisplayCountingView
- (void)setNeedsDisplay:(BOOL)flag
{
    if (flag) needsDisplayCalls++;
    [super setNeedsDisplay:flag];
}
@end

static const char kTestKeyA = 0;
static const char kTestKeyB = 0;

TEST(LAssociatedDataTest, ValuesPerKeyReplaceAndZeroWhenAbsent)
{
    @autoreleasepool {
        NSObject* owner = [[NSObject alloc] init];
        struct {
            const void* key;
            uint64_t value;
        } rows[] = {{&kTestKeyA, 0x1122334455667788ull}, {&kTestKeyB, 7}, {&kAssociatedLWindowKey, (uint64_t)(uintptr_t)&rows}};
        for (auto& r : rows)
            [LAssociatedData setData:r.value forObject:owner withKey:r.key];
        for (auto& r : rows)
            EXPECT_EQ(r.value, [LAssociatedData getDataForObject:owner withKey:r.key]);
        [LAssociatedData setData:9 forObject:owner withKey:&kTestKeyB];
        EXPECT_EQ(9u, [LAssociatedData getDataForObject:owner withKey:&kTestKeyB]);
        EXPECT_EQ(0x1122334455667788ull, [LAssociatedData getDataForObject:owner withKey:&kTestKeyA]);
        EXPECT_EQ(0u, [LAssociatedData getDataForObject:owner withKey:&kAssociatedParentLWindowKey]);
        // The default key.
        [LAssociatedData setData:42 forObject:owner];
        EXPECT_EQ(42u, [LAssociatedData getDataForObject:owner]);
        EXPECT_EQ(42u, [LAssociatedData getDataForObject:owner withKey:&kAssociatedDataKey]);
        // A value of 0 reads back as 0.
        [LAssociatedData setData:0 forObject:owner withKey:&kTestKeyA];
        EXPECT_EQ(0u, [LAssociatedData getDataForObject:owner withKey:&kTestKeyA]);
        [owner release];
    }
}

TEST(LAssociatedDataTest, NilObjectDoesNothingAndReadsZero)
{
    @autoreleasepool {
        [LAssociatedData setData:5 forObject:nil withKey:&kTestKeyA];
        EXPECT_EQ(0u, [LAssociatedData getDataForObject:nil withKey:&kTestKeyA]);
        LAssocProbe* probe = [[LAssocProbe alloc] init];
        [LAssociatedData setDataDirect:probe forObject:nil withKey:&kTestKeyA];
        EXPECT_EQ(nil, [LAssociatedData getDataDirect:nil withKey:&kTestKeyA]);
        EXPECT_EQ(1u, [probe retainCount]);  // nothing kept it
        [probe release];
    }
}

TEST(LAssociatedDataTest, DirectObjectsRetainedReplacedAndReleasedWithOwner)
{
    gDeallocs = 0;
    NSObject* owner = [[NSObject alloc] init];
    @autoreleasepool {
        LAssocProbe* first = [[LAssocProbe alloc] init];
        LAssocProbe* second = [[LAssocProbe alloc] init];
        [LAssociatedData setDataDirect:first forObject:owner withKey:&kTestKeyA];
        [LAssociatedData setDataDirect:second forObject:owner withKey:&kTestKeyB];
        [first release];
        [second release];
        EXPECT_EQ(0, gDeallocs);  // the owner keeps both
        EXPECT_EQ(first, [LAssociatedData getDataDirect:owner withKey:&kTestKeyA]);
        // nil removes (and releases) the object.
        [LAssociatedData setDataDirect:nil forObject:owner withKey:&kTestKeyA];
        EXPECT_EQ(nil, [LAssociatedData getDataDirect:owner withKey:&kTestKeyA]);
    }
    EXPECT_EQ(1, gDeallocs);
    [owner release];  // the second goes with its owner
    EXPECT_EQ(2, gDeallocs);
}

TEST(LAssociatedDataTest, ValueHoldersGoWithTheirOwner)
{
    gDeallocs = 0;
    NSObject* owner = [[NSObject alloc] init];
    @autoreleasepool {
        LAssocProbe* probe = [[LAssocProbe alloc] init];
        [LAssociatedData setDataDirect:probe forObject:owner withKey:&kTestKeyA];
        [probe release];
        [LAssociatedData setData:3 forObject:owner withKey:&kTestKeyB];
    }
    [owner release];
    EXPECT_EQ(1, gDeallocs);
    // A new object (possibly at the same address) starts empty.
    NSObject* fresh = [[NSObject alloc] init];
    EXPECT_EQ(0u, [LAssociatedData getDataForObject:fresh withKey:&kTestKeyB]);
    EXPECT_EQ(nil, [LAssociatedData getDataDirect:fresh withKey:&kTestKeyA]);
    [fresh release];
}

TEST(LCocoaViewCategoryTest, CommandIdsPerEventKey)
{
    @autoreleasepool {
        NSView* view = [[[NSView alloc] initWithFrame:NSMakeRect(0, 0, 10, 10)] autorelease];
        EXPECT_EQ(-1, [view getCommandId:&keyCmdTextChanged]);
        [view setCommandId:101 forKey:&keyCmdTextChanged];
        [view setCommandId:202 forKey:&keyCmdTextFocusLost];
        EXPECT_EQ(101, [view getCommandId:&keyCmdTextChanged]);
        EXPECT_EQ(202, [view getCommandId:&keyCmdTextFocusLost]);
        [view setCommandId:103 forKey:&keyCmdTextChanged];  // replaces
        EXPECT_EQ(103, [view getCommandId:&keyCmdTextChanged]);
        EXPECT_EQ(-1, [view getCommandId:&keyCmdCtrlRightClick]);
        // A view in no window, or no window object: nothing is sent.
        EXPECT_FALSE([view sendCommandWithKey:&keyCmdTextChanged toWindow:nullptr]);
        EXPECT_FALSE([view postCommand:5 toWindow:nullptr]);
    }
}

TEST(LMacInvalidateHierarchyTest, MarksEveryLevel)
{
    @autoreleasepool {
        LDisplayCountingView* root = [[[LDisplayCountingView alloc] initWithFrame:NSMakeRect(0, 0, 100, 100)] autorelease];
        LDisplayCountingView* child = [[[LDisplayCountingView alloc] initWithFrame:NSMakeRect(0, 0, 50, 50)] autorelease];
        LDisplayCountingView* grandchild = [[[LDisplayCountingView alloc] initWithFrame:NSMakeRect(0, 0, 5, 5)] autorelease];
        [root addSubview:child];
        [child addSubview:grandchild];
        root->needsDisplayCalls = child->needsDisplayCalls = grandchild->needsDisplayCalls = 0;
        LMacInvalidateHierarchy(root);
        EXPECT_GE(root->needsDisplayCalls, 1);
        EXPECT_GE(child->needsDisplayCalls, 1);
        EXPECT_GE(grandchild->needsDisplayCalls, 1);
        LMacInvalidateHierarchy(nil);
    }
}
