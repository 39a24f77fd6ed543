/*
 * Checks LMap with plain keys, with text values and with text keys. Entries are nodes of a linked
 * list with the newest in front, and SetValue either replaces the value of an equal key or adds a
 * node. The tests look into the node list directly to tell these two cases apart.
 */
#include "foundation/LMap.h"

#include "foundation/LStringLongTemplate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LMapTest, IntKeysReplaceAndFrontInsert)
{
    LMap<int, void*> map;
    int a, b, c;
    map.SetValue(1, &a);
    map.SetValue(2, &b);
    EXPECT_EQ(2, map.nodes.head->key);  // newest first
    map.SetValue(1, &c);                // replaces, adds no node
    EXPECT_EQ(2u, map.nodes.Count());
    ASSERT_NE(nullptr, map.GetValue(1));
    EXPECT_EQ(&c, *map.GetValue(1));
    EXPECT_EQ(nullptr, map.GetValue(3));
    // The output starts with a known address, to show that a failed lookup leaves the caller's
    // variable untouched.
    void* out = &a;
    EXPECT_FALSE(map.GetValue(3, out));
    EXPECT_EQ(&a, out);
    EXPECT_TRUE(map.RemoveValue(2));
    EXPECT_FALSE(map.RemoveValue(2));
    EXPECT_EQ(1u, map.nodes.Count());
}

TEST(LMapTest, StringValuesAreCopies)
{
    LMap<long, LStringLongTemplate<char>> map;
    {
        LStringLongTemplate<char> text("first");
        map.SetValue(7, text);
        // The source text is changed and then destroyed at the end of the scope; the map must
        // still return "first".
        text = "changed";
    }
    ASSERT_NE(nullptr, map.GetValue(7));
    EXPECT_STREQ("first", map.GetValue(7)->c_str());
    map.SetValue(7, LStringLongTemplate<char>("second"));
    EXPECT_STREQ("second", map.GetValue(7)->c_str());
    map.SetValue(8, LStringLongTemplate<char>());
    EXPECT_STREQ("", map.GetValue(8)->c_str());
    // Every value text is freed with its node (shown under ASan).
}

TEST(LMapTest, StringKeysCutAt259)
{
    LMap<LMapStringKeyTemplate<char>, unsigned int> map;
    std::string longKey(300, 'k');
    map.SetValue(longKey.c_str(), 1);
    map.SetValue("short", 2);
    ASSERT_NE(nullptr, map.GetValue("short"));
    EXPECT_EQ(2u, *map.GetValue("short"));
    // "short" was added last and is at the head, so the long key is the second node, cut from 300
    // characters to 259.
    EXPECT_EQ(259u, strlen(map.nodes.head->next->key.text));
    // A key that differs only after character 259 is the same key.
    std::string other = std::string(259, 'k') + "different";
    map.SetValue(other.c_str(), 3);
    EXPECT_EQ(2u, map.nodes.Count());
    // The lookup cuts its key in the same way, so the full 300 characters find the value that the
    // other long key replaced.
    EXPECT_EQ(3u, *map.GetValue(longKey.c_str()));
    EXPECT_EQ(nullptr, map.GetValue("shor"));
    // A null key is treated as empty text, so it can be looked up with "".
    map.SetValue((const char*)nullptr, 4);
    EXPECT_EQ(4u, *map.GetValue(""));
}

}  // namespace
