/*
 * Parses query strings into a table of keys and values and checks both the stored pairs and the
 * typed reads. A loader splits and decodes the text into nodes of the table's tree, Pairs turns
 * that tree back into one line for comparison, and GetString and GetBool look up single keys. Each
 * case starts with a new table, so pairs from an earlier load cannot mix in.
 */
#include "foundation/LHashTableTemplate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

typedef LHashTableTemplate<char> Table;

// The pairs of the table in walk order, as "key=value;".
std::string Pairs(const Table& table)
{
    std::string out;
    // The walk goes in key order, not input order: "name, id, on" comes out as id, name, on. A
    // null value is printed differently from an empty one.
    for (Table::Tree::Node* node = table.tree.First(); node; node = Table::Tree::Next(node))
        out += std::string(node->key.Text()) + "=" + (node->value ? node->value->c_str() : "<null>") + ";";
    return out;
}

TEST(LHashTableTemplateTest, LoadHTTPStringTable)
{
    struct Case {
        const char* text;
        const char* pairs;
    } cases[] = {
        {"name=a%20b&id=&on=1", "id=;name=a b;on=1;"},
        {"a=1&a=2", "a=1;a=2;"},  // repeated key: two nodes
        {"=5&b", "b=;"},          // empty key skipped; key without '='
        {"x%41=%2", "xA=;"},      // cut escape gives nothing
        {"q=one+two%2Bthree", "q=one two+three;"},
        {"k=a=b", "k=a=b;"},  // '=' inside a value is text
        {"&&k=v&", "k=v;"},
        {"%00k=%00v", "k=v;"},  // decoded zero bytes dropped
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Table table;
        table.LoadHTTPString(c.text);
        EXPECT_EQ(c.pairs, Pairs(table));
        Table utf8;
        utf8.LoadHTTPStringUTF8(c.text);
        EXPECT_EQ(c.pairs, Pairs(utf8));
    }
}

TEST(LHashTableTemplateTest, LongValueGrowsPastWorkingCapacity)
{
    std::string text = "big=" + std::string(20000, 'v') + "&small=1";
    Table table;
    table.LoadHTTPString(text.c_str());
    LStringLongTemplate<char> value;
    ASSERT_TRUE(table.GetString("big", value));
    EXPECT_EQ(20000u, value.length);
    // The overload for arrays cuts the value to fit, here 259 characters and the terminating zero,
    // and still returns true.
    char cut[260];
    ASSERT_TRUE(table.GetString("big", cut));
    EXPECT_EQ(259u, strlen(cut));
    EXPECT_TRUE(table.GetBool("small", false));
}

TEST(LHashTableTemplateTest, GetBoolTable)
{
    Table table;
    table.LoadHTTPString("one=1&onex=1x&zero=0&empty=&yes=yes&ten=10");
    // A key without text gets an empty value from the loader, so a null value has to be added to
    // the tree directly.
    table.tree.Add("nullvalue", nullptr);
    struct Case {
        const char* name;
        bool defaultValue;
        bool expected;
    } cases[] = {
        {"missing", true, true},
        {"missing", false, false},
        {"empty", true, true},
        {"empty", false, false},
        {"nullvalue", true, true},
        {"one", false, true},
        {"onex", false, true},
        {"ten", false, true},
        {"zero", true, false},
        {"yes", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The default counts only for a missing, empty or null value. Otherwise the text decides:
        // "1x" and "10" are true, "0" and "yes" are false.
        EXPECT_EQ(c.expected, table.GetBool(c.name, c.defaultValue));
    }
    LStringLongTemplate<char> out("kept");
    EXPECT_FALSE(table.GetString("missing", out));
    // A missing key leaves the caller's string as it was, while a key with a null value succeeds
    // and empties it.
    EXPECT_STREQ("kept", out.c_str());
    EXPECT_TRUE(table.GetString("nullvalue", out));
    EXPECT_STREQ("", out.c_str());
}

}  // namespace
