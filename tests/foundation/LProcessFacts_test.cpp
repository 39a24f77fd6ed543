// Command-line copy, root test and hardware identifier.
#include <ctype.h>
#include <gtest/gtest.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "foundation/LIsUserRoot.h"
#include "foundation/LMacGetUUID.h"
#include "foundation/LUnixAppArguments.h"
#include "support/ScopedEnv.h"
#include "support/TestUnprivileged.h"

namespace {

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
        argv.push_back(nullptr);
        LUnixAppCopyCommandLineArguments((int)row.in.size(), argv.data());
        EXPECT_EQ(row.expected, Copied());
        ASSERT_NE(nullptr, gargv);
        EXPECT_EQ(nullptr, gargv[gargc]);  // null-terminated
    }
}

TEST(LUnixAppArgumentsTest, CopyOutlivesTheOriginal)
{
    std::string a = "prog", b = "--flag";
    const char* argv[] = {a.c_str(), b.c_str(), nullptr};
    LUnixAppCopyCommandLineArguments(2, argv);
    a.assign(100, 'z');
    b.assign(100, 'z');
    EXPECT_EQ((std::vector<std::string>{"prog", "--flag"}), Copied());
}

TEST(LIsUserRootTest, FollowsTheUserIdsNotTheEnvironment)
{
    const bool expected = getuid() == 0 || geteuid() == 0;
    ScopedEnv user("USER", "root");
    EXPECT_EQ(expected, LIsUserRoot());
    user.Set("nobody");
    EXPECT_EQ(expected, LIsUserRoot());
    // And as an ordinary user that calls itself root.
    user.Set("root");
    EXPECT_EQ(0, RunUnprivileged([] { return LIsUserRoot() ? 1 : 0; }));
}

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
        char out[260] = "junk";
        LMacParseUUIDFromRegistryOutput(row.text, out);
        EXPECT_STREQ(row.expected, out) << row.text;
    }
    std::string longValue = "\"IOPlatformUUID\" = \"" + std::string(400, 'u') + "\"";
    char out[260];
    LMacParseUUIDFromRegistryOutput(longValue.c_str(), out);
    EXPECT_EQ(259u, strlen(out));
    LMacParseUUIDFromRegistryOutput(nullptr, out);
    EXPECT_STREQ("", out);
}

TEST(LMacGetUUIDTest, MachineIdentifierInUUIDForm)
{
    char out[260];
    LMacGetUUID(out);
    if (access("/etc/machine-id", R_OK) != 0 && access("/var/lib/dbus/machine-id", R_OK) != 0)
        GTEST_SKIP() << "this machine has no machine id";
    ASSERT_EQ(36u, strlen(out));
    for (int i = 0; i < 36; ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ('-', out[i]);
        else
            EXPECT_TRUE(isxdigit((unsigned char)out[i]) && !islower((unsigned char)out[i])) << out;
    }
    char again[260];
    LMacGetUUID(again);
    EXPECT_STREQ(out, again);
}
