// The Apple-event source: 'oapp' once the run loop runs, 'rapp' from a second start over the
// per-user socket, 'quit' from SIGTERM and SIGINT. No display: the main run loop only.
#import <Foundation/Foundation.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "LPlatformAppleEvents.h"
#include "LPlatformMainQueue.h"
#include "support/ScopedEnv.h"
#include "support/TestFileTree.h"
#include "support/TestUnprivileged.h"

struct RecordedEvent {
    uint32_t eventClass, eventID, why;
    bool hasWhy;
};
static std::vector<RecordedEvent> gEvents;

@interface AppleEventRecorder : NSObject
- (void)handle:(id)event withReplyEvent:(id)reply;
@end

@implementation AppleEventRecorder
- (void)handle:(id)event withReplyEvent:(id)reply
{
    LPlatformAppleEventDescriptor* e = event;
    RecordedEvent r{[e eventClass], 0, 0, false};
    [e getAttribute:kLAppleEventKeywordEventID type:nullptr value:&r.eventID];
    r.hasWhy = [e getAttribute:kLAppleEventKeywordQuitReason type:nullptr value:&r.why];
    gEvents.push_back(r);
}
@end

// A second start: this program started again with RAVELIN_TEST_CLAIM_INSTANCE set claims the
// instance before anything else and ends with the claim's result.
__attribute__((constructor)) static void ClaimWhenAsked()
{
    if (getenv("RAVELIN_TEST_CLAIM_INSTANCE")) _exit(LPlatformAppleEventsClaimInstance());
}

namespace {

pid_t StartSecond()
{
    pid_t pid = fork();
    if (pid == 0) {
        setenv("RAVELIN_TEST_CLAIM_INSTANCE", "1", 1);
        char* argv[] = {(char*)"second", nullptr};
        execv("/proc/self/exe", argv);
        _exit(127);
    }
    return pid;
}

bool RunLoopUntil(const std::function<bool()>& done, unsigned ms)
{
    uint64_t end = LPlatformMonotonicMilliseconds() + ms;
    while (!done()) {
        if (LPlatformMonotonicMilliseconds() > end) return false;
        @autoreleasepool {
            [[NSRunLoop currentRunLoop] runMode:NSDefaultRunLoopMode
                                     beforeDate:[NSDate dateWithTimeIntervalSinceNow:0.05]];
        }
    }
    return true;
}

size_t Count(uint32_t eventID)
{
    size_t n = 0;
    for (const RecordedEvent& e : gEvents)
        if (e.eventID == eventID) n++;
    return n;
}

class AppleEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ravelin-aevt-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder = pattern;
        chmod(folder.c_str(), 0700);
        runtime = new ScopedEnv("XDG_RUNTIME_DIR", folder.c_str());
        display = new ScopedEnv("DISPLAY", ":77");
        recorder = [[AppleEventRecorder alloc] init];
        @autoreleasepool {
            for (uint32_t e : {kLAppleEventOpenApplication, kLAppleEventReopenApplication, kLAppleEventQuitApplication})
                [[LPlatformAppleEventManager sharedManager] setEventHandler:recorder
                                                                andSelector:@selector(handle:withReplyEvent:)
                                                              forEventClass:kLAppleEventClassCore
                                                                 andEventID:e];
        }
        gEvents.clear();
    }
    void TearDown() override
    {
        @autoreleasepool {
            LPlatformAppleEventsStop();
            for (uint32_t e : {kLAppleEventOpenApplication, kLAppleEventReopenApplication, kLAppleEventQuitApplication})
                [[LPlatformAppleEventManager sharedManager] removeEventHandlerForEventClass:kLAppleEventClassCore
                                                                                 andEventID:e];
        }
        [recorder release];
        delete display;
        delete runtime;
        EXPECT_TRUE(TestRemoveTree(folder)) << folder;
    }
    std::string SocketPath() const { return folder + "/ravelinftp-_77.socket"; }
    std::string folder;
    ScopedEnv* runtime = nullptr;
    ScopedEnv* display = nullptr;
    AppleEventRecorder* recorder = nil;
};

TEST_F(AppleEventsTest, FirstStartListensOnAPrivateSocketAndOpensOnceTheLoopRuns)
{
    ASSERT_EQ(kLPlatformInstanceFirst, LPlatformAppleEventsClaimInstance());
    struct stat st;
    ASSERT_EQ(0, lstat(SocketPath().c_str(), &st));
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(0600u, st.st_mode & 0777);
    LPlatformAppleEventsStart();
    EXPECT_TRUE(gEvents.empty());  // not before the run loop runs
    ASSERT_TRUE(RunLoopUntil([] { return Count(kLAppleEventOpenApplication) == 1; }, 3000));
    EXPECT_EQ(kLAppleEventClassCore, gEvents[0].eventClass);
    EXPECT_FALSE(gEvents[0].hasWhy);
    LPlatformAppleEventsStop();
    EXPECT_NE(0, lstat(SocketPath().c_str(), &st));  // the socket goes with the listener
}

TEST_F(AppleEventsTest, SecondStartReopensTheFirstAndEnds)
{
    ASSERT_EQ(kLPlatformInstanceFirst, LPlatformAppleEventsClaimInstance());
    LPlatformAppleEventsStart();
    // The second start's send is taken while the first runs its loop (the child waits for it).
    pid_t pid = StartSecond();
    ASSERT_TRUE(RunLoopUntil([] { return Count(kLAppleEventReopenApplication) == 1; }, 5000));
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(kLPlatformInstanceSecond, WEXITSTATUS(status));
}

TEST_F(AppleEventsTest, StaleSocketIsReplacedAndUnusableFoldersRunAlone)
{
    // A socket file nobody listens on (a run that was killed).
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    snprintf(address.sun_path, sizeof(address.sun_path), "%s", SocketPath().c_str());
    ASSERT_EQ(0, bind(fd, (sockaddr*)&address, sizeof(address)));
    close(fd);
    EXPECT_EQ(kLPlatformInstanceFirst, LPlatformAppleEventsClaimInstance());
    LPlatformAppleEventsStop();
    // A folder others may write to, or none at all, is not used.
    chmod(folder.c_str(), 0777);
    EXPECT_EQ(kLPlatformInstanceUnavailable, LPlatformAppleEventsClaimInstance());
    chmod(folder.c_str(), 0700);
    ScopedEnv none("XDG_RUNTIME_DIR", nullptr);
    EXPECT_EQ(kLPlatformInstanceUnavailable, LPlatformAppleEventsClaimInstance());
}

TEST_F(AppleEventsTest, ReopenFromAnotherUserIsRefused)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run a peer as another user";
    ASSERT_EQ(kLPlatformInstanceFirst, LPlatformAppleEventsClaimInstance());
    LPlatformAppleEventsStart();
    ASSERT_TRUE(RunLoopUntil([] { return Count(kLAppleEventOpenApplication) == 1; }, 3000));
    // Let another user reach the socket at all; the listener still checks who sent.
    chmod(folder.c_str(), 0755);
    chmod(SocketPath().c_str(), 0666);
    std::string path = SocketPath();
    int sent = RunUnprivileged([&] {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
        if (connect(fd, (sockaddr*)&address, sizeof(address)) != 0) return 2;
        // The listener takes it once this process ended (the test waits here meanwhile).
        if (send(fd, "rapp\n", 5, MSG_NOSIGNAL) != 5) return 3;
        close(fd);
        return 0;
    });
    ASSERT_EQ(0, sent);
    RunLoopUntil([] { return false; }, 500);
    EXPECT_EQ(0u, Count(kLAppleEventReopenApplication));
    // Its own user still reaches it.
    pid_t pid = StartSecond();
    ASSERT_TRUE(RunLoopUntil([] { return Count(kLAppleEventReopenApplication) == 1; }, 5000));
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(kLPlatformInstanceSecond, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

TEST_F(AppleEventsTest, SignalsQuitWithAndWithoutReason)
{
    ASSERT_EQ(kLPlatformInstanceFirst, LPlatformAppleEventsClaimInstance());
    LPlatformAppleEventsStart();
    ASSERT_TRUE(RunLoopUntil([] { return Count(kLAppleEventOpenApplication) == 1; }, 3000));
    raise(SIGTERM);
    ASSERT_TRUE(RunLoopUntil([] { return Count(kLAppleEventQuitApplication) == 1; }, 3000));
    EXPECT_TRUE(gEvents.back().hasWhy);
    EXPECT_EQ(kLAppleEventShutDown, gEvents.back().why);
    raise(SIGINT);
    ASSERT_TRUE(RunLoopUntil([] { return Count(kLAppleEventQuitApplication) == 2; }, 3000));
    EXPECT_FALSE(gEvents.back().hasWhy);
    // Stopped: the default actions are back.
    LPlatformAppleEventsStop();
    struct sigaction now;
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(SIG_DFL, now.sa_handler);
}

}  // namespace
