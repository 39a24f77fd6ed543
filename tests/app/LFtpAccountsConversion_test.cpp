/*
 * Tests the conversion that brings older account layouts to the form label, server, numbered
 * record. Each test seeds raw keys, runs Convert and compares the complete resulting map, so a key
 * left behind or added by mistake fails as surely as a wrong value. Convert runs the conversion
 * twice, because it must change nothing in a store that is already converted. Enciphered passwords
 * are masked for the comparison and, where their content matters, read back through Password.
 */
#include "LFtpAccountsConversion.h"

#include "foundation/LSettingsRecord.h"

#include "app/support/AppStoreTest.h"

#include <gtest/gtest.h>

namespace {

class LFtpAccountsConversionTest : public AppStoreTest {
protected:
    // Runs the conversion, checks that a second run leaves the store file byte for byte as the
    // first left it, and returns every key with enciphered values masked.
    Keys Convert()
    {
        LFtpAccountsConvertOlderLayouts();
        // The file is read between the two runs, since the second one would hide what the first
        // one wrote.
        std::string once = ReadFile(StoreFile());
        LFtpAccountsConvertOlderLayouts();
        EXPECT_EQ(once, ReadFile(StoreFile()));
        Keys keys = All();
        // "__Password" is ten characters long, and the size test comes first because size() - 10
        // would wrap around for a shorter key. An empty value stays empty, so a dropped password
        // can still be told from a stored one.
        for (auto& kv : keys)
            if (kv.first.size() > 10 && kv.first.compare(kv.first.size() - 10, 10, "__Password") == 0)
                kv.second = kv.second.empty() ? "" : "<enciphered>";
        return keys;
    }

    // Reads through the record class under the plain name "Password", although the store holds the
    // value as "__Password": the class maps the name and deciphers the value.
    static std::string Password(const char* recordPath)
    {
        LUserSettingsRecord record(recordPath);
        char out[260];
        record.GetPassword("Password", "", out);
        return out;
    }
};

// In the oldest layout the fields sit directly under the label. They move to record "0" below the
// server named by their own Server field, and the originals disappear.
TEST_F(LFtpAccountsConversionTest, LabelLevelFieldsBecomeRecordZero)
{
    Put({{"FTPAccounts/Old/Server", "ftp.old.example.com"},
         {"FTPAccounts/Old/UserName", "olduser"},
         {"FTPAccounts/Old/Password", "clear-secret"},
         {"FTPAccounts/Old/RemP", "yes"},
         {"FTPAccounts/Old/UseExplicitSSL", "1"},
         {"FTPAccounts/Old/UseSFTP", "0"},
         {"FTPAccounts/Old/UseRecentRemote", "1"},
         {"FTPAccounts/Old/LocalDirectory", "/home/old"},
         // RemP off: the password does not survive.
         {"FTPAccounts/Forgot/Server", "ftp.forgot.example.com"},
         {"FTPAccounts/Forgot/UserName", "f"},
         {"FTPAccounts/Forgot/Password", "not-remembered"},
         {"FTPAccounts/Forgot/Directory", "/pub"}});
    // A key ending in a slash is a section's own entry and has the section's name as its value.
    // "yes" is normalised to "1", and both recent-folder flags become "0" even where "1" was
    // stored. A missing Directory becomes "/", while a missing LocalDirectory or TLS flag is not
    // invented, as the Forgot record shows.
    Keys expected = {
        {"FTPAccounts/", "FTPAccounts"},
        {"FTPAccounts/Old/", "Old"},
        {"FTPAccounts/Old/ftp.old.example.com/", "ftp.old.example.com"},
        {"FTPAccounts/Old/ftp.old.example.com/0/", "0"},
        {"FTPAccounts/Old/ftp.old.example.com/0/Server", "ftp.old.example.com"},
        {"FTPAccounts/Old/ftp.old.example.com/0/UserName", "olduser"},
        {"FTPAccounts/Old/ftp.old.example.com/0/__Password", "<enciphered>"},
        {"FTPAccounts/Old/ftp.old.example.com/0/RemP", "1"},
        {"FTPAccounts/Old/ftp.old.example.com/0/UseExplicitSSL", "1"},
        {"FTPAccounts/Old/ftp.old.example.com/0/UseSFTP", "0"},
        {"FTPAccounts/Old/ftp.old.example.com/0/UseRecentRemote", "0"},
        {"FTPAccounts/Old/ftp.old.example.com/0/UseRecentLocal", "0"},
        {"FTPAccounts/Old/ftp.old.example.com/0/Directory", "/"},
        {"FTPAccounts/Old/ftp.old.example.com/0/LocalDirectory", "/home/old"},
        {"FTPAccounts/Forgot/", "Forgot"},
        {"FTPAccounts/Forgot/ftp.forgot.example.com/", "ftp.forgot.example.com"},
        {"FTPAccounts/Forgot/ftp.forgot.example.com/0/", "0"},
        {"FTPAccounts/Forgot/ftp.forgot.example.com/0/Server", "ftp.forgot.example.com"},
        {"FTPAccounts/Forgot/ftp.forgot.example.com/0/UserName", "f"},
        {"FTPAccounts/Forgot/ftp.forgot.example.com/0/__Password", ""},
        {"FTPAccounts/Forgot/ftp.forgot.example.com/0/RemP", "0"},
        {"FTPAccounts/Forgot/ftp.forgot.example.com/0/UseRecentRemote", "0"},
        {"FTPAccounts/Forgot/ftp.forgot.example.com/0/UseRecentLocal", "0"},
        {"FTPAccounts/Forgot/ftp.forgot.example.com/0/Directory", "/pub"},
    };
    EXPECT_EQ(expected, Convert());
    EXPECT_EQ("clear-secret", Password("FTPAccounts/Old/ftp.old.example.com/0/"));
    EXPECT_EQ("", Password("FTPAccounts/Forgot/ftp.forgot.example.com/0/"));
    std::string file = ReadFile(StoreFile());
    // The raw file is searched too, because the clear text must be gone from disk for the
    // remembered and the forgotten password alike.
    EXPECT_EQ(std::string::npos, file.find("clear-secret"));
    EXPECT_EQ(std::string::npos, file.find("not-remembered"));
}

// The record "0" that the label's fields would go to already exists and may hold newer edits, so
// nothing is merged and the stale fields stay where they are. The expected map is therefore the
// seeded one.
TEST_F(LFtpAccountsConversionTest, LabelLevelFieldsNeverOverwriteAnExistingRecordZero)
{
    Keys seeded = {{"FTPAccounts/Edited/Server", "ftp.e.example.com"},
                   {"FTPAccounts/Edited/UserName", "stale"},
                   {"FTPAccounts/Edited/ftp.e.example.com/0/UserName", "edited"},
                   {"FTPAccounts/Edited/ftp.e.example.com/0/Directory", "/mine"},
                   // No server to copy to: the fields stay as they are.
                   {"FTPAccounts/NoServer/UserName", "u"}};
    Put(seeded);
    EXPECT_EQ(seeded, Convert());
}

// A separate Domain field is folded into the user name, giving "CORP/jdoe", and then removed. The
// removal also keeps a second run from putting the domain in front again. An empty Domain leaves
// its record as it is.
TEST_F(LFtpAccountsConversionTest, DomainRecordsGetDomainSlashUser)
{
    Put({{"FTPAccounts/Corp/ftp.corp.example.com/0/Server", "ftp.corp.example.com"},
         {"FTPAccounts/Corp/ftp.corp.example.com/0/UserName", "jdoe"},
         {"FTPAccounts/Corp/ftp.corp.example.com/0/Domain", "CORP"},
         {"FTPAccounts/Corp/ftp.corp.example.com/1/UserName", "plain"},
         {"FTPAccounts/Corp/ftp.corp.example.com/1/Domain", ""}});
    // Section entries appear on the path to record "0", which was rewritten, but not for record
    // "1", which was not.
    Keys expected = {
        {"FTPAccounts/", "FTPAccounts"},
        {"FTPAccounts/Corp/", "Corp"},
        {"FTPAccounts/Corp/ftp.corp.example.com/", "ftp.corp.example.com"},
        {"FTPAccounts/Corp/ftp.corp.example.com/0/", "0"},
        {"FTPAccounts/Corp/ftp.corp.example.com/0/Server", "ftp.corp.example.com"},
        {"FTPAccounts/Corp/ftp.corp.example.com/0/UserName", "CORP/jdoe"},
        {"FTPAccounts/Corp/ftp.corp.example.com/1/UserName", "plain"},
        {"FTPAccounts/Corp/ftp.corp.example.com/1/Domain", ""},
    };
    EXPECT_EQ(expected, Convert());
}

// Records once named after the user are renamed to numbers, in byte order of their names: alice
// gets "0" and bob "1". Everything below a record moves with it, including the nested bookmark,
// whose own "0" is a field name and not a record number.
TEST_F(LFtpAccountsConversionTest, UserKeyedRecordsBecomeNumbered)
{
    Put({{"FTPAccounts/Keyed/ftp.k.example.com/bob/UserName", "bob"},
         {"FTPAccounts/Keyed/ftp.k.example.com/alice/UserName", "alice"},
         {"FTPAccounts/Keyed/ftp.k.example.com/alice/LocalBookmarks/0", "/home/alice"},
         // A numbered record keeps its number; the keyed one takes the lowest free one.
         {"FTPAccounts/Mixed/s.m.example.com/1/UserName", "x"},
         {"FTPAccounts/Mixed/s.m.example.com/zed/UserName", "z"},
         // The first record of the first server becomes "0".
         {"FTPAccounts/Gap/a.g.example.com/2/UserName", "y"},
         {"FTPAccounts/Gap/b.g.example.com/5/UserName", "w"}});
    // In Mixed, "1" is taken, so zed gets "0". In Gap, the first server's "2" becomes "0" because
    // the label had no record "0" there, while "5" on the second server keeps its number.
    Keys expected = {
        {"FTPAccounts/Keyed/ftp.k.example.com/0/UserName", "alice"},
        {"FTPAccounts/Keyed/ftp.k.example.com/0/LocalBookmarks/0", "/home/alice"},
        {"FTPAccounts/Keyed/ftp.k.example.com/1/UserName", "bob"},
        {"FTPAccounts/Mixed/s.m.example.com/0/UserName", "z"},
        {"FTPAccounts/Mixed/s.m.example.com/1/UserName", "x"},
        {"FTPAccounts/Gap/a.g.example.com/0/UserName", "y"},
        {"FTPAccounts/Gap/b.g.example.com/5/UserName", "w"},
    };
    EXPECT_EQ(expected, Convert());
}

// A bare "0" or an empty name in the server's place marks a stray section, and all below it goes.
TEST_F(LFtpAccountsConversionTest, StraySectionsAreRemoved)
{
    // The last two rows are near misses that have to survive: "0.example.com" merely begins with
    // the stray name, and "Stray0" resembles "Stray/0" without the slash. A plain text prefix
    // comparison would delete such records.
    Put({{"FTPAccounts/Stray/0/Server", "junk"},
         {"FTPAccounts/Stray/0/", "0"},
         {"FTPAccounts/Stray//0/UserName", "junk too"},
         {"FTPAccounts/Stray/0.example.com/0/UserName", "u"},
         {"FTPAccounts/Stray0/s.example.com/0/UserName", "v"}});
    Keys expected = {
        {"FTPAccounts/Stray/0.example.com/0/UserName", "u"},
        {"FTPAccounts/Stray0/s.example.com/0/UserName", "v"},
    };
    EXPECT_EQ(expected, Convert());
}

}  // namespace
