/*
 * Tests the listing of stored sites and the menu built from it. Both read the same store: the list
 * fixes an order of records, the menu numbers them in that order after a base id, and
 * LSiteMenuRecord turns an id back into a record. An id therefore means something only while the
 * two sides agree on the order, which is why the tests check exact sequences.
 */
#include "LFtpSiteList.h"

#include "app/support/AppStoreTest.h"

#include <gtest/gtest.h>

#include <stdio.h>

namespace {

class LFtpSiteListTest : public AppStoreTest {
protected:
    // Two labels and two servers differ only in case, and the numbers 10 and 2 sort differently as
    // text and as numbers, so each ordering rule shows in the result.
    void SeedCaseAndNumbers()
    {
        Put({{"FTPAccounts/my site/h.example.com/0/UserName", "carol"},
             {"FTPAccounts/My Site/h.example.com/10/UserName", "bob"},
             {"FTPAccounts/My Site/h.example.com/2/UserName", "alice"},
             {"FTPAccounts/My Site/H.example.com/0/UserName", "dave"},
             {"FTPAccounts/Other/o.example.com/0/UserName", "erin"},
             // A field stored directly under a label or server is not a record.
             {"FTPAccounts/Other/Server", "o.example.com"},
             {"FTPAccounts/Other/o.example.com/Server", "o.example.com"}});
    }

    // Flattens an item to one line for comparison. The separator has id 0 and no text, so it
    // appears as "0 ".
    static std::vector<std::string> Texts(const std::vector<LSiteMenuItem>& items)
    {
        std::vector<std::string> out;
        for (const LSiteMenuItem& item : items)
            out.push_back(std::to_string(item.id) + " " + item.text + (item.checked ? " [x]" : "") +
                          (item.isDefault ? " [default]" : ""));
        return out;
    }
};

TEST_F(LFtpSiteListTest, OrderOfLabelsServersAndRecords)
{
    SeedCaseAndNumbers();
    std::vector<LFtpSiteEntry> sites;
    LFtpSiteListAll(sites);
    std::vector<std::string> paths;
    for (const LFtpSiteEntry& s : sites)
        paths.push_back(s.recordPath + std::string(" ") + s.userName);
    // Labels sort without regard to case, with "My Site" before "my site" by byte order as the
    // tie-break. Record numbers sort as text here, so "10" comes before "2", unlike the numeric
    // walk of GetUserKey.
    const std::vector<std::string> expected = {
        "FTPAccounts/My Site/H.example.com/0/ dave",
        "FTPAccounts/My Site/h.example.com/10/ bob",
        "FTPAccounts/My Site/h.example.com/2/ alice",
        "FTPAccounts/my site/h.example.com/0/ carol",
        "FTPAccounts/Other/o.example.com/0/ erin",
    };
    EXPECT_EQ(expected, paths);
    // This counts labels and not records: three labels hold the five records.
    EXPECT_EQ(3, LFtpSiteCount());

    // The label is matched with its case, so only carol's record is listed. The vector still holds
    // the five earlier entries, and the call replaces them.
    LFtpSiteListLabel("my site", sites);
    ASSERT_EQ(1u, sites.size());
    EXPECT_STREQ("carol", sites[0].userName);
}

TEST_F(LFtpSiteListTest, MenuIdsAndCheckMarks)
{
    SeedCaseAndNumbers();
    struct Case {
        const char* label;
        const char* server;
        const char* user;
        std::vector<std::string> items;
    } cases[] = {
        // The exact current site alone is checked, though "My Site" differs only in case.
        {"my site", "h.example.com", "carol", {"5001 My Site / dave", "5002 My Site / bob", "5003 My Site / alice", "5004 my site / carol [x]", "5005 Other / erin", "0 ", "5998 New Site ..."}},
        // No record equals it exactly: the records equal without regard to case are.
        {"MY SITE", "h.example.com", "BOB", {"5001 My Site / dave", "5002 My Site / bob [x]", "5003 My Site / alice", "5004 my site / carol", "5005 Other / erin", "0 ", "5998 New Site ..."}},
        {"", "", "", {"5001 My Site / dave", "5002 My Site / bob", "5003 My Site / alice", "5004 my site / carol", "5005 Other / erin", "0 ", "5998 New Site ..."}},
    };
    for (const Case& c : cases) {
        SetCurrent(c.label, c.server, c.user);
        std::vector<LSiteMenuItem> items;
        LSiteMenuItems(LSITEMENU_PROPERTIES_BASE, items);
        EXPECT_EQ(c.items, Texts(items)) << c.label << " / " << c.user;
    }

    LFtpSiteEntry entry;
    // Id 6003 is the third record in list order, alice's. With five records the valid ids run from
    // 6001 to 6005, so 6000 and 6006 name nothing, and 6998 belongs to New Site.
    ASSERT_TRUE(LSiteMenuRecord(LSITEMENU_CONNECT_BASE, 6003, entry));
    EXPECT_STREQ("FTPAccounts/My Site/h.example.com/2/", entry.recordPath);
    EXPECT_STREQ("My Site", entry.label);
    EXPECT_STREQ("h.example.com", entry.server);
    EXPECT_FALSE(LSiteMenuRecord(LSITEMENU_CONNECT_BASE, 6006, entry));
    EXPECT_FALSE(LSiteMenuRecord(LSITEMENU_CONNECT_BASE, 6000, entry));
    EXPECT_FALSE(LSiteMenuRecord(LSITEMENU_CONNECT_BASE, 6998, entry));
}

// With no records there is no separator either, and New Site becomes the default item.
TEST_F(LFtpSiteListTest, EmptyStoreOffersOnlyNewSiteAsTheDefault)
{
    std::vector<LSiteMenuItem> items;
    LSiteMenuItems(LSITEMENU_CONNECT_BASE, items);
    EXPECT_EQ(std::vector<std::string>{"6998 New Site ... [default]"}, Texts(items));
    EXPECT_EQ(0, LFtpSiteCount());
}

TEST_F(LFtpSiteListTest, TheMenuStopsAtTheLastIdOfItsRange)
{
    Keys keys;
    for (int i = 0; i < 1000; i++) {
        char path[80];
        // The padding to four digits makes text order equal numeric order, so the record at index
        // i is site i.
        snprintf(path, sizeof(path), "FTPAccounts/Site %04d/h.example.com/0/UserName", i);
        keys[path] = "u";
    }
    Put(keys);
    std::vector<LSiteMenuItem> items;
    LSiteMenuItems(LSITEMENU_CONNECT_BASE, items);
    // Ids 6001 to 6997 leave room for 997 records, followed by the separator and New Site. The
    // assertion is fatal because the lines below index up to 998.
    ASSERT_EQ(997u + 2u, items.size());
    EXPECT_EQ(6001, items.front().id);
    EXPECT_EQ(6997, items[996].id);
    EXPECT_STREQ("Site 0996 / u", items[996].text);
    EXPECT_EQ(0, items[997].id);
    EXPECT_EQ(6998, items[998].id);

    LFtpSiteEntry entry;
    EXPECT_TRUE(LSiteMenuRecord(LSITEMENU_CONNECT_BASE, 6997, entry));
    EXPECT_STREQ("Site 0996", entry.label);
    // A record does exist at index 997, but its id would be 6998, which is New Site, so the lookup
    // has to refuse it.
    EXPECT_FALSE(LSiteMenuRecord(LSITEMENU_CONNECT_BASE, 6998, entry));
    // The count is not limited by the menu: the three sites without an item are still included.
    EXPECT_EQ(1000, LFtpSiteCount());
}

}  // namespace
