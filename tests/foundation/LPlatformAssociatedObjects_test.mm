// The associated-object side table: policies, replacement, and release on the owner's dealloc.
#import <Foundation/Foundation.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#import "LPlatformAssociatedObjects.h"
#import "LPlatformThread.h"

static std::atomic<int> gValueDeallocs;

@interface AOValue : NSObject
@end
@implementation AOValue
- (void)dealloc
{
    gValueDeallocs++;
    [super dealloc];
}
@end

// An owner class with its own dealloc, as views and windows have.
@interface AOOwner : NSObject {
@public
    bool* deallocated;
}
@end
@implementation AOOwner
- (void)dealloc
{
    if (deallocated) *deallocated = true;
    [super dealloc];
}
@end

// A value that attaches something to another object while it is being released.
@interface AOReentrantValue : NSObject {
@public
    id other;
}
@end
static char kReentrantKey;
@implementation AOReentrantValue
- (void)dealloc
{
    LPlatformSetAssociatedObject(other, &kReentrantKey, nil, LPlatformAssociationRetainNonatomic);
    [other release];
    [super dealloc];
}
@end

namespace {

char kKeyA, kKeyB;

class AssociatedObjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gValueDeallocs = 0;
        baseOwners = LPlatformAssociatedObjectOwnerCount();
    }
    unsigned long baseOwners = 0;
};

TEST_F(AssociatedObjectsTest, RetainPoliciesKeepValueUntilOwnerDies)
{
    for (LPlatformAssociationPolicy policy : {LPlatformAssociationRetainNonatomic, LPlatformAssociationRetain}) {
        gValueDeallocs = 0;
        bool ownerGone = false;
        AOOwner* owner = [[AOOwner alloc] init];
        owner->deallocated = &ownerGone;
        AOValue* value = [[AOValue alloc] init];
        LPlatformSetAssociatedObject(owner, &kKeyA, value, policy);
        [value release];
        EXPECT_EQ(0, gValueDeallocs.load()) << "the table keeps the value";
        @autoreleasepool {
            EXPECT_EQ(value, LPlatformGetAssociatedObject(owner, &kKeyA));
        }
        EXPECT_EQ(baseOwners + 1, LPlatformAssociatedObjectOwnerCount());
        [owner release];
        EXPECT_TRUE(ownerGone);
        EXPECT_EQ(1, gValueDeallocs.load()) << "released with its owner";
        EXPECT_EQ(baseOwners, LPlatformAssociatedObjectOwnerCount());
    }
}

TEST_F(AssociatedObjectsTest, PlainNSObjectOwnerAlsoClearsOnDealloc)
{
    NSObject* owner = [[NSObject alloc] init];
    AOValue* value = [[AOValue alloc] init];
    objc_setAssociatedObject(owner, &kKeyA, value, OBJC_ASSOCIATION_RETAIN_NONATOMIC);
    [value release];
    [owner release];
    EXPECT_EQ(1, gValueDeallocs.load());
    EXPECT_EQ(baseOwners, LPlatformAssociatedObjectOwnerCount());
}

TEST_F(AssociatedObjectsTest, ReplacingAndRemovingReleaseTheOldValue)
{
    NSObject* owner = [[NSObject alloc] init];
    AOValue* first = [[AOValue alloc] init];
    AOValue* second = [[AOValue alloc] init];
    LPlatformSetAssociatedObject(owner, &kKeyA, first, LPlatformAssociationRetainNonatomic);
    LPlatformSetAssociatedObject(owner, &kKeyB, second, LPlatformAssociationRetainNonatomic);
    [first release];
    [second release];
    LPlatformSetAssociatedObject(owner, &kKeyA, second, LPlatformAssociationRetainNonatomic);
    EXPECT_EQ(1, gValueDeallocs.load()) << "first replaced";
    EXPECT_EQ(second, LPlatformGetAssociatedObject(owner, &kKeyA));
    EXPECT_EQ(second, LPlatformGetAssociatedObject(owner, &kKeyB));
    LPlatformSetAssociatedObject(owner, &kKeyA, nil, LPlatformAssociationRetainNonatomic);
    EXPECT_EQ(nil, LPlatformGetAssociatedObject(owner, &kKeyA));
    EXPECT_EQ(1, gValueDeallocs.load()) << "second still held under key B";
    LPlatformRemoveAssociatedObjects(owner);
    EXPECT_EQ(2, gValueDeallocs.load());
    EXPECT_EQ(nil, LPlatformGetAssociatedObject(owner, &kKeyB));
    EXPECT_EQ(baseOwners, LPlatformAssociatedObjectOwnerCount()) << "an owner without values leaves the table";
    [owner release];
}

TEST_F(AssociatedObjectsTest, AssignDoesNotRetainAndCopyStoresACopy)
{
    @autoreleasepool {
        NSObject* owner = [[NSObject alloc] init];
        AOValue* weak = [[AOValue alloc] init];
        NSUInteger before = [weak retainCount];
        LPlatformSetAssociatedObject(owner, &kKeyA, weak, LPlatformAssociationAssign);
        EXPECT_EQ(before, [weak retainCount]);
        EXPECT_EQ(weak, LPlatformGetAssociatedObject(owner, &kKeyA));

        NSMutableString* text = [NSMutableString stringWithString:@"abc"];
        LPlatformSetAssociatedObject(owner, &kKeyB, text, LPlatformAssociationCopy);
        [text appendString:@"d"];
        @autoreleasepool {
            NSString* stored = LPlatformGetAssociatedObject(owner, &kKeyB);
            EXPECT_NE((id)text, (id)stored);
            EXPECT_TRUE([stored isEqualToString:@"abc"]);
        }
        [owner release];
        EXPECT_EQ(0, gValueDeallocs.load()) << "an assigned value is not released with the owner";
        [weak release];
        EXPECT_EQ(1, gValueDeallocs.load());
    }
}

TEST_F(AssociatedObjectsTest, NilOwnerAndUnknownKeyGiveNothing)
{
    AOValue* value = [[AOValue alloc] init];
    LPlatformSetAssociatedObject(nil, &kKeyA, value, LPlatformAssociationRetainNonatomic);
    EXPECT_EQ(nil, LPlatformGetAssociatedObject(nil, &kKeyA));
    NSObject* owner = [[NSObject alloc] init];
    EXPECT_EQ(nil, LPlatformGetAssociatedObject(owner, &kKeyA));
    LPlatformRemoveAssociatedObjects(owner);
    [owner release];
    [value release];
    EXPECT_EQ(1, gValueDeallocs.load());
}

TEST_F(AssociatedObjectsTest, ValueReleasedAtOwnerDeallocMayUseTheTable)
{
    @autoreleasepool {
        NSObject* owner = [[NSObject alloc] init];
        NSObject* other = [[NSObject alloc] init];
        AOValue* otherValue = [[AOValue alloc] init];
        LPlatformSetAssociatedObject(other, &kReentrantKey, otherValue, LPlatformAssociationRetainNonatomic);
        [otherValue release];
        AOReentrantValue* value = [[AOReentrantValue alloc] init];
        value->other = other;  // handed over
        LPlatformSetAssociatedObject(owner, &kKeyA, value, LPlatformAssociationRetainNonatomic);
        [value release];
        [owner release];  // releases value, whose dealloc clears other's entry and releases other
    }
    EXPECT_EQ(1, gValueDeallocs.load());
    EXPECT_EQ(baseOwners, LPlatformAssociatedObjectOwnerCount());
}

TEST_F(AssociatedObjectsTest, ConcurrentSettersOnOneOwnerLoseNothing)
{
    NSObject* owner = [[NSObject alloc] init];
    static char keys[8];
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; t++) {
        threads.emplace_back([owner, t] {
            LPlatformRegisterCurrentThread();
            for (int i = 0; i < 500; i++) {
                @autoreleasepool {
                    AOValue* v = [[AOValue alloc] init];
                    LPlatformSetAssociatedObject(owner, &keys[t], v, LPlatformAssociationRetain);
                    [v release];
                    if (LPlatformGetAssociatedObject(owner, &keys[t]) != v) ADD_FAILURE() << "thread " << t;
                }
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(8 * 500 - 8, gValueDeallocs.load());
    [owner release];
    EXPECT_EQ(8 * 500, gValueDeallocs.load());
    EXPECT_EQ(baseOwners, LPlatformAssociatedObjectOwnerCount());
}

}  // namespace
