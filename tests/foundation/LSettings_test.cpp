/*
 * Checks how user settings are named, stored, read, deleted and carried over from older stores. A
 * setting lives under one string key, its section and name joined by '/', so sections exist only
 * as key prefixes. Most tests write through the setters and read back through the getters; where
 * that would hide a mistake, they open the store itself or parse the plist on disk. Each test
 * counts on starting with no stored settings.
 */
#include "foundation/LSettings.h"
#include "foundation/LSettingsMigration.h"

#include "LPreferencesPlistCodec.h"
#include "LPreferencesStore.h"

#include "foundation/support/LSettingsTestFolders.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class LSettingsTest : public LSettingsTestFolders {
protected:
    // Takes the full key and asks only whether it is there, so a key with an empty value counts as
    // existing.
    static bool Exists(const char* fullKey) { return _LSettingTestKeyExists(kLSettingsCurrentUser, fullKey); }
    // The "<missing>" default lets a test tell a key that is not there from one stored empty. The
    // long string form is used because a 260-byte buffer would cut the value.
    static std::string Get(const char* section, const char* name)
    {
        LStringLongTemplate<char> v;
        _LUserSettingGetString(section, name, "<missing>", v);
        return v.c_str();
    }
    // Writes a store file for identifier directly, as an earlier version left it.
    void WriteStore(const char* identifier, const LPreferencesValues& values)
    {
        // The folder is made first because a test may call this before any setter has written a
        // store.
        MakeFolders(config + "/ravelin-ftp");
        std::string text;
        LPreferencesPlistWrite(values, text);
        WriteFile(StoreFile(identifier), text);
    }
};

// The '/' is added only when the section does not already end in one, so "A/" and "A" both give
// "A/b". Null counts as empty, which is why two nulls still give "/".
TEST_F(LSettingsTest, FullKeyNames)
{
    struct Case {
        const char* section;
        const char* name;
        const char* key;
    };
    const Case cases[] = {
        {"A/", "b", "A/b"},
        {"A", "b", "A/b"},
        {"A", "", "A/"},
        {"Settings", "CurrentServer", "Settings/CurrentServer"},
        {"FTPAccounts/My Site/bob/2/", "Server", "FTPAccounts/My Site/bob/2/Server"},
        {"", "x", "/x"},
        {nullptr, nullptr, "/"},
    };
    for (const Case& c : cases) {
        char out[LSETTINGS_FULL_KEY_SIZE];
        EXPECT_TRUE(_LSettingGetFullKeyName(out, c.section, c.name));
        EXPECT_STREQ(c.key, out);
    }
    // 519 characters fit; 520 are refused, not cut.
    char out[LSETTINGS_FULL_KEY_SIZE];
    std::string section(400, 's');
    // 400 + 1 for the '/' + 118 = 519 characters, which with the closing zero fill the buffer. One
    // more letter in the name makes 520.
    EXPECT_TRUE(_LSettingGetFullKeyName(out, section.c_str(), std::string(118, 'n').c_str()));
    EXPECT_EQ(519u, strlen(out));
    EXPECT_FALSE(_LSettingGetFullKeyName(out, section.c_str(), std::string(119, 'n').c_str()));
    // A refusal also empties the buffer, so a caller that ignores the result does not go on with a
    // shortened key.
    EXPECT_STREQ("", out);
}

// Numbers are read from the front of the text up to the first character that does not fit, and
// text with no number gives 0, not the default. The int column is the long result cut to its low
// 32 bits: 4294967297 is 2^32 + 1 and gives 1, and -2147483649 wraps to 2147483647. The last row
// is one above the largest long, so the long stops at the maximum, whose low 32 bits read as -1.
TEST_F(LSettingsTest, GetterTable)
{
    struct Case {
        const char* stored;  // null: missing
        int asInt;
        long asLong;
        double asDouble;
    };
    const Case cases[] = {
        {"12abc", 12, 12, 12.0},
        {" -7", -7, -7, -7.0},
        {"x", 0, 0, 0.0},
        {"", 99, 99, 9.5},       // empty: the default
        {nullptr, 99, 99, 9.5},  // missing: the default
        {"4294967297", 1, 4294967297L, 4294967297.0},
        {"-2147483649", 2147483647, -2147483649L, -2147483649.0},
        {"+15", 15, 15, 15.0},
        {"2.75", 2, 2, 2.75},
        {"9223372036854775808", -1, 9223372036854775807L, 9223372036854775808.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        // The rows share one key, so the null row must delete it. Otherwise it would read the
        // empty value of the row before, get the same default and prove nothing about a missing
        // key.
        if (c.stored)
            ASSERT_TRUE(LUserSettingSetString("Numbers", "Value", c.stored));
        else
            ASSERT_TRUE(LUserSettingDeleteItem("Numbers", "Value"));
        EXPECT_EQ(c.asInt, LUserSettingGet<int>("Numbers", "Value", 99));
        EXPECT_EQ(c.asLong, LUserSettingGet<long>("Numbers", "Value", 99L));
        EXPECT_DOUBLE_EQ(c.asDouble, LUserSettingGet<double>("Numbers", "Value", 9.5));
    }
}

TEST_F(LSettingsTest, StringGettersAndSetters)
{
    char out[260];
    // The result tells whether the key exists; the buffer is filled either way, here with the
    // default.
    EXPECT_FALSE(_LUserSettingGetString("Settings", "Current", "fallback", out));
    EXPECT_STREQ("fallback", out);
    EXPECT_FALSE(_LUserSettingGetString("Settings", "Current", nullptr, out));
    EXPECT_STREQ("", out);

    ASSERT_TRUE(LUserSettingSetString("Settings", "Current", "My Site"));
    EXPECT_TRUE(_LUserSettingGetString("Settings", "Current", "fallback", out));
    EXPECT_STREQ("My Site", out);
    // Setting null stores an empty value and does not delete the key. The string getter then
    // returns that empty value, unlike the number getters, which fall back to their default on it.
    ASSERT_TRUE(LUserSettingSetString("Settings", "Current", nullptr));
    EXPECT_TRUE(_LUserSettingGetString("Settings", "Current", "fallback", out));
    EXPECT_STREQ("", out);
    EXPECT_TRUE(LUserSettingTestKeyFullPathExists(kLSettingsCurrentUser, "Settings/Current"));
    EXPECT_FALSE(Exists("Settings/current"));

    // A 300-byte value: the buffer form cuts at 259 bytes on a character boundary, the long form not.
    std::string ascii(300, 'a');
    ASSERT_TRUE(LUserSettingSetString("Long", "Ascii", ascii.c_str()));
    EXPECT_TRUE(_LUserSettingGetString("Long", "Ascii", "", out));
    EXPECT_EQ(ascii.substr(0, 259), out);
    // 258 letters and two characters of two bytes each. Byte 259 would be the first half of an
    // accent, so the cut moves back to 258.
    std::string accents = std::string(258, 'a') + "\xC3\xA9\xC3\xA9";
    ASSERT_TRUE(LUserSettingSetString("Long", "Accents", accents.c_str()));
    EXPECT_TRUE(_LUserSettingGetString("Long", "Accents", "", out));
    EXPECT_EQ(std::string(258, 'a'), out);
    EXPECT_EQ(accents, Get("Long", "Accents"));
    // A long default is cut the same way.
    EXPECT_FALSE(_LUserSettingGetString("Long", "Missing", ascii.c_str(), out));
    EXPECT_EQ(259u, strlen(out));

    // A key too long to be named is refused, not stored under a cut name.
    std::string longName(600, 'k');
    EXPECT_FALSE(LUserSettingSetString("Section", longName.c_str(), "v"));
    EXPECT_FALSE(_LUserSettingGetString("Section", longName.c_str(), "d", out));
    EXPECT_STREQ("d", out);
    std::vector<std::string> keys;
    // Looks in the store by prefix, since a value saved under a shortened key could not be found
    // by asking for the long name again.
    LPreferencesStore::Open(LPreferencesStore::kApplicationIdentifier)->CopyKeysWithPrefix("Section/", keys);
    EXPECT_TRUE(keys.empty());
}

// Every row starts from the full set of keys and then checks each one, so deleting too much fails
// just as deleting too little does.
TEST_F(LSettingsTest, DeleteTable)
{
    // Several keys are near misses for the section "FTPAccounts": one differs in case, one only
    // begins with the same letters, and one is the bare name without '/'. Deleting that section
    // must leave all three.
    const char* keys[] = {"Settings/ProxyPassword", "Settings/__ProxyPassword", "Settings/Other",
                          "FTPAccounts/", "FTPAccounts/x/y", "FTPAccounts/My Site/", "FTPAccounts/My Site/u",
                          "FTPAccounts/my site/", "FTPAccounts/my site/u", "ftpaccounts/x/y", "FTPAccountsOld/z",
                          "FTPAccounts"};
    struct Case {
        const char* what;
        bool (*run)();
        // Full keys that must be missing after run; any key of the list not named here must still
        // exist.
        std::vector<const char*> gone;
    };
    const Case cases[] = {
        {"item and its enciphered twin", [] { return LUserSettingDeleteItem("Settings", "ProxyPassword"); }, {"Settings/ProxyPassword", "Settings/__ProxyPassword"}},
        {"full key", [] { return LSettingDeleteItem("Settings/Other"); }, {"Settings/Other"}},
        {"missing item is no error", [] { return LUserSettingDeleteItem("Settings", "Nothing"); }, {}},
        {"section, exact case, whole components",
         [] { return LUserSettingDeleteSection("FTPAccounts"); },
         {"FTPAccounts/", "FTPAccounts/x/y", "FTPAccounts/My Site/", "FTPAccounts/My Site/u", "FTPAccounts/my site/",
          "FTPAccounts/my site/u"}},
        {"section with its '/'", [] { return LUserSettingDeleteSection("FTPAccounts/My Site/"); }, {"FTPAccounts/My Site/", "FTPAccounts/My Site/u"}},
        {"one site never takes the site differing in case",
         [] { return _LSettingDeleteSection(kLSettingsCurrentUser, "FTPAccounts/my site"); },
         {"FTPAccounts/my site/", "FTPAccounts/my site/u"}},
        {"missing section", [] { return LUserSettingDeleteSection("Nothing"); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(LUserSettingDeleteSection("FTPAccounts"));
        for (const char* key : keys)
            ASSERT_TRUE(LSettingDeleteItem(key));
        // Written straight to the store because the bare key "FTPAccounts" has no '/', and a
        // section and name always join into a key with one. The deletes above are finished first,
        // so none of them can take a key just written.
        for (const char* key : keys)
            ASSERT_TRUE(LPreferencesStore::Open(LPreferencesStore::kApplicationIdentifier)->SetValue(key, "v"));
        EXPECT_TRUE(c.run());
        for (const char* key : keys) {
            bool gone = std::find_if(c.gone.begin(), c.gone.end(),
                                     [&](const char* g) { return strcmp(g, key) == 0; }) != c.gone.end();
            EXPECT_EQ(!gone, Exists(key)) << key;
        }
    }
}

// The parent has already used the store when the child changes it, so reading 42 afterwards shows
// that the parent does not answer from an old copy.
TEST_F(LSettingsTest, PersistsAcrossProcesses)
{
    ASSERT_TRUE(LUserSettingSetString("Settings", "Runs", "41"));
    pid_t pid = fork();
    if (pid == 0) {
        int runs = LUserSettingGet<int>("Settings", "Runs", 0);
        // The exit code carries the child's result, as a failed expectation in the child would not
        // reach the parent. _exit skips exit handlers, so the setter must have saved the value by
        // the time it returns.
        _exit(runs == 41 && LUserSettingSetString("Settings", "Runs", "42") ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(42, LUserSettingGet<int>("Settings", "Runs", 0));
    LPreferencesValues values;
    std::string error, text = ReadFile(StoreFile());
    ASSERT_TRUE(LPreferencesPlistRead(text.data(), text.size(), values, error));
    EXPECT_EQ("42", values["Settings/Runs"]);
}

TEST_F(LSettingsTest, AnotherApplicationsStore)
{
    LStringLongTemplate<char> id;
    // The identifier holds the program name in lower case, so the store file's name does not
    // follow the capitals the caller used.
    EXPECT_TRUE(LSettingGetCFPreferencesApplicationKeyLongForApplication(id, "RavelinSYNC"));
    EXPECT_STREQ("com.tarvosoftware.ravelinsync", id.c_str());

    ASSERT_TRUE(LSettingForApplicationSetString("RavelinSYNC", "Settings", "RelatedRuns", "2"));
    LPreferencesValues values;
    std::string error, text = ReadFile(StoreFile("com.tarvosoftware.ravelinsync"));
    ASSERT_TRUE(LPreferencesPlistRead(text.data(), text.size(), values, error)) << error;
    EXPECT_EQ("2", values["Settings/RelatedRuns"]);
    // Not in our own store.
    EXPECT_FALSE(Exists("Settings/RelatedRuns"));

    // A program name cannot reach outside the preferences folder.
    EXPECT_FALSE(LSettingForApplicationSetString("../../evil", "S", "k", "v"));
    EXPECT_FALSE(LSettingForApplicationSetString("", "S", "k", "v"));
}

TEST_F(LSettingsTest, MigrationFromTheFirstOlderIdentifierOnce)
{
    WriteStore("com.Tarvo Software.RavelinFTP", {{"Settings/Runs", "7"}, {"FTPAccounts/A/", "A"}});
    // Both older stores exist and disagree on Runs, 7 against 99, so the value found afterwards
    // shows which one was taken.
    WriteStore("com.Tarvo Quill Fen.RavelinFTP", {{"Settings/Runs", "99"}, {"Other/key", "x"}});
    ASSERT_TRUE(LUserSettingSetString("Settings", "Runs", "1"));
    // Only the current store has this key; it must survive, as migration merges key by key and
    // does not replace the store.
    ASSERT_TRUE(LUserSettingSetString("Settings", "Mine", "m"));

    LSettingsMigrateUpperCaseUserSettings();
    EXPECT_EQ("7", Get("Settings", "Runs"));  // overwritten by the old value
    EXPECT_EQ("A", Get("FTPAccounts", "A/"));
    EXPECT_EQ("m", Get("Settings", "Mine"));
    EXPECT_EQ("<missing>", Get("Other", "key"));  // the second identifier is not used
    EXPECT_EQ("1", Get("Settings", "MigratedFromCapitalsToLowerCase"));
    EXPECT_TRUE(LPreferencesStore::TestStoreFileExists("com.Tarvo Software.RavelinFTP"));  // left in place

    // Once only.
    ASSERT_TRUE(LUserSettingSetString("Settings", "Runs", "8"));
    // The old store is still on disk with 7, so only the flag keeps this second call from
    // overwriting the 8.
    LSettingsMigrateUpperCaseUserSettings();
    EXPECT_EQ("8", Get("Settings", "Runs"));
}

TEST_F(LSettingsTest, MigrationFallsBackToTheSecondIdentifier)
{
    // A store that exists but holds no keys counts as nothing to migrate, so the search goes on to
    // the second identifier.
    WriteStore("com.Tarvo Software.RavelinFTP", {});
    WriteStore("com.Tarvo Quill Fen.RavelinFTP", {{"Other/key", "x"}});
    // The flag's value decides, not its presence: "0" still lets the migration run.
    ASSERT_TRUE(LUserSettingSetString("Settings", "MigratedFromCapitalsToLowerCase", "0"));
    LSettingsMigrateUpperCaseUserSettings();
    EXPECT_EQ("x", Get("Other", "key"));
    EXPECT_EQ("1", Get("Settings", "MigratedFromCapitalsToLowerCase"));
    EXPECT_FALSE(LSettingsMigrateUpperCaseApplicationIDUserSettings("com.Tarvo Software.RavelinFTP"));
}

TEST_F(LSettingsTest, MigrationWithoutOldStoresOnlySetsTheFlag)
{
    ASSERT_TRUE(LUserSettingSetString("Settings", "Runs", "3"));
    std::string before = ReadFile(StoreFile());
    LSettingsMigrateUpperCaseUserSettings();
    LPreferencesValues values;
    std::string error, text = ReadFile(StoreFile());
    ASSERT_TRUE(LPreferencesPlistRead(text.data(), text.size(), values, error));
    // Compares the whole map, so a key added besides the flag would fail here too.
    EXPECT_EQ((LPreferencesValues{{"Settings/Runs", "3"}, {"Settings/MigratedFromCapitalsToLowerCase", "1"}}), values);
}

}  // namespace
