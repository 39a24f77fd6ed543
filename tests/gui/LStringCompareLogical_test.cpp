// Both row-text comparers over a table of pairs: digit runs by value at any length, case, the
// leading-zero tie, and bytes from 0x80.
#include "gui/LStringCompareLogical.h"

#include <gtest/gtest.h>

namespace {

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

struct Case {
    const char* a;
    const char* b;
    int logical;   // LStringCompareLogical's sign
    int caseless;  // LStringCompareCaselessNumeric's sign
};

const Case kCases[] = {
    {"file10", "file9", 1, 1},
    {"File2", "file10", -1, -1},
    {"a", "A", 0, 0},
    {"abc", "ab", 1, 1},
    {"7", "07", -1, -1},
    {"07a", "7b", -1, -1},
    {"07a", "7a", 0, 1},   // the sorter's rule ties; the caseless one puts fewer zeros first
    {"a2", "B9", -1, -1},  // GNUstep's caseless numeric compare answers the opposite
    {"x", "x", 0, 0},
    {"", "", 0, 0},
    {"", "a", -1, -1},
    {"123456789012345678901234567890", "123456789012345678901234567891", -1, -1},
    {"v000000000000000000000000000000099", "v98", 1, 1},
    {"n99999999999999999999999999999", "n100000000000000000000000000000", -1, -1},
    {"\xC3\xA9t\xC3\xA9", "zoo", -1, 1},  // sorter: bytes from 0x80 before ASCII; caseless: after
    {"\xC3\xA9", "\xC3\xA8", 1, 1},
    {"\x80", "a", -1, 1},
    {"a_1", "a-1", 1, 1},
};

TEST(StringCompareLogical, TableOfPairsInBothComparersAndBothDirections)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.a) + " | " + c.b);
        EXPECT_EQ(c.logical, Sign(LStringCompareLogical(c.a, c.b)));
        EXPECT_EQ(-c.logical, Sign(LStringCompareLogical(c.b, c.a)));
        EXPECT_EQ(c.caseless, Sign(LStringCompareCaselessNumeric(c.a, c.b)));
        EXPECT_EQ(-c.caseless, Sign(LStringCompareCaselessNumeric(c.b, c.a)));
    }
}

TEST(StringCompareLogical, NullCountsAsEmpty)
{
    EXPECT_EQ(0, LStringCompareLogical(nullptr, ""));
    EXPECT_GT(LStringCompareLogical("a", nullptr), 0);
    EXPECT_EQ(0, LStringCompareCaselessNumeric(nullptr, nullptr));
    EXPECT_LT(LStringCompareCaselessNumeric(nullptr, "0"), 0);
}

}  // namespace
