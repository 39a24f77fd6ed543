// Command-line copy, root test and hardware identifier.
#include <ctype.h>
#include <gtest/gtest.h>
#include <string.h>
#include <stdio.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "foundation/LIsUserRoot.h"
#include "foundation/LMacGetUUID.h"
#include "foundation/LUnixAppArguments.h"
#include "support/ScopedEnv.h"
#include "support/TestUnprivileged.h"

namespace {

// Turns the global argument copy into strings, so that rows compare by text and not by pointer.
std::vector<std::string> Copied()
{
    std::vector<std::string> v;
    for (int i = 0; i < gargc; ++i)
        v.push_back(gargv[i]);
    return v;
}

}  // namespace

TEST(LUnixAppArgumentsTest, CopyTable)
{
    struct Row {
        std::vector<const char*> in;
        std::vector<std::string> expected;
    } rows[] = {
        {{"app", "-psn_0_12345", "-x"}, {"app", "-x"}},
        {{"app", "-x", "-psn_1"}, {"app", "-x", "-psn_1"}},  // only argument 1 is dropped
        {{"app", "-psn"}, {"app"}},
        {{"app"}, {"app"}},
        {{}, {}},
    };
    for (const Row& row : rows) {
        std::vector<const char*> argv = row.in;
        // As with the argv of main, the count leaves out the closing null. The last row therefore
        // passes a count of 0 and an array that holds just the null.
        argv.push_back(nullptr);
        LUnixAppCopyCommandLineArguments((int)row.in.size(), argv.data());
        EXPECT_EQ(row.expected, Copied());
        // Even an empty command line must yield an array, since the next check reads its closing
        // null at index gargc.
        ASSERT_NE(nullptr, gargv);
        EXPECT_EQ(nullptr, gargv[gargc]);  // null-terminated
    }
}

TEST(LUnixAppArgumentsTest, CopyOutlivesTheOriginal)
{
    std::string a = "prog", b = "--flag";
    const char* argv[] = {a.c_str(), b.c_str(), nullptr};
    LUnixAppCopyCommandLineArguments(2, argv);
    // Overwrites or releases the storage that argv points to. If the copy had kept the pointers
    // and not the text, it would no longer read "prog" and "--flag".
    a.assign(100, 'z');
    b.assign(100, 'z');
    EXPECT_EQ((std::vector<std::string>{"prog", "--flag"}), Copied());
}

TEST(LIsUserRootTest, FollowsTheUserIdsNotTheEnvironment)
{
    // Computed from the ids of the running process, so the test holds both for root and for an
    // ordinary user.
    const bool expected = getuid() == 0 || geteuid() == 0;
    ScopedEnv user("USER", "root");
    EXPECT_EQ(expected, LIsUserRoot());
    user.Set("nobody");
    EXPECT_EQ(expected, LIsUserRoot());
    // And as an ordinary user that calls itself root.
    user.Set("root");
    // USER still says root here, so a result of 0 shows that the ids decided and not the name.
    EXPECT_EQ(0, RunUnprivileged([] { return LIsUserRoot() ? 1 : 0; }));
}

// The first line that mentions a UUID decides the result. In the third row that line has no
// separator, so the answer is empty although a later line carries a value. A missing closing quote
// lets the value run to the end of the text.
TEST(LMacGetUUIDTest, ParserTable)
{
    struct Row {
        const char* text;
        const char* expected;
    } rows[] = {
        {"+-o Root  <class IOPlatformExpertDevice>\n"
         "  {\n"
         "    \"IOPlatformSerialNumber\" = \"C02XXXX\"\n"
         "    \"IOPlatformUUID\" = \"564D1C2E-8A77-4B2E-9A3B-0F5E6D7C8B9A\"\n"
         "  }\n",
         "564D1C2E-8A77-4B2E-9A3B-0F5E6D7C8B9A"},
        {"\"IOPlatformUUID\" = \"ABC\"\r\n\"Other UUID\" = \"DEF\"", "ABC"},  // the first line only
        {"\"UUID\" without the separator\n\"IOPlatformUUID\" = \"LATER\"", ""},
        {"\"IOPlatformUUID\" = \"unterminated", "unterminated"},
        {"no identifier here", ""},
        {"", ""},
    };
    for (const Row& row : rows) {
        // The old content shows that the rows expecting an empty string really get one written.
        char out[260] = "junk";
        LMacParseUUIDFromRegistryOutput(row.text, out);
        EXPECT_STREQ(row.expected, out) << row.text;
    }
    std::string longValue = "\"IOPlatformUUID\" = \"" + std::string(400, 'u') + "\"";
    char out[260];
    LMacParseUUIDFromRegistryOutput(longValue.c_str(), out);
    // Of 400 characters 259 are kept, which with the terminator fill the 260-byte buffer exactly.
    EXPECT_EQ(259u, strlen(out));
    // The buffer still holds the long value, so this shows that null input clears it.
    LMacParseUUIDFromRegistryOutput(nullptr, out);
    EXPECT_STREQ("", out);
}

TEST(LMacGetUUIDTest, MachineIdentifierInUUIDForm)
{
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char folder[] = "/tmp/ravelin-machine-id-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    // A valid identifier has 32 hexadecimal digits, with or without a newline; it comes out in
    // upper case, split 8-4-4-4-12. Sixteen digits, or a "g" among them, make the call return
    // false, and then the output buffer keeps its "junk".
    struct Case {
        const char* content;  // null: no file
        bool ok;
        const char* uuid;
    } cases[] = {
        {"0123456789abcdef0123456789ABCDEF\n", true, "01234567-89AB-CDEF-0123-456789ABCDEF"},
        {"0123456789abcdef0123456789abcdef", true, "01234567-89AB-CDEF-0123-456789ABCDEF"},
        {"0123456789abcdef", false, "junk"},
        {"0123456789abcdef0123456789abcdeg", false, "junk"},
        {"", false, "junk"},
        {nullptr, false, "junk"},
    };
    for (const Case& c : cases) {
        std::string path = std::string(folder) + "/machine-id";
        // Makes sure that the row without content finds no file.
        unlink(path.c_str());
        if (c.content) {
            FILE* f = fopen(path.c_str(), "w");
            ASSERT_NE(nullptr, f);
            fputs(c.content, f);
            fclose(f);
        }
        char out[260] = "junk";
        EXPECT_EQ(c.ok, LMacReadMachineIdUUID(path.c_str(), out)) << (c.content ? c.content : "no file");
        EXPECT_STREQ(c.uuid, out) << (c.content ? c.content : "no file");
        unlink(path.c_str());
    }
    rmdir(folder);

    // This machine's identifier is its machine id in that form, or none without one.
    char expected[260] = "";
    // The second path is tried only if the first gives no identifier. If both fail, expected stays
    // empty, because a failed read leaves its buffer alone.
    if (!LMacReadMachineIdUUID("/etc/machine-id", expected))
        LMacReadMachineIdUUID("/var/lib/dbus/machine-id", expected);
    char out[260];
    LMacGetUUID(out);
    EXPECT_STREQ(expected, out);
}
