#include <gtest/gtest.h>

#include <string>

#include "services/LPrepareForMenuItem.h"

namespace {

std::string Prepare(const char* caption)
{
    char out[260];
    memset(out, 'x', sizeof out);
    LPrepareForMenuItem(out, caption);
    return out;
}

TEST(PrepareForMenuItemTest, MarkersAndTabs)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"&File", "File"},
        {"Save &As...", "Save As..."},
        {"Drag && Drop", "Drag & Drop"},
        {"&&&Edit", "&Edit"},
        {"End&", "End"},
        {"Open\tCtrl+O", "Open"},
        {"\tShortcut", ""},
        {"A&&\tB&C", "A&"},
        {"", ""},
        {"\xC3\x84&nderungen", "\xC3\x84nderungen"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.out, Prepare(c.in)) << c.in;
    EXPECT_EQ("", Prepare(nullptr));
}

TEST(PrepareForMenuItemTest, CutAt259)
{
    std::string longText(300, 'a');
    EXPECT_EQ(std::string(259, 'a'), Prepare(longText.c_str()));
    // Markers do not count: 300 characters with an '&' every other one still give 259.
    std::string marked;
    for (int i = 0; i < 300; i++)
        marked += "&b";
    EXPECT_EQ(std::string(259, 'b'), Prepare(marked.c_str()));
    // A two-byte character straddling the cut is left out whole.
    std::string umlauts = std::string(258, 'a') + "\xC3\xA4"
                                                  "bc";
    EXPECT_EQ(std::string(258, 'a'), Prepare(umlauts.c_str()));
    // A tab after the cut does not matter; one before it does.
    std::string tabbed = std::string(10, 'a') + "\t" + std::string(300, 'b');
    EXPECT_EQ(std::string(10, 'a'), Prepare(tabbed.c_str()));
}

}  // namespace
