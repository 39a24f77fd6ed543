// Locale selection: always a UTF-8 codeset, numbers always with '.'.
#include <gtest/gtest.h>

#include <ctype.h>
#include <langinfo.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "foundation/LLocale.h"

namespace {

// Environment and locale of one case; restored afterwards.
class LLocaleTest : public ::testing::Test {
protected:
    std::string config;
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so the pattern has to be a
        // writable array.
        char pattern[] = "/tmp/llocale-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        config = pattern;
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);  // no AppleLocale setting
        unsetenv("LC_ALL");
        unsetenv("LANG");
    }
    void TearDown() override
    {
        // The locale belongs to the whole process; without this reset a German or Chinese one
        // would carry over into later tests.
        setlocale(LC_ALL, "C");
        unsetenv("LC_ALL");
        unsetenv("LANG");
        unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(config);
    }
};

std::string Select(const char* identifier, int category = LC_CTYPE)
{
    char out[260];
    _LLocaleSelect(identifier, category, out);
    return out;
}

}  // namespace

// A filled LC_ALL wins over LANG, while an empty one counts as not set. The codeset after '.' and
// the modifier after '@' are dropped and the rest is cut to five characters, so "zh_Hans_CN" gives
// "zh_Ha". "C" and "POSIX" name no user locale and give an empty identifier.
TEST_F(LLocaleTest, IdentifierFromTheEnvironment)
{
    struct Row {
        const char* lcAll;
        const char* lang;
        const char* identifier;
    } rows[] = {
        {nullptr, "de_DE.UTF-8", "de_DE"},
        {nullptr, "de_DE.ISO-8859-1", "de_DE"},
        {nullptr, "sr_RS@latin", "sr_RS"},
        {nullptr, "zh_Hans_CN", "zh_Ha"},
        {nullptr, "de", "de"},
        {nullptr, "C", ""},
        {nullptr, "C.UTF-8", ""},
        {nullptr, "POSIX", ""},
        {nullptr, nullptr, ""},
        {"fr_FR.UTF-8", "de_DE.UTF-8", "fr_FR"},
        {"", "de_DE.UTF-8", "de_DE"},
    };
    for (const Row& row : rows) {
        // A std::string must not be built from a null pointer, so unset variables are shown as
        // "-".
        SCOPED_TRACE(std::string(row.lcAll ? row.lcAll : "-") + " / " + (row.lang ? row.lang : "-"));
        if (row.lcAll)
            setenv("LC_ALL", row.lcAll, 1);
        else
            unsetenv("LC_ALL");
        if (row.lang)
            setenv("LANG", row.lang, 1);
        else
            unsetenv("LANG");
        char out[260];
        _LLocaleGetUserIdentifier(out);
        EXPECT_STREQ(row.identifier, out);
    }
}

TEST_F(LLocaleTest, SelectionIsAlwaysUTF8)
{
    struct Row {
        const char* identifier;
        const char* lang;  // the environment's default
        const char* selected;
    } rows[] = {
        {"de_DE", nullptr, "de_DE.UTF-8"},
        {"en_US", nullptr, "en_US.UTF-8"},
        {"zh_Ha", "zh_CN.UTF-8", "zh_CN.UTF-8"},  // no such locale: the environment's UTF-8 default
        {"xx_YY", nullptr, "C.UTF-8"},
        {"", "de_DE", "C.UTF-8"},  // the default is Latin-1: not taken
        {"", "de_DE.UTF-8", "de_DE.UTF-8"},
        {"", nullptr, "C.UTF-8"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.identifier);
        if (row.lang)
            setenv("LANG", row.lang, 1);
        else
            unsetenv("LANG");
        // The order of choice is the identifier's own UTF-8 locale, then the environment's default
        // if that is UTF-8, then C.UTF-8.
        EXPECT_EQ(row.selected, Select(row.identifier));
        // This asks the C library itself, so it proves that the locale was really switched and not
        // just that a name was returned.
        EXPECT_STREQ("UTF-8", nl_langinfo(CODESET));
        // the byte-wise lower-casing leaves UTF-8 lead bytes alone ("Ä" is C3 84)
        EXPECT_EQ(0xC3, tolower(0xC3));
        // In Latin-1 this byte is "Ä" and would be lowered to E4, which would damage UTF-8 text
        // handled byte by byte.
        EXPECT_EQ(0xC4, tolower(0xC4));
        // numbers keep '.'
        char number[32];
        // German number rules would print "1,5" here, which code that reads or writes numbers as
        // text couldn't parse back.
        snprintf(number, sizeof(number), "%.1f", 1.5);
        EXPECT_STREQ("1.5", number);
        EXPECT_STREQ("C", setlocale(LC_NUMERIC, nullptr));
    }
    Select("de_DE");
    EXPECT_STREQ("Januar", nl_langinfo(MON_1));  // the other categories follow the user's locale
    // Even when the numeric category is asked for by name, the answer stays "C" and not the German
    // locale.
    EXPECT_EQ("C", Select("de_DE", LC_NUMERIC));
}

TEST_F(LLocaleTest, GetLocaleSelectsOnce)
{
    setenv("LANG", "de_DE.ISO-8859-1", 1);
    // The first call fixes the choice for the process, so this test relies on LGetLocale not
    // having been called earlier in the same run. The Latin-1 codeset in LANG still leads to the
    // UTF-8 locale.
    const char* first = LGetLocale(LC_CTYPE);
    EXPECT_STREQ("de_DE.UTF-8", first);
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_STREQ("de_DE.UTF-8", LGetLocale(LC_TIME));
    // This compares the pointers, not the text: both calls must return the same stored name.
    EXPECT_EQ(first, LGetLocale(LC_CTYPE));
}
