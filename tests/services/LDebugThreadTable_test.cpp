// The debug thread table: names cut to four characters, numbered names, the 64-slot limit.
#include <gtest/gtest.h>

#include <stdio.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "services/LDebugThreadTable.h"

namespace {

TEST(LDebugThreadTable, NamesAndLimit)
{
    char name[8];
    EXPECT_FALSE(LDebugThreadGetName(name));
    LDebugThreadSetName("LATE");  // no slot yet: nothing
    EXPECT_FALSE(LDebugThreadGetName(name));
    LDebugThreadDataStartThread("MAIN");
    ASSERT_TRUE(LDebugThreadGetName(name));
    EXPECT_STREQ("MAIN", name);
    LDebugThreadSetName("Transfer");
    LDebugThreadGetName(name);
    EXPECT_STREQ("Tran", name);

    // Unnamed threads take their id modulo 10000; after 64 slots nothing more is stored. The
    // threads live until all have registered, so no thread id is reused on the way.
    std::vector<std::string> names(70);
    std::vector<int> ids(70);
    std::mutex mutex;
    std::condition_variable changed;
    int registered = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < 70; i++) {
        threads.emplace_back([&, i] {
            std::unique_lock<std::mutex> lock(mutex);
            // One at a time, in order, so the slots fill in the order of i.
            changed.wait(lock, [&] { return registered == i; });
            ids[i] = (int)gettid();
            LDebugThreadDataStartThread(nullptr);
            char n[8];
            if (LDebugThreadGetName(n)) names[i] = n;
            registered++;
            changed.notify_all();
            changed.wait(lock, [&] { return registered == 70; });
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < 63; i++) {
        char expected[8];
        snprintf(expected, sizeof expected, "%.4d", ids[i] % 10000);
        EXPECT_EQ(expected, names[i]) << i;
    }
    for (int i = 63; i < 70; i++)
        EXPECT_EQ("", names[i]) << i;
}

}  // namespace
