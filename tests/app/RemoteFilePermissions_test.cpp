/*
 * Checks the conversion of remote permission texts to owner, group and other digits and back, and
 * the rule that decides whether a file may be read. The parser takes both the ten-character letter
 * form and octal digits, and gives zeros for texts it does not accept. The read rule works on the
 * same kinds of text but has its own view of odd input.
 */
#include "RemoteFilePermissions.h"

#include <gtest/gtest.h>

namespace {

TEST(RemoteFilePermissions, TextToDigits)
{
    struct Case {
        const char* text;
        int owner, group, other;
    } cases[] = {
        {"-rwxr-x---", 7, 5, 0},
        {"drw-r--r--", 6, 4, 4},
        {"-RWXRWXRWX", 0, 0, 0},  // only lower-case letters count
        {"-rwsr-S--T", 6, 4, 0},  // set-id letters are not 'x'
        {"0644", 6, 4, 4},
        {"0755123", 7, 5, 5123},  // the rest of the digits is the others' number
        {"064", 0, 0, 0},         // too short
        {"06a4", 0, 0, 0},        // not all digits
        {"rwx", 0, 0, 0},
        {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that rejected texts really set all three values to 0.
        int owner = -1, group = -1, other = -1;
        ConvertRemoteFileAttributesToValues(c.text, owner, group, other);
        EXPECT_EQ(c.owner, owner) << c.text;
        EXPECT_EQ(c.group, group) << c.text;
        EXPECT_EQ(c.other, other) << c.text;
    }
}

TEST(RemoteFilePermissions, DigitsToText)
{
    char out[16];
    ConvertValuesToRemoteFileAttributes(out, 6, 4, 4, '-', false);
    EXPECT_STREQ("-rw-r--r--", out);
    ConvertValuesToRemoteFileAttributes(out, 6, 4, 4, '-', true);
    EXPECT_STREQ("0644", out);
    ConvertValuesToRemoteFileAttributes(out, 7, 5, 0, 'd', false);
    EXPECT_STREQ("drwxr-x---", out);
    // The digits are printed as one number after a leading 0, without padding: 0, 0, 7 gives "07",
    // not "0007".
    ConvertValuesToRemoteFileAttributes(out, 0, 0, 7, '-', true);
    EXPECT_STREQ("07", out);
}

TEST(RemoteFilePermissions, ReadRule)
{
    struct Case {
        const char* text;
        bool mayRead;
    } cases[] = {
        {"", true},
        {"-rw-------", true},
        {"----r-----", true},
        {"--w-------", false},
        {"---x--x--x", false},
        {"0200", false},
        {"0004", true},
        {"0311", false},
        {"R", true},
        {"x", false},
    };
    // Read permission for any one of the three classes is enough, so "0004" passes, while "0311"
    // has no digit containing 4. A capital "R" counts here, unlike in the conversion to digits.
    for (const Case& c : cases)
        EXPECT_EQ(c.mayRead, LFtpPermissionsAllowRead(c.text)) << c.text;
}

}  // namespace
