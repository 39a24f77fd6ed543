/*
 * Exercises the password side of the settings store, from the bare cipher up to reading and
 * writing through the store. A password is enciphered in 8-byte blocks, written as Base64 and kept
 * under its name with "__" in front; a leading '~' marks a value made with the installation's own
 * key. An unmarked value is tried with the legacy key and, once read, is stored again with the
 * mark. The installation key lives in a file under the data folder, so a test that changes
 * XDG_DATA_HOME moves on to a different key.
 */
#include "foundation/LSettingCipherKey.h"
#include "foundation/LSettingPassword.h"
#include "foundation/LSettings.h"

#include "foundation/support/LSettingsTestFolders.h"

#include <gtest/gtest.h>

#include <ftw.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

class LSettingPasswordTest : public LSettingsTestFolders {
protected:
    // Built from the fixture's folder and not from the environment, so it still names the first
    // installation's file after a test has changed XDG_DATA_HOME.
    std::string KeyFile() const { return data + "/RavelinFTP/SettingsKey"; }

    // Gives the stored text as it is, without deciphering. A missing value also reads as "", so
    // this cannot tell missing from empty.
    static std::string Stored(const char* section, const char* name)
    {
        LStringLongTemplate<char> v;
        _LUserSettingGetString(section, name, "", v);
        return v.c_str();
    }
    // The result carries no '~', which is what makes the readers take it for a value of the legacy
    // key.
    static std::string Legacy(const std::string& text)
    {
        LStringLongTemplate<char> out;
        _LSettingEncryptWithKey(out, text.c_str(), "commonsecretkey47");
        return out.c_str();
    }
};

// Characters run from '!' (33) to 'z' (122), so no null byte cuts the text short and its length is
// exactly n. Password(3) is 33, 40, 47, that is "!(/".
std::string Password(size_t n)
{
    std::string p;
    for (size_t i = 0; i < n; i++)
        p += static_cast<char>('!' + (i * 7) % 90);
    return p;
}

TEST_F(LSettingPasswordTest, StoredFormLengths)
{
    struct Case {
        size_t bytes;
        size_t characters;
    };
    // 7 bytes: one block (12 characters); 8: two (24); 56: 64 bytes, CR LF after 76 characters;
    // 183: the longest that fits a 259-character value; 184: the first that does not.
    const Case cases[] = {{0, 0}, {7, 12}, {8, 24}, {56, 90}, {183, 254}, {184, 262}};
    // Padding always adds at least one byte to a text that is not empty, so n bytes become (n / 8
    // + 1) * 8. For 183 that is 184 bytes, 248 Base64 characters and three line breaks of two, 254
    // in all; for 184 it is 192 bytes, 256 characters and the same breaks, 262.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::string text = Password(c.bytes);
        LStringLongTemplate<char> stored;
        _LSettingEncryptWithKey(stored, text.c_str(), "somekey");
        EXPECT_EQ(c.characters, stored.GetLength());
        LStringLongTemplate<char> back;
        EXPECT_TRUE(_LSettingDecryptWithKey(stored.c_str(), "somekey", back));
        EXPECT_EQ(text, back.c_str());
    }
    LStringLongTemplate<char> s;
    _LSettingEncryptWithKey(s, Password(7).c_str(), "somekey");
    // One 8-byte block is two Base64 groups of three bytes and a rest of two, so the twelfth
    // character is a single '='.
    EXPECT_EQ('=', s.c_str()[11]);
    _LSettingEncryptWithKey(s, Password(56).c_str(), "somekey");
    EXPECT_EQ("\r\n", std::string(s.c_str()).substr(76, 2));
}

TEST_F(LSettingPasswordTest, WordOrderAndPaddingFollowThePublishedVectors)
{
    // Eight 0xFF bytes under the key of eight 0xFF bytes: the first block is the published vector
    // FFFFFFFFFFFFFFFF -> 51866FD5B85ECB8A, the zero block after it 0000000000000000 -> F21E9A77B71C49BC,
    // each word stored little-endian.
    LStringLongTemplate<char> stored;
    // The text fills its block exactly, so a whole block of padding follows: 16 bytes, 24
    // characters. The word 51866FD5 goes out as D5 6F 86 51, and its first three bytes give
    // "1W+G".
    _LSettingEncryptWithKey(stored, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF");
    EXPECT_STREQ("1W+GUYrLXrh3mh7yvEkctw==", stored.c_str());
}

TEST_F(LSettingPasswordTest, InstallationKeyIsRandomPrivateAndKept)
{
    char key[LSETTING_CIPHER_KEY_LENGTH + 1];
    ASSERT_TRUE(LSettingGetCipherKey(key));
    EXPECT_EQ(17u, strlen(key));
    for (const char* p = key; *p; p++)
        EXPECT_TRUE((*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9')) << key;
    EXPECT_STRNE(_LSettingGetLegacyCipherKey(), key);

    struct stat st;
    ASSERT_EQ(0, stat(KeyFile().c_str(), &st));
    // The mask keeps the set-id and sticky bits too, so the mode must be exactly read and write
    // for the owner.
    EXPECT_EQ(0600u, st.st_mode & 07777);
    // The file ends in a newline that the returned key does not have.
    EXPECT_EQ(std::string(key) + "\n", ReadFile(KeyFile()));

    char again[LSETTING_CIPHER_KEY_LENGTH + 1];
    ASSERT_TRUE(LSettingGetCipherKey(again));
    EXPECT_STREQ(key, again);

    // Another installation (another data folder) gets another key.
    setenv("XDG_DATA_HOME", (root + "/data2").c_str(), 1);
    // A key remembered from the calls above would come back here, so the folder has to be looked
    // up again after the change.
    ASSERT_TRUE(LSettingGetCipherKey(again));
    EXPECT_STRNE(key, again);
}

TEST_F(LSettingPasswordTest, TwoProcessesMakingTheKeyAtOnceAgree)
{
    std::vector<pid_t> pids;
    for (int i = 0; i < 4; i++) {
        pid_t pid = fork();
        // The child reports through a file of its own because its memory is not shared with the
        // parent. It leaves by _exit, so it runs neither the rest of the test nor the parent's
        // exit handlers.
        if (pid == 0) {
            char key[LSETTING_CIPHER_KEY_LENGTH + 1];
            if (!LSettingGetCipherKey(key))
                _exit(1);
            std::string out = root + "/key" + std::to_string(i);
            FILE* f = fopen(out.c_str(), "w");
            fputs(key, f);
            fclose(f);
            _exit(0);
        }
        // Waiting is left to a second loop so that the four children can overlap; a wait here
        // would run them one after another and there would be no race to test.
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::string first = ReadFile(root + "/key0");
    // Four empty files would also agree with each other, so the length is checked before the
    // comparison.
    EXPECT_EQ(17u, first.size());
    for (int i = 1; i < 4; i++)
        EXPECT_EQ(first, ReadFile(root + "/key" + std::to_string(i)));
    EXPECT_EQ(first + "\n", ReadFile(KeyFile()));
}

TEST_F(LSettingPasswordTest, RoundTripThroughTheStore)
{
    // The lengths lie on both sides of a block boundary (7, 8) and of the stored length that fits
    // 259 characters (183, 184), up to 259, the longest text that fits a 260-byte buffer with its
    // terminator.
    for (size_t n : {1u, 7u, 8u, 56u, 183u, 184u, 200u, 259u}) {
        SCOPED_TRACE(n);
        std::string password = Password(n);
        ASSERT_TRUE(LUserSettingSetPassword("Settings", "ProxyPassword", password.c_str()));
        std::string stored = Stored("Settings", "__ProxyPassword");
        EXPECT_EQ('~', stored[0]);
        // Each test password starts with '!', which is neither '~' nor in the Base64 alphabet, so
        // even the one-character password cannot be found by chance.
        EXPECT_EQ(std::string::npos, stored.find(password));
        char out[260];
        EXPECT_TRUE(LUserSettingGetPassword("Settings", "ProxyPassword", "default", out));
        EXPECT_EQ(password, out);
        // The 260-byte stored-form decipher gives the same whenever the stored form fits in it.
        if (stored.size() <= 259) {
            // LSettingDecrypt works in place, so the stored form itself must fit. With the mark,
            // 183 bytes take 255 characters and are tried here, while 184 take 263 and are checked
            // through the store alone.
            char buffer[260];
            strcpy(buffer, stored.c_str());
            EXPECT_TRUE(LSettingDecrypt(buffer));
            EXPECT_EQ(password, buffer);
        }
    }
    // Longer than can be read back: refused, the old value stays.
    std::string before = Stored("Settings", "__ProxyPassword");
    EXPECT_FALSE(LUserSettingSetPassword("Settings", "ProxyPassword", Password(260).c_str()));
    EXPECT_EQ(before, Stored("Settings", "__ProxyPassword"));

    // Empty stays empty; missing gives "" whatever default is passed.
    ASSERT_TRUE(LUserSettingSetPassword("Settings", "ProxyPassword", ""));
    EXPECT_EQ("", Stored("Settings", "__ProxyPassword"));
    char out[260] = "x";
    // Stored empty and missing both give "", so only the return value tells them apart.
    EXPECT_TRUE(LUserSettingGetPassword("Settings", "ProxyPassword", "default", out));
    EXPECT_STREQ("", out);
    EXPECT_FALSE(LUserSettingGetPassword("Settings", "Missing", "default", out));
    EXPECT_STREQ("", out);
    char empty[260] = "";
    EXPECT_TRUE(LSettingDecrypt(empty));
    EXPECT_STREQ("", empty);
    LStringLongTemplate<char> e;
    EXPECT_TRUE(LSettingEncrypt(e, ""));
    EXPECT_STREQ("", e.c_str());
}

TEST_F(LSettingPasswordTest, LegacyValueIsReadAndReencipheredAtOnce)
{
    const std::string legacy = Legacy("old secret");
    ASSERT_TRUE(LUserSettingSetString("Settings", "__ProxyPassword", legacy.c_str()));
    char out[260];
    ASSERT_TRUE(LUserSettingGetPassword("Settings", "ProxyPassword", "", out));
    EXPECT_STREQ("old secret", out);

    // Now under the installation's key, no longer under the legacy one.
    std::string stored = Stored("Settings", "__ProxyPassword");
    // The checks below skip one character to pass the bare cipher text, which is right only if the
    // mark is there.
    ASSERT_EQ('~', stored[0]);
    LStringLongTemplate<char> plain;
    EXPECT_FALSE(_LSettingDecryptWithKey(stored.c_str() + 1, _LSettingGetLegacyCipherKey(), plain));
    char key[LSETTING_CIPHER_KEY_LENGTH + 1];
    ASSERT_TRUE(LSettingGetCipherKey(key));
    EXPECT_TRUE(_LSettingDecryptWithKey(stored.c_str() + 1, key, plain));
    EXPECT_STREQ("old secret", plain.c_str());
    // The second read takes the marked path, which shows that the rewritten value can be read.
    ASSERT_TRUE(LUserSettingGetPassword("Settings", "ProxyPassword", "", out));
    EXPECT_STREQ("old secret", out);

    // New values are never enciphered under the legacy key.
    ASSERT_TRUE(LUserSettingSetPassword("Settings", "Other", "new secret"));
    stored = Stored("Settings", "__Other");
    EXPECT_FALSE(_LSettingDecryptWithKey(stored.c_str() + 1, _LSettingGetLegacyCipherKey(), plain));
}

TEST_F(LSettingPasswordTest, DamagedValuesReadAsEmpty)
{
    char key[LSETTING_CIPHER_KEY_LENGTH + 1];
    ASSERT_TRUE(LSettingGetCipherKey(key));
    LStringLongTemplate<char> otherKey;
    _LSettingEncryptWithKey(otherKey, "secret", "anotherkey");
    std::string underOtherKey = std::string("~") + otherKey.c_str();
    LStringLongTemplate<char> good;
    ASSERT_TRUE(LSettingEncrypt(good, "secret"));
    // "secret" makes one block, 12 Base64 characters. Cutting 3 leaves 9, which hold 6 whole bytes
    // and so no complete block.
    std::string truncated = std::string(good.c_str()).substr(0, good.GetLength() - 3);

    // The last loop of this test takes the first 13 entries by index. A new fixed case belongs
    // before the random ones, and that bound must grow with it.
    std::vector<std::string> cases = {
        "YWJj",           // 3 bytes: not a whole block
        "Y",              // nothing
        "YWJjZA",         // 4 bytes
        "YWJjZGVmZ2hp",   // 9 bytes
        "!!!!",           // nothing in the alphabet
        "~",              // the mark alone
        "~YWJj",          // marked, 3 bytes
        "~AAAAAAAAAAA=",  // marked, one zero block under the key: padding without text
        underOtherKey,    // marked, another key
        truncated,        // cut off
        Legacy("x").substr(0, 5),
        std::string(259, 'Q'),  // the longest value, 194 bytes
        std::string(258, 'Q') + "=",
    };
    // Random texts over the alphabet, 1 to 40 characters, marked and not.
    unsigned seed = 12345;
    for (int i = 0; i < 200; i++) {
        std::string t = (i % 2) ? "~" : "";
        int n = 1 + i % 40;
        for (int k = 0; k < n; k++) {
            // The fixed seed gives the same texts on each run. Unsigned overflow wraps by
            // definition, and the higher bits are used because the low bits of such a generator
            // repeat quickly.
            seed = seed * 1103515245u + 12345u;
            t += "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="[(seed >> 16) % 65];
        }
        cases.push_back(t);
    }
    for (const std::string& c : cases) {
        SCOPED_TRACE(c);
        char buffer[260];
        strcpy(buffer, c.c_str());
        bool ok = LSettingDecrypt(buffer);
        // A random text may decipher by chance, so this loop does not demand failure; it demands
        // that a refusal leaves the buffer empty and that the store gives the same answer.
        if (!ok)
            EXPECT_STREQ("", buffer);
        // Anything accepted is a whole valid password, never a part of the buffer beyond it.
        EXPECT_LE(strlen(buffer), c.size());

        ASSERT_TRUE(LUserSettingSetString("Settings", "__Damaged", c.c_str()));
        char out[260];
        bool read = LUserSettingGetPassword("Settings", "Damaged", "", out);
        EXPECT_EQ(ok, read);
        if (!read)
            EXPECT_STREQ("", out);
    }
    // The fixed cases above are all damaged.
    for (size_t i = 0; i < 13; i++) {
        char buffer[260];
        strcpy(buffer, cases[i].c_str());
        EXPECT_FALSE(LSettingDecrypt(buffer)) << cases[i];
    }
}

// A new key in place of the damaged file would make passwords enciphered under the old one
// unreadable for good, so both calls must fail and leave the file untouched.
TEST_F(LSettingPasswordTest, DamagedKeyFileIsNeverReplaced)
{
    MakeFolders(data + "/RavelinFTP");
    WriteFile(KeyFile(), "not a key\n");
    char key[LSETTING_CIPHER_KEY_LENGTH + 1];
    EXPECT_FALSE(LSettingGetCipherKey(key));
    EXPECT_FALSE(LUserSettingSetPassword("Settings", "ProxyPassword", "secret"));
    EXPECT_FALSE(Stored("Settings", "__ProxyPassword").size());
    EXPECT_EQ("not a key\n", ReadFile(KeyFile()));
}

TEST_F(LSettingPasswordTest, DeleteItemRemovesTheEncipheredTwin)
{
    ASSERT_TRUE(LUserSettingSetPassword("Settings", "ProxyPassword", "secret"));
    ASSERT_TRUE(LUserSettingSetString("Settings", "ProxyPassword", "plain"));
    ASSERT_TRUE(LUserSettingDeleteItem("Settings", "ProxyPassword"));
    EXPECT_FALSE(_LSettingTestKeyExists(kLSettingsCurrentUser, "Settings/ProxyPassword"));
    EXPECT_FALSE(_LSettingTestKeyExists(kLSettingsCurrentUser, "Settings/__ProxyPassword"));
}

// Every file a test wrote, except the key file itself.
std::vector<std::string> g_files;
// nftw has no argument for caller data, so the paths go into a global that has to be cleared
// before a walk. Returning 0 keeps the walk going.
int CollectFile(const char* path, const struct stat*, int type, struct FTW*)
{
    if (type == FTW_F)
        g_files.push_back(path);
    return 0;
}

TEST_F(LSettingPasswordTest, NoSecretInAnyFileInClear)
{
    const char* secret = "Correct-Horse-Battery";
    ASSERT_TRUE(LUserSettingSetString("Settings", "__ProxyPassword", Legacy(secret).c_str()));
    char out[260];
    ASSERT_TRUE(LUserSettingGetPassword("Settings", "ProxyPassword", "", out));
    ASSERT_TRUE(LUserSettingSetPassword("Settings", "Second", secret));
    // A damaged value and a damaged key file make reports; none may carry a secret.
    ASSERT_TRUE(LUserSettingSetString("Settings", "__Bad", "YWJj"));
    LUserSettingGetPassword("Settings", "Bad", "", out);
    char key[LSETTING_CIPHER_KEY_LENGTH + 1];
    ASSERT_TRUE(LSettingGetCipherKey(key));
    // The key was fetched before this switch, so the search below looks for the first
    // installation's key, the one that enciphered the values.
    setenv("XDG_DATA_HOME", (root + "/data-damaged").c_str(), 1);
    MakeFolders(root + "/data-damaged/RavelinFTP");
    WriteFile(root + "/data-damaged/RavelinFTP/SettingsKey", "bad");
    EXPECT_FALSE(LUserSettingSetPassword("Settings", "Third", secret));

    g_files.clear();
    nftw(root.c_str(), CollectFile, 16, FTW_PHYS);
    // Without this, a walk that found nothing would pass the loop below unnoticed.
    ASSERT_FALSE(g_files.empty());
    for (const std::string& file : g_files) {
        // The key file is the one place where the key belongs; the damaged one in the other folder
        // is still searched.
        if (file == KeyFile())
            continue;
        std::string text = ReadFile(file);
        EXPECT_EQ(std::string::npos, text.find(secret)) << file;
        EXPECT_EQ(std::string::npos, text.find(key)) << file;
    }
}

}  // namespace
