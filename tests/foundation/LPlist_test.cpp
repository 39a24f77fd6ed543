// LPlist from plain C++: files written by another tool (XML and binary) are read, and what
// LPlist writes is read back by it and by that tool.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/LPlist.h"
#include "support/TestRunProgram.h"

namespace {

// Runs python3 with a script and returns its standard output.
std::string RunPython(const std::string& script)
{
    // mkstemp replaces the six X characters in place, so this must be a writable array; afterwards
    // it holds the real name that python3 is given and unlink removes.
    char path[] = "/tmp/lplist-script-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return "";
    if (write(fd, script.data(), script.size()) != (ssize_t)script.size()) {
        close(fd);
        return "";
    }
    close(fd);
    std::string out;
    // Output from a run with a nonzero result is dropped, so a half-printed text can't match an
    // expectation by accident.
    if (TestRunProgram({"python3", path}, &out) != 0) out.clear();
    unlink(path);
    return out;
}

// A value that does not convert gives a marker text instead of an empty string, so it can't be
// mistaken for a stored empty string.
std::string Text(LPlistValue value)
{
    LStringLongTemplate<char> out;
    return LPlist::ConvertFromValue(out, value) ? out.c_str() : "<not a string>";
}

// Each test gets its own new folder under /tmp, and TearDown removes it with everything the test
// wrote there.
class LPlistTest : public ::testing::Test {
protected:
    std::string folder;
    void SetUp() override
    {
        char pattern[] = "/tmp/lplist-XXXXXX";
        // A failed assertion in SetUp makes gtest skip the test body, so no test runs with folder
        // still empty.
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A plist file written by Python's plistlib, XML or binary.
    std::string MakeFixture(const char* name, const char* format)
    {
        // The format argument is pasted behind "plistlib.", so it must name one of that module's
        // constants, such as FMT_XML. The é at the end of Long matters for the binary form, which
        // stores ASCII and non-ASCII strings differently.
        const std::string path = folder + "/" + name;
        RunPython("import plistlib, datetime\n"
                  "d = {'Name': 'Ravelin', 'Count': 5, 'List': ['a', 'b'], 'Sub': {'k': 'v'},\n"
                  "     'When': datetime.datetime(2024, 10, 30, 12, 0, 0), 'Long': 'x' * 300 + '\\u00e9'}\n"
                  "open('" +
                  path + "', 'wb').write(plistlib.dumps(d, fmt=plistlib." + format + "))\n");
        return path;
    }
};

}  // namespace

TEST_F(LPlistTest, ReadsXmlAndBinaryFiles)
{
    // Both file forms go through the same checks, so the caller of LPlist need not know which one
    // it was given.
    for (const char* format : {"FMT_XML", "FMT_BINARY"}) {
        SCOPED_TRACE(format);
        const std::string path = MakeFixture("fixture.plist", format);
        LPlist plist;
        ASSERT_TRUE(plist.CreateFromFile(path.c_str()));
        EXPECT_TRUE(plist.TestKeyExists("Name"));
        EXPECT_TRUE(plist.TestKeyExists("When"));
        // Keys are compared with case: the fixture has Name, not name.
        EXPECT_FALSE(plist.TestKeyExists("name"));
        LPlistValue value = nullptr;
        ASSERT_TRUE(plist.GetValue("Name", value));
        EXPECT_EQ("Ravelin", Text(value));
        ASSERT_TRUE(plist.GetValue("Count", value));
        LStringLongTemplate<char> untouched("kept");
        EXPECT_FALSE(LPlist::ConvertFromValue(untouched, value));  // a number is not a string
        EXPECT_STREQ("kept", untouched.c_str());
        ASSERT_TRUE(plist.GetValue("Long", value));
        // The array overload cuts to fit and still reports success. Long has 301 characters; 260
        // bytes hold 259 of them and the terminator, so only x's remain and the é is lost.
        char cut[260];
        ASSERT_TRUE(LPlist::ConvertFromValue(cut, value));
        EXPECT_EQ(std::string(259, 'x'), cut);

        // This address is only a marker that is compared and never used as a value. It shows that
        // a failed lookup leaves the output argument alone, where a null start value could not
        // tell "untouched" from "set to null".
        LPlistValue same = (LPlistValue)&untouched;
        EXPECT_FALSE(plist.GetValue("Missing", same));
        EXPECT_EQ((LPlistValue)&untouched, same);

        // a missing file or one that is not a dictionary changes nothing
        EXPECT_FALSE(plist.CreateFromFile((folder + "/missing.plist").c_str()));
        std::ofstream(folder + "/array.plist") << "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>";
        EXPECT_FALSE(plist.CreateFromFile((folder + "/array.plist").c_str()));
        std::ofstream(folder + "/junk.plist") << "not a plist <<<";
        EXPECT_FALSE(plist.CreateFromFile((folder + "/junk.plist").c_str()));
        // Name comes from the fixture, so it shows that the three failed loads above kept the
        // earlier content instead of emptying the object first.
        EXPECT_TRUE(plist.TestKeyExists("Name"));
    }
}

TEST_F(LPlistTest, WriteRoundTrip)
{
    LPlist plist;
    // The second string is valid two-byte UTF-8, the third is empty, and the last contains the
    // byte FF, which never occurs in UTF-8. SetValue still succeeds for all four; the bad one is
    // missing from the file, while the empty one is kept.
    const LStringLongTemplate<char> strings[] = {"one", "\xC3\xA9t\xC3\xA9", "", "bad \xFF"};
    ASSERT_TRUE(plist.SetValue("Strings", strings, 4));
    // Only the first dictionary is filled. The second must still come out as an empty entry, so
    // the array keeps its length of two.
    LPlist dictionaries[2];
    dictionaries[0].SetValue("Inner", strings, 1);
    ASSERT_TRUE(plist.SetValue("Dicts", dictionaries, 2));
    const std::string path = folder + "/out.plist";
    ASSERT_TRUE(plist.WriteToFile(path.c_str()));

    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(0u, text.str().find("<?xml"));

    // another tool reads what we wrote; the string that is not UTF-8 was left out
    EXPECT_EQ("{'Dicts': [{'Inner': ['one']}, {}], 'Strings': ['one', '\\xe9t\\xe9', '']}\n",
              RunPython("import plistlib\n"
                        "d = plistlib.load(open('" +
                        path + "', 'rb'))\n"
                               "print(repr(dict(sorted(d.items()))).encode('ascii', 'backslashreplace').decode())\n"));

    LPlist back;
    ASSERT_TRUE(back.CreateFromFile(path.c_str()));
    EXPECT_TRUE(back.TestKeyExists("Strings"));
    EXPECT_TRUE(back.TestKeyExists("Dicts"));
    // Writing does not create missing folders; it fails and reports that.
    EXPECT_FALSE(back.WriteToFile((folder + "/no/such/folder/x.plist").c_str()));
}

TEST_F(LPlistTest, CopiesAreIndependent)
{
    const std::string path = MakeFixture("fixture.plist", "FMT_XML");
    LPlist original;
    ASSERT_TRUE(original.CreateFromFile(path.c_str()));
    LPlist copy(original);
    const LStringLongTemplate<char> one[] = {"x"};
    // The change is made after copying, so a copy that shared its dictionary with the original
    // would show the new key in both.
    copy.SetValue("Added", one, 1);
    EXPECT_FALSE(original.TestKeyExists("Added"));
    EXPECT_TRUE(copy.TestKeyExists("Name"));
    LPlist assigned;
    assigned = copy;
    EXPECT_TRUE(assigned.TestKeyExists("Added"));
}

TEST(LPlistConvertTest, ToValue)
{
    LPlistValue value = nullptr;
    // A value made by ConvertToValue is given back with ReleaseValue, unlike the values the tests
    // above get from GetValue, which they do not release.
    ASSERT_TRUE(LPlist::ConvertToValue("h\xC3\xA9", value));
    EXPECT_EQ("h\xC3\xA9", Text(value));
    LPlist::ReleaseValue(value);
    LPlistValue untouched = nullptr;
    EXPECT_FALSE(LPlist::ConvertToValue("\xFF\xFE", untouched));
    EXPECT_EQ(nullptr, untouched);
    EXPECT_FALSE(LPlist::ConvertToValue(nullptr, untouched));
    EXPECT_FALSE(LPlist::ConvertFromValue((char*)nullptr, nullptr));
}
