/*
 * Tests a browsing history of at most ten folders with a current position, which Back and Forward
 * move and which Add cuts off behind itself before appending.
 */
#include "LFtpListHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Back returns null at the oldest folder, which ends the loop and leaves the position there.
std::vector<std::string> BackAll(LFtpListHistory& history)
{
    std::vector<std::string> out;
    while (const char* folder = history.Back())
        out.push_back(folder);
    return out;
}

TEST(LFtpListHistory, BackTwiceThenANewFolder)
{
    LFtpListHistory history;
    history.Add("/one");
    history.Add("/two");
    history.Add("/three");
    EXPECT_STREQ("/two", history.Back());
    EXPECT_STREQ("/one", history.Back());
    EXPECT_TRUE(history.CanGoForward());
    // The position is at "/one", so adding "/four" drops "/two" and "/three".
    history.Add("/four");
    EXPECT_FALSE(history.CanGoForward());
    EXPECT_EQ(std::vector<std::string>{"/one"}, BackAll(history));
}

TEST(LFtpListHistory, TenEntriesAndNoStaleFoldersAfterBackInAFullHistory)
{
    LFtpListHistory history;
    for (int i = 1; i <= 12; i++)
        history.Add(("/f" + std::to_string(i)).c_str());
    EXPECT_FALSE(history.CanGoForward());
    const std::vector<std::string> nine = {"/f11", "/f10", "/f9", "/f8", "/f7", "/f6", "/f5", "/f4", "/f3"};
    // Twelve folders were added, so "/f1" and "/f2" fell out. The current "/f12" is not returned
    // by Back, which leaves nine.
    EXPECT_EQ(nine, BackAll(history));
    EXPECT_STREQ("/f4", history.Forward());
    EXPECT_STREQ("/f5", history.Forward());

    // Two steps back from the newest, then a new folder: Back walks the older folders in order
    // and never comes back to one it has passed.
    while (history.Forward()) {
    }
    history.Back();
    history.Back();
    // Two steps back from "/f12" is "/f10", so "/f11" and "/f12" are dropped.
    history.Add("/new");
    const std::vector<std::string> older = {"/f10", "/f9", "/f8", "/f7", "/f6", "/f5", "/f4", "/f3"};
    EXPECT_EQ(older, BackAll(history));

    history.Clear();
    EXPECT_FALSE(history.CanGoBack());
    EXPECT_FALSE(history.CanGoForward());
}

}  // namespace
