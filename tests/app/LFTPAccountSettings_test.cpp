/*
 * Tests saved FTP accounts as key/value records in a settings store, together with the two
 * functions that tidy a typed server address. A record lives at label, server and number, as in
 * "FTPAccounts/Work/ftp.example.com:2121/0/", and its user name is a field inside it, so finding
 * an account means searching the numbers. The tests either Put raw keys and load them into a
 * settings object, or Save an object and inspect the raw keys with Under, All or the bytes of the
 * store file. Loading, recent folders and counters work on the current account, so SetCurrent has
 * to run before them.
 */
#include "LFTPAccountSettings.h"
#include "LFtpAccountStore.h"
#include "ScrubIpOrHostName.h"

#include "app/support/AppStoreTest.h"

#include <gtest/gtest.h>

#include <string.h>

namespace {

class LFTPAccountSettingsTest : public AppStoreTest {
protected:
    // The path stops before the record number, so each test appends "0/", "1/" and so on to pick a
    // record.
    static const char* Record() { return "FTPAccounts/Work/ftp.example.com:2121/"; }

    // A site loaded as the connect path loads it.
    static LFTPAccountSettings Loaded(const char* label, const char* server, const char* user)
    {
        // The constructor receives a label and a user but no server, so the server has to be made
        // current before Load can find the record.
        SetCurrent(label, server, user);
        LFTPAccountSettings site(label, user);
        // This has to be EXPECT and not ASSERT, because the fatal macros only compile in functions
        // that return void. Load also returns true when no record of the user exists, so a true
        // result here does not prove that one was found.
        EXPECT_TRUE(site.Load());
        return site;
    }

    // Builds an unsaved site with text in each folder field, so a lost field shows up as a default
    // "/" after loading. The password and rememberPassword are left alone, and tests that need a
    // stored password set both.
    static LFTPAccountSettings NewSite(const char* user)
    {
        LFTPAccountSettings site("Work", user);
        strcpy(site.label, "Work");
        strcpy(site.server, "ftp.example.com:2121");
        strcpy(site.userName, user);
        strcpy(site.directory, "/pub");
        strcpy(site.localDirectory, "/home/me");
        strcpy(site.recentRemoteDirectory, "/pub/new");
        strcpy(site.recentLocalDirectory, "/home/me/in");
        site.useRecentRemote = site.useRecentLocal = true;
        return site;
    }
};

// The function edits its argument in place and returns whether the result counts as an address or
// a dotted host name. The rows show that trimming happens even when the answer is false, that a
// host is lowered in case and loses its path but keeps its port, and that of two words the last
// one is taken.
TEST(ScrubIpOrHostName, Table)
{
    struct Case {
        const char* typed;
        bool result;
        const char* text;
    } cases[] = {
        {"localhost", false, "localhost"},
        {"  localhost  ", false, "localhost"},
        {".hidden", false, ".hidden"},
        {"192.168.1.10", true, "192.168.1.10"},
        {"192.168.1.300", true, "192.168.1.300"},  // not an address, but a host by the host rule
        {"1.2.3", true, "1.2.3"},
        {"10.0.0.1.5", true, "10.0.0.1"},
        {"10.a.0.0.1", true, "10.0.0.1"},
        {"127.0.0.1:2121", true, "127.0.0.1:2121"},
        {"  FTP.Example.COM:2121/pub/files  ", true, "ftp.example.com:2121"},
        {"HOST.Example.com/pub", true, "host.example.com"},
        {"ftp.example.", false, "ftp.example."},
        {"my server.example.com", true, "server.example.com"},
    };
    for (const Case& c : cases) {
        // A writable copy is needed because the text is changed in place, and a string literal
        // must not be written to.
        char text[260];
        strcpy(text, c.typed);
        EXPECT_EQ(c.result, ScrubIpOrHostName(text)) << c.typed;
        EXPECT_STREQ(c.text, text) << c.typed;
    }
}

TEST(ScrubIpV4Address, Table)
{
    // The long last part in the final row exceeds even a 64-bit integer, so it guards against a
    // number that wraps around into the range 0 to 255.
    struct Case {
        const char* typed;
        bool result;
        const char* text;
    } cases[] = {
        {"10.0.0.1.5", true, "10.0.0.1"},
        {"10.a.0.0.1", true, "10.0.0.1"},
        {"010.0.0.1x", true, "010.0.0.1x"},  // parts keep their text as typed
        {"1.2.3", false, "1.2.3"},
        {"256.0.0.1", false, "256.0.0.1"},
        {"1.2.3.99999999999999999999", false, "1.2.3.99999999999999999999"},
    };
    for (const Case& c : cases) {
        char text[260];
        strcpy(text, c.typed);
        EXPECT_EQ(c.result, ScrubIpV4Address(text)) << c.typed;
        EXPECT_STREQ(c.text, text) << c.typed;
    }
}

TEST_F(LFTPAccountSettingsTest, MissingFieldsTakeTheirDefaults)
{
    // Missing UseRecentRemote and UseRecentLocal are on; every other missing flag is off.
    Put({{std::string(Record()) + "0/UserName", "bob"}});
    LFTPAccountSettings site = Loaded("Work", "ftp.example.com:2121", "bob");
    EXPECT_STREQ("Work", site.label);
    // The server comes from the record's own field and not from the current account, so it is
    // empty although the lookup used a server.
    EXPECT_STREQ("", site.server);
    EXPECT_STREQ("bob", site.userName);
    EXPECT_STREQ("/", site.directory);
    EXPECT_STREQ("/", site.localDirectory);
    EXPECT_STREQ("/", site.recentRemoteDirectory);
    EXPECT_TRUE(site.useRecentRemote);
    EXPECT_TRUE(site.useRecentLocal);
    EXPECT_FALSE(site.rememberPassword || site.secure || site.implicitTLS || site.sftp);
}

// An empty text counts as a missing flag and takes the default. Otherwise, in these rows, a
// leading "0" means off and anything else means on, so "01" is off while "no" is on.
TEST_F(LFTPAccountSettingsTest, FlagTexts)
{
    struct Case {
        const char* text;
        bool on;           // an ordinary flag
        bool onByDefault;  // UseRecentRemote / UseRecentLocal
    } cases[] = {
        {"", false, true},
        {"1", true, true},
        {"0", false, false},
        {"01", false, false},
        {"yes", true, true},
        {"no", true, true},
    };
    for (const Case& c : cases) {
        Put({{std::string(Record()) + "0/UserName", "bob"},
             {std::string(Record()) + "0/RemP", c.text},
             {std::string(Record()) + "0/UseRecentRemote", c.text}});
        LFTPAccountSettings site = Loaded("Work", "ftp.example.com:2121", "bob");
        EXPECT_EQ(c.on, site.rememberPassword) << c.text;
        EXPECT_EQ(c.onByDefault, site.useRecentRemote) << c.text;
    }
}

// Two booleans in memory map to two exclusive keys in the store. Explicit is written as "1" for
// secure without implicitTLS, implicit as "1" for both together, and neither when secure is off.
TEST_F(LFTPAccountSettingsTest, TlsFlagsBothWays)
{
    struct Case {
        bool secure, implicit;
        const char* explicitText;
        const char* implicitText;
    } cases[] = {
        {true, false, "1", "0"},
        {true, true, "0", "1"},
        {false, true, "0", "0"},
        {false, false, "0", "0"},
    };
    for (const Case& c : cases) {
        LFTPAccountSettings site = NewSite("bob");
        site.secure = c.secure;
        site.implicitTLS = c.implicit;
        ASSERT_TRUE(site.Save());
        // Every round saves the same user, so Save finds that user's record again and number "0"
        // stays the right one to read.
        Keys record = Under(std::string(Record()) + "0/");
        EXPECT_EQ(c.explicitText, record["UseExplicitSSL"]);
        EXPECT_EQ(c.implicitText, record["UseImplicitSSL"]);

        LFTPAccountSettings back = Loaded("Work", "ftp.example.com:2121", "bob");
        EXPECT_EQ(c.secure, back.secure);
        // implicitTLS without secure does not survive: the row {false, true} stores "0" and "0",
        // which loads as both off.
        EXPECT_EQ(c.secure && c.implicit, back.implicitTLS);
    }
}

TEST_F(LFTPAccountSettingsTest, SaveAndLoadRoundTrip)
{
    LFTPAccountSettings site = NewSite("bob");
    // Without this flag the password would not be stored, and the comparison after loading would
    // fail.
    site.rememberPassword = true;
    strcpy(site.password, "s3cret");
    // A missing UseRecentLocal loads as on, so only an off value proves that the flag was really
    // written and read.
    site.useRecentLocal = false;
    ASSERT_TRUE(site.Save());
    LFTPAccountSettings back = Loaded("Work", "ftp.example.com:2121", "bob");
    EXPECT_STREQ("ftp.example.com:2121", back.server);
    EXPECT_STREQ("s3cret", back.password);
    EXPECT_STREQ("/pub", back.directory);
    EXPECT_STREQ("/home/me", back.localDirectory);
    EXPECT_STREQ("/pub/new", back.recentRemoteDirectory);
    EXPECT_STREQ("/home/me/in", back.recentLocalDirectory);
    EXPECT_TRUE(back.rememberPassword);
    EXPECT_TRUE(back.useRecentRemote);
    EXPECT_FALSE(back.useRecentLocal);
}

// NewSite leaves rememberPassword at its initial off value, which this test relies on.
TEST_F(LFTPAccountSettingsTest, PasswordNotRememberedIsStoredEmpty)
{
    LFTPAccountSettings site = NewSite("bob");
    strcpy(site.password, "s3cret");
    ASSERT_TRUE(site.Save());
    Keys record = Under(std::string(Record()) + "0/");
    EXPECT_EQ("0", record["RemP"]);
    // count is used because operator[] would create the missing key. "Password" is the key of a
    // clear text, while an enciphered one is kept under "__Password".
    EXPECT_EQ(0u, record.count("Password"));
    EXPECT_STREQ("", Loaded("Work", "ftp.example.com:2121", "bob").password);
    // Searching the raw file catches the secret under whatever key it might have been written.
    EXPECT_EQ(std::string::npos, ReadFile(StoreFile()).find("s3cret"));
}

// A user without a record gets the next number, so alice is "0" and bob is "1". A later Save finds
// bob by name and reuses "1", which is why no record "2" may appear.
TEST_F(LFTPAccountSettingsTest, SecondUserIsSavedBesideTheFirst)
{
    ASSERT_TRUE(NewSite("alice").Save());
    LFTPAccountSettings bob = NewSite("bob");
    ASSERT_TRUE(bob.Save());
    Keys first = Under(std::string(Record()) + "0/");
    EXPECT_EQ("alice", first["UserName"]);
    EXPECT_EQ("bob", Under(std::string(Record()) + "1/")["UserName"]);

    // Saving record "1" again rewrites it and leaves record "0" exactly as it was.
    strcpy(bob.directory, "/elsewhere");
    bob.secure = true;
    ASSERT_TRUE(bob.Save());
    EXPECT_EQ(first, Under(std::string(Record()) + "0/"));
    EXPECT_EQ("/elsewhere", Under(std::string(Record()) + "1/")["Directory"]);
    EXPECT_EQ(0u, Under(std::string(Record()) + "2/").size());
}

// Older records hold the password in clear under "Password". Load accepts it as it stands, and
// Save moves it to "__Password" and drops the clear key.
TEST_F(LFTPAccountSettingsTest, ClearLegacyPasswordIsEncipheredByTheNextSave)
{
    Put({{std::string(Record()) + "0/UserName", "bob"},
         {std::string(Record()) + "0/Password", "old-clear-secret"},
         {std::string(Record()) + "0/RemP", "1"}});
    LFTPAccountSettings site = Loaded("Work", "ftp.example.com:2121", "bob");
    EXPECT_STREQ("old-clear-secret", site.password);
    strcpy(site.label, "Work");
    // The seeded record has no Server field, so Load left server empty, and Save needs it to build
    // the record path.
    strcpy(site.server, "ftp.example.com:2121");
    ASSERT_TRUE(site.Save());
    Keys record = Under(std::string(Record()) + "0/");
    EXPECT_EQ(0u, record.count("Password"));
    EXPECT_EQ(1u, record.count("__Password"));
    EXPECT_EQ(std::string::npos, ReadFile(StoreFile()).find("old-clear-secret"));
    EXPECT_STREQ("old-clear-secret", Loaded("Work", "ftp.example.com:2121", "bob").password);
}

// An empty label makes Load fail, whereas an unknown user does not: Load then succeeds with
// defaults. User names are compared with regard to case.
TEST_F(LFTPAccountSettingsTest, LoadNeedsALabelAndFindsTheUserExactly)
{
    LFTPAccountSettings none("");
    EXPECT_FALSE(none.Load());
    ASSERT_TRUE(NewSite("Bob").Save());
    // "bob" is not "Bob": the fields take their defaults.
    LFTPAccountSettings other = Loaded("Work", "ftp.example.com:2121", "bob");
    EXPECT_STREQ("", other.server);
    EXPECT_STREQ("/", other.directory);
}

// Carol has records "3" and "10". Byte order would reach "10" first, so the answer "3" proves that
// numbers are compared as numbers. A failed search returns false and empties the key buffer.
TEST_F(LFTPAccountSettingsTest, GetUserKeyWalksNumbersInNumericOrder)
{
    Put({{std::string(Record()) + "10/UserName", "carol"},
         {std::string(Record()) + "2/UserName", "bob"},
         {std::string(Record()) + "3/UserName", "carol"},
         {std::string(Record()) + "bob/UserName", "dave"}});
    char key[260];
    EXPECT_TRUE(GetUserKey("Work", "ftp.example.com:2121", "carol", key));
    EXPECT_STREQ("3", key);
    EXPECT_TRUE(GetUserKey("Work", "ftp.example.com:2121", "bob", key));
    EXPECT_STREQ("2", key);
    EXPECT_FALSE(GetUserKey("Work", "ftp.example.com:2121", "nobody", key));
    EXPECT_STREQ("", key);
    EXPECT_FALSE(GetUserKey("Work", "ftp.example.com:2121", "dave", key));  // not a numbered record
}

// These static functions take no site and find their record through the current account, here
// bob's record "1".
TEST_F(LFTPAccountSettingsTest, RecentFoldersAndCountersGoToTheCurrentRecord)
{
    ASSERT_TRUE(NewSite("alice").Save());
    ASSERT_TRUE(NewSite("bob").Save());
    SetCurrent("Work", "ftp.example.com:2121", "bob");
    // The first argument is the local folder and the second the remote one. An empty argument
    // leaves the stored folder alone, so "/pub/new" from the Save survives.
    LFTPAccountSettings::StoreRecentDirectories("/home/me/docs", "");
    LFTPAccountSettings::UpdateUploadCount(3);
    LFTPAccountSettings::UpdateUploadCount(4);
    LFTPAccountSettings::UpdateDownloadCount(2);
    Keys bob = Under(std::string(Record()) + "1/");
    EXPECT_EQ("/home/me/docs", bob["RecentLocalDirectory"]);
    EXPECT_EQ("/pub/new", bob["RecentRemoteDirectory"]);
    // Counts are added to the stored value, which starts from nothing: 3 and then 4 give 7.
    EXPECT_EQ("7", bob["UploadCount"]);
    EXPECT_EQ("2", bob["DownloadCount"]);
    // Save wrote alice's record but no counter, so the key is absent and not merely zero.
    EXPECT_EQ(0u, Under(std::string(Record()) + "0/").count("UploadCount"));

    // No record of the current user: nothing is written anywhere.
    SetCurrent("Work", "ftp.example.com:2121", "nobody");
    Keys before = All();
    LFTPAccountSettings::StoreRecentDirectories("/x", "/y");
    LFTPAccountSettings::UpdateDownloadCount(1);
    EXPECT_EQ(before, All());
}

// A slash separates levels in a record path, so "ftp.example.com/pub" would put the record one
// level too deep. Save has to refuse before it writes anything, which comparing the whole store
// confirms.
TEST_F(LFTPAccountSettingsTest, SaveRefusesAServerThatCannotNameARecord)
{
    LFTPAccountSettings site = NewSite("bob");
    strcpy(site.server, "ftp.example.com/pub");
    Keys before = All();
    EXPECT_FALSE(site.Save());
    EXPECT_EQ(before, All());
}

}  // namespace
