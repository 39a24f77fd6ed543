/*
 * Tests records laid over a flat store of keys and values. A record is a path ending in '/'; the
 * key equal to that path is its marker and holds the record's last name, and its fields are keys
 * below it. Tests write through LUserSettingsRecord, or with Put when they need a state the record
 * code would not leave, and then read the store with All so that damage to neighbours shows as
 * well. Lists and iterators walk the records of one section in order. Names must match as whole
 * path components, so that work on "5/" never reaches "50/".
 */
#include "foundation/LSettingPassword.h"
#include "foundation/LSettings.h"
#include "foundation/LSettingsList.h"
#include "foundation/LSettingsRecord.h"

#include "LPreferencesStore.h"

#include "foundation/support/LSettingsTestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

typedef LSettingsListTemplate<LUserSettingsRecord> UserList;
typedef LSettingsListIteratorTemplate<LUserSettingsRecord> UserIterator;
// Being sorted, two of these compare equal whatever order the store returns its keys in.
typedef std::map<std::string, std::string> Keys;

class LSettingsRecordTest : public LSettingsTestFolders {
protected:
    static LPreferencesStore* Store() { return LPreferencesStore::Open(LPreferencesStore::kApplicationIdentifier); }
    // Writes straight to the store, past the record code, so it creates no markers: a field can
    // stand here without its record. A failed ASSERT_TRUE in a helper leaves only the helper, and
    // the calling test runs on.
    static void Put(const Keys& keys)
    {
        std::vector<std::pair<std::string, std::string>> values(keys.begin(), keys.end());
        ASSERT_TRUE(Store()->SetValues(values));
    }
    // A snapshot: changes to the returned map do not reach the store. Indexing it with a key that
    // is not there gives "", so tests that must tell missing from empty use count.
    static Keys All()
    {
        std::vector<std::pair<std::string, std::string>> values;
        Store()->CopyAll(values);
        return Keys(values.begin(), values.end());
    }
    // Collects the names in walking order and checks at each step that the iterator's name, the
    // record's path and its primary key agree. The comparison also needs listPath to end in '/',
    // whichever way the list was named.
    static std::vector<std::string> Walk(const char* listName)
    {
        std::vector<std::string> names;
        UserList list(listName);
        for (UserIterator it(list); !it.IsEnded(); it.Next()) {
            EXPECT_EQ(std::string(list.listPath) + it.name + "/", it.record.keyPath);
            EXPECT_STREQ(it.name, it.record.primaryKey);
            names.push_back(it.name);
        }
        return names;
    }
    // A record with a marker and one field, as SetString leaves it.
    static void MakeRecord(const std::string& path, const char* server)
    {
        LUserSettingsRecord r(path.c_str());
        ASSERT_TRUE(r.SetString("Server", server));
    }
};

TEST_F(LSettingsRecordTest, WalkOrder)
{
    struct Case {
        std::vector<std::string> stored;
        std::vector<std::string> walked;
    };
    // Letters are ordered without regard to case, and names equal but for case put the capital
    // first. Digits compare as text, so "10" comes before "2".
    const Case cases[] = {
        {{"b", "A", "c"}, {"A", "b", "c"}},
        {{"1", "2", "10"}, {"1", "10", "2"}},
        {{"my site", "My Site", "Other"}, {"My Site", "my site", "Other"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left. On the first round there is nothing to delete, and
        // that must count as success too.
        ASSERT_TRUE(LUserSettingDeleteSection("L"));
        for (const std::string& name : c.stored)
            MakeRecord("L/" + name + "/", name.c_str());
        EXPECT_EQ(c.walked, Walk("L"));
        EXPECT_EQ(c.walked, Walk("L/"));  // the list name may carry its '/'
    }
    // A list name is a whole component: 'L' never walks 'LX/...'.
    MakeRecord("LX/other/", "x");
    ASSERT_TRUE(LUserSettingDeleteSection("L"));
    EXPECT_TRUE(Walk("L").empty());
}

TEST_F(LSettingsRecordTest, SetStringCreatesTheMarkers)
{
    LUserSettingsRecord r("FTPAccounts/S/u/3/");
    EXPECT_STREQ("3", r.primaryKey);
    ASSERT_TRUE(r.SetString("Server", "x"));
    // Comparing the whole store shows that one field in a path of four components creates four
    // markers and nothing else.
    EXPECT_EQ((Keys{{"FTPAccounts/", "FTPAccounts"},
                    {"FTPAccounts/S/", "S"},
                    {"FTPAccounts/S/u/", "u"},
                    {"FTPAccounts/S/u/3/", "3"},
                    {"FTPAccounts/S/u/3/Server", "x"}}),
              All());
    char out[260];
    EXPECT_TRUE(r.GetString("Server", out));
    EXPECT_STREQ("x", out);
    EXPECT_FALSE(r.GetString("Missing", "dflt", out));
    EXPECT_STREQ("dflt", out);
    EXPECT_FALSE(r.GetString("Missing", out));
    EXPECT_STREQ("", out);

    // A path without its '/' is given one; fields with '/' or no name are refused.
    LUserSettingsRecord noSlash("FTPAccounts/S/u/3");
    EXPECT_STREQ("FTPAccounts/S/u/3/", noSlash.keyPath);
    // An empty field name would join to the record path itself, which is the marker's key, and the
    // write would destroy the record's name.
    EXPECT_FALSE(r.SetString("", "marker overwritten"));
    EXPECT_FALSE(r.SetString("a/b", "x"));
    EXPECT_EQ("3", All()["FTPAccounts/S/u/3/"]);

    // _LSettingMakeParentKeyPath skips leading '/' and takes runs of '/' as one.
    ASSERT_TRUE(_LSettingMakeParentKeyPath(kLSettingsCurrentUser, "//P//Q/"));
    EXPECT_EQ("P", All()["P/"]);
    EXPECT_EQ("Q", All()["P/Q/"]);

    // A record that was never given a path has nowhere to write, so it reports failure instead of
    // creating a key.
    LUserSettingsRecord none;
    EXPECT_FALSE(none.SetString("Server", "x"));
    EXPECT_FALSE(none.IsValid());
}

TEST_F(LSettingsRecordTest, CreateNewRecord)
{
    UserList list("FTPAccounts/S/u");
    LUserSettingsRecord r1, r2, r3, r4;
    ASSERT_TRUE(list.CreateNewRecord(r1));
    // No field has been written to r1, so r2 can get 2 only because creating a record stores its
    // marker at once.
    ASSERT_TRUE(list.CreateNewRecord(r2));
    EXPECT_STREQ("1", r1.primaryKey);
    EXPECT_STREQ("FTPAccounts/S/u/2/", r2.keyPath);
    ASSERT_TRUE(list.CreateNewRecord(r3));
    EXPECT_STREQ("3", r3.primaryKey);
    EXPECT_TRUE(_LSettingTestKeyExists(kLSettingsCurrentUser, "FTPAccounts/S/u/3/"));
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), Walk("FTPAccounts/S/u"));

    // Keys left under a number without its marker still make the number taken.
    Put({{"FTPAccounts/S/u/4/Server", "old"}});
    // Number 4 has a field but no marker. Handing it out would let the new record inherit the old
    // server name, so the next number is 5.
    ASSERT_TRUE(list.CreateNewRecord(r4));
    EXPECT_STREQ("5", r4.primaryKey);
    // A freed number is taken again.
    ASSERT_TRUE(r1.DeleteRecord());
    // Numbers 2 to 5 are in use, so the search must begin again at 1 and not go on from the
    // highest.
    ASSERT_TRUE(list.CreateNewRecord(r1));
    EXPECT_STREQ("1", r1.primaryKey);
}

TEST_F(LSettingsRecordTest, RenameTable)
{
    // "from" is a full record path, while "to" is only the new last component; a rename never
    // moves a record to another parent.
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        bool ok;
    };
    const Case cases[] = {
        {"3 to 4", "FTPAccounts/S/u/3/", "4", true},
        {"5 never takes 50", "FTPAccounts/S/u/5/", "6", true},
        {"onto an existing record", "FTPAccounts/S/u/3/", "50", false},
        {"onto another existing record", "FTPAccounts/S/u/3/", "5", false},
        {"onto a record that differs in case only from another", "FTPAccounts/my site/", "My Site", false},
        {"a case change with the target free", "FTPAccounts/Other/", "OTHER", true},
        {"to the same name", "FTPAccounts/S/u/3/", "3", true},
        {"a name with '/'", "FTPAccounts/S/u/3/", "a/b", false},
        {"an empty name", "FTPAccounts/S/u/3/", "", false},
        {"no parent", "Top/", "New", false},
    };
    // Each case starts from the same seven records, so an earlier rename cannot affect a later
    // one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(LUserSettingDeleteSection("FTPAccounts"));
        ASSERT_TRUE(LUserSettingDeleteSection("Top"));
        MakeRecord("FTPAccounts/S/u/3/", "three");
        MakeRecord("FTPAccounts/S/u/5/", "five");
        MakeRecord("FTPAccounts/S/u/50/", "fifty");
        MakeRecord("FTPAccounts/My Site/", "upper");
        MakeRecord("FTPAccounts/my site/", "lower");
        MakeRecord("FTPAccounts/Other/", "other");
        MakeRecord("Top/", "top");
        Keys before = All();

        LUserSettingsRecord r(c.from);
        ASSERT_TRUE(r.IsValid());
        EXPECT_EQ(c.ok, r.SetPrimaryKey(c.to));
        Keys after = All();
        // A refused rename must change nothing, neither a key in the store nor the path held by
        // the record object.
        if (!c.ok) {
            EXPECT_EQ(before, after);
            EXPECT_STREQ(c.from, r.keyPath);
            continue;
        }
        std::string from = c.from;
        // Searching back from size - 2 skips the final '/'. For "FTPAccounts/S/u/3/", 18
        // characters long, it starts at the '3' and finds the '/' at index 15, so the first 16
        // characters stay and "4/" is added.
        std::string to = from.substr(0, from.rfind('/', from.size() - 2) + 1) + c.to + "/";
        EXPECT_EQ(to, r.keyPath);
        EXPECT_STREQ(c.to, r.primaryKey);
        EXPECT_EQ(c.to, after[to]);  // the marker carries the new name
        EXPECT_EQ(before[from + "Server"], after[to + "Server"]);
        // Renaming to the same name succeeds and leaves the keys where they are, so the check that
        // the old path is gone does not apply.
        if (to != from) {
            for (const auto& k : after)
                EXPECT_NE(0u, k.first.find(from)) << k.first;
        }
        // Every other record is as it was.
        for (const auto& k : before)
            if (k.first.compare(0, from.size(), from) != 0)
                EXPECT_EQ(k.second, after[k.first]) << k.first;
    }
}

TEST_F(LSettingsRecordTest, RenameTwiceBeside50)
{
    MakeRecord("FTPAccounts/S/u/5/", "five");
    MakeRecord("FTPAccounts/S/u/50/", "fifty");
    LUserSettingsRecord r("FTPAccounts/S/u/5/");
    ASSERT_TRUE(r.SetPrimaryKey("6"));
    // The second rename starts from the path that the first one left in the object, so a stale
    // path would fail here.
    ASSERT_TRUE(r.SetPrimaryKey("7"));
    EXPECT_STREQ("FTPAccounts/S/u/7/", r.keyPath);
    Keys keys = All();
    EXPECT_EQ("five", keys["FTPAccounts/S/u/7/Server"]);
    EXPECT_EQ("fifty", keys["FTPAccounts/S/u/50/Server"]);
    EXPECT_EQ("50", keys["FTPAccounts/S/u/50/"]);
    // Names are ordered as text, so "50" comes before "7".
    EXPECT_EQ((std::vector<std::string>{"50", "7"}), Walk("FTPAccounts/S/u"));
}

TEST_F(LSettingsRecordTest, RenameOfARecordNotStoredYet)
{
    MakeRecord("FTPAccounts/Taken/", "x");
    LUserSettingsRecord r("FTPAccounts/New Site/");
    // Nothing is stored under this path yet, so the rename succeeds by changing the record's own
    // path alone. A name that is already taken is still refused.
    ASSERT_TRUE(r.SetPrimaryKey("Renamed"));
    EXPECT_STREQ("FTPAccounts/Renamed/", r.keyPath);
    EXPECT_FALSE(_LSettingTestAnyKeyWithPrefix(kLSettingsCurrentUser, "FTPAccounts/New Site/"));
    EXPECT_FALSE(r.SetPrimaryKey("Taken"));
    EXPECT_STREQ("FTPAccounts/Renamed/", r.keyPath);
    // Its fields then go under the new name.
    ASSERT_TRUE(r.SetString("Server", "s"));
    EXPECT_EQ("s", All()["FTPAccounts/Renamed/Server"]);
}

TEST_F(LSettingsRecordTest, DeleteTable)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        bool (*run)();
        std::vector<std::string> gone;  // record paths whose keys go
    };
    // Each run must return true, so the case that expects a refusal negates its result. Deleting a
    // sub-record that does not exist counts as success.
    const Case cases[] = {
        {"record, exact case", [] { return LUserSettingsRecord("FTPAccounts/My Site/").DeleteRecord(); }, {"FTPAccounts/My Site/"}},
        {"the other case", [] { return LUserSettingsRecord("FTPAccounts/my site").DeleteRecord(); }, {"FTPAccounts/my site/"}},
        {"sub-record 5 beside 50", [] { return LUserSettingsRecord("FTPAccounts/S/u/").DeleteSubRecord("5"); }, {"FTPAccounts/S/u/5/"}},
        {"sub-record name with '/' is refused",
         [] { return !LUserSettingsRecord("FTPAccounts/").DeleteSubRecord("S/u"); },
         {}},
        {"sub-record that does not exist", [] { return LUserSettingsRecord("FTPAccounts/S/u/").DeleteSubRecord("9"); }, {}},
    };
    const std::vector<std::string> records = {"FTPAccounts/My Site/", "FTPAccounts/my site/", "FTPAccounts/S/u/5/",
                                              "FTPAccounts/S/u/50/"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(LUserSettingDeleteSection("FTPAccounts"));
        for (const std::string& path : records)
            MakeRecord(path, "x");
        EXPECT_TRUE(c.run());
        Keys keys = All();
        for (const std::string& path : records) {
            bool gone = std::find(c.gone.begin(), c.gone.end(), path) != c.gone.end();
            // Marker and field are checked separately, since a deletion that took only one would
            // leave a field without a record or a record without fields.
            EXPECT_EQ(!gone, keys.count(path) == 1) << path;
            EXPECT_EQ(!gone, keys.count(path + "Server") == 1) << path;
        }
        // The parents' markers stay.
        EXPECT_EQ(1u, keys.count("FTPAccounts/"));
    }
}

TEST_F(LSettingsRecordTest, DeleteThroughTheList)
{
    for (const char* n : {"a", "b", "c"})
        MakeRecord(std::string("L/") + n + "/", n);
    UserList list("L");
    UserIterator it(list);
    ASSERT_STREQ("a", it.name);
    ASSERT_TRUE(list.Delete(it));  // moves on to 'b'
    EXPECT_STREQ("b", it.name);
    it.Next();
    EXPECT_STREQ("c", it.name);
    ASSERT_TRUE(list.Delete(it));  // the last: the walk ends
    // Once the walk has ended, both Next and Delete must report false and leave the remaining
    // record alone.
    EXPECT_TRUE(it.IsEnded());
    EXPECT_FALSE(it.Next());
    EXPECT_FALSE(list.Delete(it));
    EXPECT_EQ((std::vector<std::string>{"b"}), Walk("L"));

    // Writing the current record's fields does not disturb the walk; a record added behind the
    // current one shows later.
    MakeRecord("L/d/", "d");
    std::vector<std::string> seen;
    for (UserIterator w(list); !w.IsEnded(); w.Next()) {
        seen.push_back(w.name);
        ASSERT_TRUE(w.record.SetString("Visited", "1"));
        // This runs while "b" is current. "e" appears in the result only if the iterator looks in
        // the store again for its next name instead of using a list taken at the start.
        if (seen.size() == 1)
            MakeRecord("L/e/", "e");
    }
    EXPECT_EQ((std::vector<std::string>{"b", "d", "e"}), seen);
}

TEST_F(LSettingsRecordTest, FieldsAndSubRecords)
{
    LUserSettingsRecord bookmarks("FTPAccounts/S/srv/0/LocalBookmarks/");
    ASSERT_TRUE(bookmarks.SetString("0", "/home/u"));
    EXPECT_TRUE(bookmarks.TestFieldExists("0"));
    EXPECT_FALSE(bookmarks.TestFieldExists("1"));
    // This removes the field but leaves the record's marker, which is the state the first
    // sub-record check below depends on.
    ASSERT_TRUE(bookmarks.DeleteField("0"));
    EXPECT_FALSE(bookmarks.TestFieldExists("0"));

    LUserSettingsRecord site("FTPAccounts/S/srv/0/");
    ASSERT_TRUE(site.SetString("Server", "srv"));
    EXPECT_TRUE(site.TestSubRecordExists("LocalBookmarks") == false);  // its own marker alone
    ASSERT_TRUE(bookmarks.SetString("0", "/x"));
    EXPECT_TRUE(site.TestSubRecordExists("LocalBookmarks"));  // a field below it
    LUserSettingsRecord deeper("FTPAccounts/S/srv/0/RemoteBookmarks/Inner/");
    ASSERT_TRUE(deeper.SetString("f", "v"));
    EXPECT_TRUE(site.TestSubRecordExists("RemoteBookmarks"));  // a record of its own below it
    // "Remote" is the beginning of "RemoteBookmarks", so a plain prefix search without the closing
    // '/' would wrongly find it.
    EXPECT_FALSE(site.TestSubRecordExists("Remote"));          // whole names only
    EXPECT_FALSE(site.TestSubRecordExists("RemoteBookmarks/Inner"));
    EXPECT_FALSE(site.TestSubRecordExists(""));

    // The find helper yields the records under a section one by one.
    size_t index = 0;
    char out[260];
    std::vector<std::string> found;
    // The index counts distinct names directly below the path and must rise by one until the call
    // returns false. The field "Server" is therefore found beside the two sub-records, while
    // "Inner", one level further down, is not.
    while (_LSettingFindRecord(kLSettingsCurrentUser, out, index, "FTPAccounts/S/srv", "0")) {
        found.push_back(out);
        index++;
    }
    EXPECT_EQ((std::vector<std::string>{"LocalBookmarks", "RemoteBookmarks", "Server"}), found);

    char key[260];
    // The last component is taken with or without a closing '/', and a path of one component is
    // its own key.
    EXPECT_TRUE(_LSettingMakePrimaryKeyFromPath(key, "FTPAccounts/S/u/3/"));
    EXPECT_STREQ("3", key);
    EXPECT_TRUE(_LSettingMakePrimaryKeyFromPath(key, "FTPAccounts"));
    EXPECT_STREQ("FTPAccounts", key);
}

TEST_F(LSettingsRecordTest, SlashInANameNeverReachesAnotherRecord)
{
    // With this record in place, "a/b" taken as a single name below "FTPAccounts" would join to
    // the very same path, so a missed check would change the value tested at the end.
    MakeRecord("FTPAccounts/a/b/", "victim");
    char path[260];
    EXPECT_FALSE(_LSettingMakeRecordPath(path, "FTPAccounts", "a/b"));
    EXPECT_TRUE(_LSettingMakeRecordPath(path, "FTPAccounts", "a b"));
    EXPECT_STREQ("FTPAccounts/a b/", path);
    LUserSettingsRecord r;
    // A refused path leaves the record invalid, so the write that follows fails as well instead of
    // landing somewhere else.
    EXPECT_FALSE(r.SetKeyPath("FTPAccounts", "a/b"));
    EXPECT_FALSE(r.IsValid());
    EXPECT_FALSE(r.SetString("Server", "overwritten"));
    LUserSettingsRecord parent("FTPAccounts/");
    EXPECT_FALSE(parent.DeleteSubRecord("a/b"));
    EXPECT_FALSE(parent.TestSubRecordExists("a/b"));
    LUserSettingsRecord a("FTPAccounts/a/");
    EXPECT_FALSE(a.SetPrimaryKey("x/b"));
    EXPECT_EQ("victim", All()["FTPAccounts/a/b/Server"]);
}

TEST_F(LSettingsRecordTest, Passwords)
{
    LUserSettingsRecord r("FTPAccounts/S/srv/0/");
    char out[260];
    // With neither the clear nor the enciphered field stored, the caller's default is returned,
    // unlike LUserSettingGetPassword, which gives "".
    EXPECT_FALSE(r.GetPassword("Password", "dflt", out));
    EXPECT_STREQ("dflt", out);

    // Written in clear by an earlier version: read, then enciphered and the clear field removed.
    Put({{"FTPAccounts/S/srv/0/Password", "clear secret"}});
    EXPECT_TRUE(r.GetPassword("Password", "dflt", out));
    EXPECT_STREQ("clear secret", out);
    Keys keys = All();
    EXPECT_EQ(0u, keys.count("FTPAccounts/S/srv/0/Password"));
    ASSERT_EQ(1u, keys.count("FTPAccounts/S/srv/0/__Password"));
    EXPECT_EQ('~', keys["FTPAccounts/S/srv/0/__Password"][0]);
    // The first read moved the password to the enciphered field, so this one shows that the moved
    // value can be read.
    EXPECT_TRUE(r.GetPassword("Password", "dflt", out));
    EXPECT_STREQ("clear secret", out);

    // SetPassword leaves only the enciphered field.
    Put({{"FTPAccounts/S/srv/0/Password", "stale"}});
    // A clear field left beside the new one would keep an old password readable in the store, so
    // writing must remove it too.
    ASSERT_TRUE(r.SetPassword("Password", "new secret"));
    keys = All();
    EXPECT_EQ(0u, keys.count("FTPAccounts/S/srv/0/Password"));
    EXPECT_TRUE(r.GetPassword("Password", "dflt", out));
    EXPECT_STREQ("new secret", out);

    // Enciphered under the key of earlier versions: read and re-enciphered at once.
    LStringLongTemplate<char> legacy;
    _LSettingEncryptWithKey(legacy, "legacy secret", "commonsecretkey47");
    Put({{"FTPAccounts/S/srv/0/__Password", legacy.c_str()}});
    EXPECT_TRUE(r.GetPassword("Password", "dflt", out));
    EXPECT_STREQ("legacy secret", out);
    EXPECT_EQ('~', All()["FTPAccounts/S/srv/0/__Password"][0]);

    // Empty, damaged and too long.
    ASSERT_TRUE(r.SetPassword("Password", ""));
    EXPECT_EQ("", All()["FTPAccounts/S/srv/0/__Password"]);
    // A stored empty password counts as found, so the result is "" and true, not the default.
    EXPECT_TRUE(r.GetPassword("Password", "dflt", out));
    EXPECT_STREQ("", out);
    Put({{"FTPAccounts/S/srv/0/__Password", "YWJj"}});
    // "YWJj" is only 3 bytes of Base64, less than one block. A damaged value gives "" and false;
    // the default is kept for a missing one.
    EXPECT_FALSE(r.GetPassword("Password", "dflt", out));
    EXPECT_STREQ("", out);
    // 260 characters and a terminator do not fit the 260-byte buffer used for reading. The refusal
    // must leave the stored value as it was, while 259 characters, the longest that fit, make the
    // round trip.
    EXPECT_FALSE(r.SetPassword("Password", std::string(260, 'p').c_str()));
    EXPECT_EQ("YWJj", All()["FTPAccounts/S/srv/0/__Password"]);
    ASSERT_TRUE(r.SetPassword("Password", std::string(259, 'p').c_str()));
    EXPECT_TRUE(r.GetPassword("Password", "", out));
    EXPECT_EQ(std::string(259, 'p'), out);

    // A new record's password creates its markers.
    LUserSettingsRecord fresh("FTPAccounts/T/srv/0/");
    // SetPassword has to create the markers as SetString does; without them a list walk would not
    // find a record that holds only a password.
    ASSERT_TRUE(fresh.SetPassword("Password", "p"));
    EXPECT_EQ(1u, All().count("FTPAccounts/T/srv/0/"));
}

}  // namespace
