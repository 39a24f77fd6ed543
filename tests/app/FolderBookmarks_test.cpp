/*
 * Tests folder bookmarks against a settings store filled by the fixture. Bookmarks live under a
 * site's numbered record, with local and remote lists apart, and the add and remove calls work on
 * whichever site is current. The tests therefore select a site first, change its bookmarks, then
 * read back either the paths or the raw keys.
 */
#include "FolderBookmarks.h"

#include "app/support/AppStoreTest.h"

#include <gtest/gtest.h>

namespace {

class FolderBookmarksTest : public AppStoreTest {
protected:
    void SetUp() override
    {
        AppStoreTest::SetUp();
        // Two users on one server give records 0 and 1. Making bob current selects record 1, so
        // code that wrongly falls back to the first record is caught.
        Put({{"FTPAccounts/Work/ftp.example.com/0/UserName", "alice"},
             {"FTPAccounts/Work/ftp.example.com/1/UserName", "bob"}});
        SetCurrent("Work", "ftp.example.com", "bob");
    }

    static std::vector<std::string> Stored(bool local)
    {
        LUserSettingsRecord record;
        // EXPECT is needed here because gtest's ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_EQ(LBOOKMARK_SITE_OK, LBookmarksCurrentRecord(record, local));
        std::vector<std::string> paths;
        LBookmarksRead(record, paths);
        return paths;
    }
};

TEST_F(FolderBookmarksTest, RecordPathOfEachSide)
{
    LUserSettingsRecord record;
    ASSERT_TRUE(GetBookmarkRecord(record, "Work", "ftp.example.com", "", true));
    // An empty index selects record 0, while "1" below is used as given.
    EXPECT_STREQ("FTPAccounts/Work/ftp.example.com/0/LocalBookmarks/", record.keyPath);
    ASSERT_TRUE(GetBookmarkRecord(record, "Work", "ftp.example.com", "1", false));
    EXPECT_STREQ("FTPAccounts/Work/ftp.example.com/1/RemoteBookmarks/", record.keyPath);
    EXPECT_FALSE(GetBookmarkRecord(record, "", "", "", true));
    // The record still held a valid path from the call before, so a refused lookup must also
    // invalidate it.
    EXPECT_FALSE(record.IsValid());
}

TEST_F(FolderBookmarksTest, AddingTwiceKeepsOne)
{
    EXPECT_EQ(LBOOKMARK_ADDED, AddBookmark("/home/bob/docs", true));
    EXPECT_EQ(LBOOKMARK_ALREADY_STORED, AddBookmark("/home/bob/docs", true));
    // Paths are compared with case, so Docs is a second bookmark beside docs.
    EXPECT_EQ(LBOOKMARK_ADDED, AddBookmark("/home/bob/Docs", true));
    EXPECT_EQ(LBOOKMARK_ADDED, AddBookmark("/pub", false));
    EXPECT_EQ((std::vector<std::string>{"/home/bob/docs", "/home/bob/Docs"}), Stored(true));
    EXPECT_EQ(std::vector<std::string>{"/pub"}, Stored(false));
    Keys keys = Under("FTPAccounts/Work/ftp.example.com/1/LocalBookmarks/");
    EXPECT_EQ("/home/bob/docs", keys["0"]);
    EXPECT_EQ("/home/bob/Docs", keys["1"]);
    // Nothing may land in alice's record.
    EXPECT_EQ(0u, Under("FTPAccounts/Work/ftp.example.com/0/LocalBookmarks/").size());
}

TEST_F(FolderBookmarksTest, RemovingTheMiddleOfThreeRepacks)
{
    for (const char* p : {"/a", "/b", "/c"})
        ASSERT_EQ(LBOOKMARK_ADDED, AddBookmark(p, false));
    LUserSettingsRecord record;
    ASSERT_EQ(LBOOKMARK_SITE_OK, LBookmarksCurrentRecord(record, false));
    // The flags go by position: true in the middle drops "/b", and "/c" moves from key 2 to key 1.
    // Comparing the whole map also shows that no key 2 is left behind.
    ASSERT_TRUE(DeleteBookmarks(record, {false, true, false}));
    Keys keys = Under("FTPAccounts/Work/ftp.example.com/1/RemoteBookmarks/");
    EXPECT_EQ((Keys{{"0", "/a"}, {"1", "/c"}}), keys);
}

TEST_F(FolderBookmarksTest, DeletedItemsLoseOnlyTheirOwnBookmarks)
{
    for (const char* p : {"/home/bob/photos", "/home/bob/projects/site", "/home/bob/music"})
        ASSERT_EQ(LBOOKMARK_ADDED, AddBookmark(p, true));
    // Deleting the parent of a bookmarked folder keeps its bookmark.
    ASSERT_TRUE(LBookmarksRemoveDeletedItems(true, {"/home/bob/projects"}));
    // The call succeeds although nothing matched, since only an exact path counts, not a parent
    // folder.
    EXPECT_EQ(3u, Stored(true).size());
    // A deleted path without a bookmark is ignored, and the two remaining entries are renumbered
    // from 0 in their old order.
    ASSERT_TRUE(LBookmarksRemoveDeletedItems(true, {"/home/bob/photos", "/home/bob/other"}));
    EXPECT_EQ((Keys{{"0", "/home/bob/projects/site"}, {"1", "/home/bob/music"}}),
              Under("FTPAccounts/Work/ftp.example.com/1/LocalBookmarks/"));
}

TEST_F(FolderBookmarksTest, RefusedWithoutAStoredCurrentSite)
{
    struct Case {
        const char* label;
        const char* server;
        const char* user;
        LAddBookmarkResult result;
    } cases[] = {
        {"", "", "", LBOOKMARK_REFUSED_NO_SITE},
        {"Quick Connection", "ftp.example.com", "bob", LBOOKMARK_REFUSED_QUICK_CONNECTION},
        {"Work", "ftp.example.com", "nobody", LBOOKMARK_REFUSED_NO_SITE},
        {"Gone", "ftp.example.com", "bob", LBOOKMARK_REFUSED_NO_SITE},
    };
    for (const Case& c : cases) {
        SetCurrent(c.label, c.server, c.user);
        // Taken after SetCurrent, so the comparison covers just the three refused calls, which
        // must leave the store unchanged.
        Keys before = All();
        EXPECT_EQ(c.result, AddBookmark("/home/bob", true)) << c.label;
        EXPECT_EQ(c.result, AddBookmark("/pub", false)) << c.label;
        EXPECT_FALSE(LBookmarksRemoveDeletedItems(true, {"/home/bob"})) << c.label;
        EXPECT_EQ(before, All()) << c.label;
    }
}

}  // namespace
