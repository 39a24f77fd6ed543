/*
 * Pins down how the growable string, its writer and the string list manage their memory.
 * Assignment allocates the exact size, appending leaves slack, and the writer multiplies the
 * capacity by four. A string's capacity counts the terminator while its length does not. The list
 * instead keeps one slot beyond its capacity for a closing null pointer.
 */
#include "foundation/LStringLongTemplate.h"
#include "foundation/LStringListTemplate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LStringLongTemplateTest, ConstructAndAssignAllocateExactly)
{
    LStringLongTemplate<char> empty;
    EXPECT_EQ(empty.data, nullptr);
    EXPECT_EQ(empty.length, 0u);
    EXPECT_EQ(empty.capacity, 0u);
    EXPECT_STREQ(empty.c_str(), "");

    LStringLongTemplate<char> e("");
    EXPECT_EQ(e.capacity, 1u);
    LStringLongTemplate<char> s("hello");
    EXPECT_EQ(s.capacity, 6u);
    EXPECT_EQ(s.length, 5u);

    // The source lies inside the buffer being replaced, so the text has to be copied before that
    // buffer is released. "ello" then needs 4 + 1 = 5 characters.
    s = s.data + 1;  // assigning from its own buffer
    EXPECT_STREQ(s.c_str(), "ello");
    EXPECT_EQ(s.capacity, 5u);

    LStringLongTemplate<char> copy;
    // The 500 characters show that assignment gives up a larger buffer instead of reusing it.
    // Assigning a string without data goes back to a null pointer.
    copy.GrowToSize(500);
    copy = s;
    EXPECT_STREQ(copy.c_str(), "ello");
    EXPECT_EQ(copy.capacity, 5u);
    copy = empty;
    EXPECT_EQ(copy.data, nullptr);
    EXPECT_EQ(copy.capacity, 0u);
    LStringLongTemplate<char> copied(s);
    EXPECT_STREQ(copied.c_str(), "ello");
}

TEST(LStringLongTemplateTest, AppendGrowth)
{
    // When length + added + 1 does not fit, the new capacity is the old one plus that need, and at
    // least 260. For 299 + 1 + 1 = 301 in 300 this gives 601, and for 506 in 10 it gives 516. 200
    // + 99 + 1 = 300 fits exactly.
    struct Case {
        size_t startCapacity, startLength, added, expectedCapacity;
    } cases[] = {
        {0, 0, 1, 260},       // first append: at least 260
        {300, 299, 1, 601},   // capacity + needed
        {300, 200, 99, 300},  // still fits
        {10, 5, 500, 516},    // capacity + needed above 260
    };
    for (const Case& c : cases) {
        LStringLongTemplate<char> s;
        if (c.startCapacity)
            s.GrowToSize(c.startCapacity);
        // The filler has to fit the starting capacity (299 + 1 = 300), otherwise this append would
        // already grow the buffer and spoil the case.
        s.Append(std::string(c.startLength, 'a').c_str());
        ASSERT_EQ(s.length, c.startLength);
        s.Append(std::string(c.added, 'b').c_str());
        EXPECT_EQ(s.capacity, c.expectedCapacity) << c.startCapacity << "/" << c.startLength;
        EXPECT_EQ(s.length, c.startLength + c.added);
        EXPECT_EQ(s.data[s.length], 0);
    }
}

TEST(LStringLongTemplateTest, AppendForms)
{
    LStringLongTemplate<char> s, none;
    s.Append('x');
    EXPECT_EQ(s.capacity, 260u);
    s.Append("yz", 1);
    // A string with null data adds nothing, so the length stays at 2.
    s.Append(none);
    EXPECT_EQ(s.length, 2u);
    LStringLongTemplate<char> other("12");
    s.Append(other);
    s.Append(s.data);  // its own text, across a growth
    EXPECT_STREQ(s.c_str(), "xy12xy12");
    std::string big(1000, 'q');
    s = "ab";
    s.Append(big.c_str());
    // The previous append left a capacity of 3 + 1003 = 1006, and doubling the text needs 2005.
    // The buffer therefore moves while the source pointer still refers to the old one.
    s.Append(s.data);
    EXPECT_EQ(s.length, 2004u);
    EXPECT_EQ(std::string(s.c_str()), "ab" + big + "ab" + big);
}

// The writer grows four-fold until the capacity passes the limit, then cuts at capacity - 1.
TEST(LStringLongTemplateTest, WriterGrowsFourFoldThenCuts)
{
    LStringLongTemplate<char> s;
    LStringLongTemplateWriter<char> writer(s);
    writer.growLimit = 1000;
    // 259 characters and room for a terminator fill the 260 exactly, so the next character is the
    // one that forces a growth.
    for (int i = 0; i < 259; ++i)
        writer.Write('a');
    EXPECT_EQ(s.capacity, 260u);
    writer.Write('a');
    EXPECT_EQ(s.capacity, 1040u);  // 260 <= limit: grown
    for (int i = 0; i < 5000; ++i)
        writer.Write('b');
    EXPECT_EQ(s.capacity, 1040u);  // 1040 > limit: the text is cut
    EXPECT_EQ(s.length, 1039u);
    // The writer does not store a terminator itself. Its length stops at capacity - 1, which
    // leaves index 1039 free for it.
    s.data[s.length] = 0;
    EXPECT_EQ(s.data[1038], 'b');

    LStringLongTemplate<char> t;
    LStringLongTemplateWriter<char> growing(t);
    for (int i = 0; i < 5000; ++i)
        growing.Write('c');
    EXPECT_EQ(t.capacity, 16640u);  // 260 -> 1040 -> 4160 -> 16640
    EXPECT_EQ(t.length, 5000u);
}

TEST(LStringListTemplateTest, GrowthAndTerminator)
{
    // There are 256 slots for 255 items, so the null pointer after the last item fits even in a
    // full list. Growth is eight-fold in slots: 256 becomes 2048, of which 2047 are usable.
    LStringListTemplate<char> list;
    EXPECT_EQ(list.capacity, 255u);
    EXPECT_EQ(list.items[0], nullptr);
    EXPECT_EQ(list.Find("a"), -1);
    for (int i = 0; i < 255; ++i)
        ASSERT_TRUE(list.Add(std::to_string(i).c_str()));
    EXPECT_EQ(list.capacity, 255u);
    EXPECT_EQ(list.items[255], nullptr);
    list.Add("last");
    EXPECT_EQ(list.capacity, 2047u);  // 2048 slots
    EXPECT_EQ(list.count, 256u);
    EXPECT_EQ(list.items[256], nullptr);
    EXPECT_STREQ(list[0], "0");
    EXPECT_EQ(list.Find("last"), 255);
    EXPECT_EQ(list.Find("254"), 254);
    EXPECT_EQ(list.Find("LAST"), -1);
}

TEST(LStringListTemplateTest, AddFormsFindAndClear)
{
    LStringListTemplate<char> list;
    // This form adds an item of 8 characters, empty at first, and returns its buffer to be filled
    // later. Find compares the current contents, so it sees "filled" afterwards.
    char* buffer = list.Add(8);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer[0], 0);
    snprintf(buffer, 8, "filled");
    LStringLongTemplate<char> nullData, text("dup");
    list.Add(nullData);
    list.Add(text);
    list.Add("dup");
    EXPECT_EQ(list.count, 4u);
    EXPECT_STREQ(list[1], "");
    EXPECT_EQ(list.Find("filled"), 0);
    EXPECT_EQ(list.Find(""), 1);
    // Items 2 and 3 are equal, and the search returns the first.
    EXPECT_EQ(list.Find("dup"), 2);
    list.Clear();
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(list.items[0], nullptr);
    EXPECT_EQ(list.capacity, 255u);
    EXPECT_EQ(list.Find("dup"), -1);
    list.Add("again");
    EXPECT_EQ(list.Find("again"), 0);
}

}  // namespace
