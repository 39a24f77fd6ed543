#include "foundation/LVector.h"

#include "foundation/LStringLongTemplate.h"

#include <gtest/gtest.h>

namespace {

struct GrowthStep {
    const char* op;  // "size", "cap", "nocopy"
    size_t n;
    size_t size;
    size_t capacity;
};

TEST(LVectorTest, GrowthTable)
{
    const GrowthStep steps[] = {
        {"size", 5, 5, 5},
        {"size", 6, 6, 10},
        {"size", 3, 3, 10},
        {"size", 10, 10, 10},
        {"size", 11, 11, 20},
        {"size", 50, 50, 50},
        {"cap", 2, 2, 2},
        {"cap", 2, 2, 2},
        {"size", 0, 0, 2},
        {"size", 3, 3, 4},
        {"cap", 0, 0, 0},
        {"size", 1, 1, 1},
        {"nocopy", 8, 0, 8},
        {"size", 9, 9, 16},
    };
    LVector<int> v;
    EXPECT_EQ(nullptr, v.data);
    for (const GrowthStep& s : steps) {
        SCOPED_TRACE(testing::Message() << s.op << " " << s.n);
        bool ok = strcmp(s.op, "size") == 0  ? v.SetSize(s.n)
                  : strcmp(s.op, "cap") == 0 ? v.SetArrayCapacity(s.n)
                                             : v.SetArrayCapacityNoCopy(s.n);
        EXPECT_TRUE(ok);
        EXPECT_EQ(s.size, v.size);
        EXPECT_EQ(s.capacity, v.capacity);
        EXPECT_EQ(s.capacity == 0, v.data == nullptr);
    }
}

TEST(LVectorTest, ShrinkKeepsLeadingElements)
{
    LVector<int> v;
    ASSERT_TRUE(v.SetSize(5));
    for (int i = 0; i < 5; i++)
        v[i] = 10 + i;
    ASSERT_TRUE(v.SetArrayCapacity(2));
    EXPECT_EQ(2u, v.size);
    EXPECT_EQ(10, v[0]);
    EXPECT_EQ(11, v[1]);
    // Growing again copies what is kept.
    ASSERT_TRUE(v.SetSize(7));
    EXPECT_EQ(10, v[0]);
    EXPECT_EQ(11, v[1]);
}

TEST(LVectorTest, NoCopyZeroFills)
{
    struct Counter {
        int a;
        long b;
    };
    LVector<Counter> v;
    ASSERT_TRUE(v.SetSize(3));
    v[0].a = 7;
    ASSERT_TRUE(v.SetArrayCapacityNoCopy(4));
    EXPECT_EQ(0u, v.size);
    ASSERT_TRUE(v.SetSize(4));
    for (size_t i = 0; i < 4; i++) {
        EXPECT_EQ(0, v[i].a);
        EXPECT_EQ(0, v[i].b);
    }
}

TEST(LVectorTest, StringElementsAreCopiedAndFreed)
{
    // Under ASan this also shows that every text is freed exactly once.
    LVector<LStringLongTemplate<char>> v;
    ASSERT_TRUE(v.SetSize(2));
    EXPECT_EQ(nullptr, v[0].data);  // new elements are empty strings
    v[0] = "alpha";
    v[1] = "beta";
    ASSERT_TRUE(v.SetSize(3));  // moves to a new array of 4
    EXPECT_STREQ("alpha", v[0].c_str());
    EXPECT_STREQ("beta", v[1].c_str());
    EXPECT_STREQ("", v[2].c_str());
    ASSERT_TRUE(v.SetArrayCapacity(1));
    EXPECT_STREQ("alpha", v[0].c_str());
}

TEST(LVectorTest, LargeRequestRefusedEndsEmpty)
{
    LVector<int> v;
    ASSERT_TRUE(v.SetSizeLarge(1000));
    EXPECT_EQ(1000u, v.size);
    v[999] = 1;
    // 2^44 ints (64 TiB) is more than twice what any machine here has free: refused before any
    // allocation is tried, and the vector ends empty.
    EXPECT_FALSE(v.SetSizeLarge(size_t(1) << 44));
    EXPECT_EQ(0u, v.size);
    EXPECT_EQ(0u, v.capacity);
    EXPECT_EQ(nullptr, v.data);
    // A byte count that overflows is refused the same way.
    ASSERT_TRUE(v.SetArrayCapacityLarge(16));
    EXPECT_FALSE(v.SetArrayCapacityLarge(SIZE_MAX / 2));
    EXPECT_EQ(0u, v.capacity);
    // The plain form refuses an overflowing count and keeps what it had.
    ASSERT_TRUE(v.SetSize(4));
    EXPECT_FALSE(v.SetSize(SIZE_MAX / 2));
    EXPECT_EQ(4u, v.size);
    EXPECT_EQ(4u, v.capacity);
}

TEST(LVectorTest, SizedArrayRefusalClearsSize)
{
    LSizedArray<unsigned char> a;
    ASSERT_TRUE(a.SetArrayCapacityLarge(100));
    a.size = 100;
    ASSERT_TRUE(a.SetArrayCapacityLarge(200));
    EXPECT_EQ(100u, a.size);  // size is the caller's
    EXPECT_FALSE(a.SetArrayCapacityLarge(size_t(1) << 46));
    EXPECT_EQ(nullptr, a.data);
    EXPECT_EQ(0u, a.size);
}

TEST(LVectorTest, VectorRefIsZeroFilled)
{
    LVectorRef<void*> r(6);
    ASSERT_EQ(6u, r.count);
    for (size_t i = 0; i < r.count; i++)
        EXPECT_EQ(nullptr, r[i]);
    int values[3] = {1, 2, 3};
    LArrayRef<int> borrowed(values);
    EXPECT_EQ(3, borrowed[2]);
}

}  // namespace
