// The launch observer hears the launcher; scripts cannot be made on this platform.
#import <Foundation/Foundation.h>

#include <gtest/gtest.h>
#include <signal.h>

#include "foundation/LLaunchApplication.h"
#include "services/LCocoaAppleScript.h"
#include "services/LMacApplicationObserver.h"
#include "services/LWaitApplicationToLaunch.h"
#include "services/ServicesTestSupport.h"

TEST(LWaitApplicationToLaunchTest, SignalledWhenThatApplicationLaunches)
{
    ServicesTestHome home;
    const std::string bundle = home.path + "/Tool.app";
    ASSERT_EQ(0, mkdir(bundle.c_str(), 0700));
    ASSERT_EQ(0, mkdir((bundle + "/Contents").c_str(), 0700));
    ASSERT_EQ(0, mkdir((bundle + "/Contents/MacOS").c_str(), 0700));
    ASSERT_TRUE(ServicesWriteFile(bundle + "/Contents/MacOS/Tool", "#!/bin/sh\nexit 0\n"));
    ASSERT_EQ(0, chmod((bundle + "/Contents/MacOS/Tool").c_str(), 0755));

    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    LSignalObject mine, other;
    LWaitApplicationToLaunch* waiter =
        [[LWaitApplicationToLaunch alloc] initWithApplication:[NSURL fileURLWithPath:@(bundle.c_str()) isDirectory:YES]
                                                 signalObject:mine];
    LWaitApplicationToLaunch* elsewhere =
        [[LWaitApplicationToLaunch alloc] initWithApplication:[NSURL fileURLWithPath:@"/opt/Other.app" isDirectory:YES]
                                                 signalObject:other];
    ServicesTestJob job;
    EXPECT_EQ(0, LLaunchApplicationWithCocoa(job, bundle.c_str(), nullptr, true));
    EXPECT_TRUE(mine.IsSignalled());
    EXPECT_FALSE(other.IsSignalled());
    [waiter release];
    mine.Reset();
    EXPECT_EQ(0, LLaunchApplicationWithCocoa(job, (bundle + "/").c_str(), nullptr, true));
    EXPECT_FALSE(mine.IsSignalled());  // released: it no longer listens
    [elsewhere release];
    [pool release];
}

TEST(LCocoaAppleScriptTest, NothingCanBeMadeOrRun)
{
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    EXPECT_EQ(nil, [[LCocoaAppleScript alloc] initWithSource:@"return 1"]);
    NSDictionary* error = nil;
    EXPECT_EQ(nil, [[LCocoaAppleScript alloc] initWithContentsOfURL:[NSURL fileURLWithPath:@"/x.scpt"] error:&error]);
    EXPECT_NE(nil, error);
    [pool release];
}
