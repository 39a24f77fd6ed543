// The bookmarks of deleted items: only those naming exactly an item that is really gone are
// dropped, the rest re-packed in their order; remote paths joined from the path box.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "FolderBookmarks.h"
#include "LPossibleBookmarks.h"
#include "app/support/AppStoreTest.h"

namespace {

// Stores bookmarks for one current site, lets LPossibleBookmarks remember the paths about to be
// deleted, and compares the numbered entries left after RemoveDeleted. Stored reads one side's
// entries, local or remote, straight from the settings, so the tests see the numbering as well as
// the paths.
class PossibleBookmarksTest : public AppStoreTest {
protected:
    void SetUp() override
    {
        AppStoreTest::SetUp();
        Put({{"FTPAccounts/Work/ftp.example.com/0/UserName", "alice"}});
        SetCurrent("Work", "ftp.example.com", "alice");
    }
    static Keys Stored(bool local)
    {
        return Under(std::string("FTPAccounts/Work/ftp.example.com/0/") + (local ? "LocalBookmarks/" : "RemoteBookmarks/"));
    }
};

TEST_F(PossibleBookmarksTest, ADeletedLocalFolderLosesItsBookmarkItsChildAndAFailedDeleteKeepTheirs)
{
    std::string docs = home + "/docs", sub = home + "/docs/sub", other = home + "/other";
    MakeFolders(sub);
    MakeFolders(other);
    for (const std::string& p : {docs, sub, other})
        ASSERT_EQ(LBOOKMARK_ADDED, AddBookmark(p.c_str(), true));
    // The same path on the remote side shows that the local flag limits the removal.
    ASSERT_EQ(LBOOKMARK_ADDED, AddBookmark(docs.c_str(), false));

    LPossibleBookmarks possible;
    possible.StoreLocal({docs, other});
    // rmdir needs an empty folder, so sub goes first. It is gone too, but was not passed to
    // StoreLocal.
    ASSERT_EQ(0, rmdir(sub.c_str()));
    ASSERT_EQ(0, rmdir(docs.c_str()));  // "other" could not be deleted
    EXPECT_TRUE(possible.RemoveDeleted(true, LPossibleBookmarks::LocalItemGone));
    // docs was 0, sub 1 and other 2; without docs the others move down to 0 and 1.
    EXPECT_EQ((Keys{{"0", sub}, {"1", other}}), Stored(true));
    EXPECT_EQ((Keys{{"0", docs}}), Stored(false)) << "the other side is not touched";
}

TEST_F(PossibleBookmarksTest, RemotePathsAreThePathBoxAndTheNames)
{
    LPossibleBookmarks possible;
    possible.StoreRemote("/pub", {"a", "b c"});
    EXPECT_EQ((std::vector<std::string>{"/pub/a", "/pub/b c"}), possible.paths);
    possible.StoreRemote("/", {"a"});
    EXPECT_EQ((std::vector<std::string>{"/a"}), possible.paths);
    // A trailing slash is not doubled, and each call replaces the earlier paths.
    possible.StoreRemote("/pub/", {"a", "b"});
    EXPECT_EQ((std::vector<std::string>{"/pub/a", "/pub/b"}), possible.paths);

    for (const char* p : {"/pub/a", "/pub/b", "/pub/a/deeper", "/x"})
        ASSERT_EQ(LBOOKMARK_ADDED, AddBookmark(p, false));
    // The deletion removed "a" only.
    EXPECT_TRUE(possible.RemoveDeleted(false, [](const std::string& p) { return p == "/pub/a"; }));
    // "/pub/b" was a candidate but is not reported gone, and "/pub/a/deeper" merely begins with
    // the removed path, so both stay.
    EXPECT_EQ((Keys{{"0", "/pub/b"}, {"1", "/pub/a/deeper"}, {"2", "/x"}}), Stored(false));
}

}  // namespace
