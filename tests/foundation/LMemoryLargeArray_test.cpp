#include "foundation/LMemoryLargeArray.h"
#include "foundation/LSystemMemory.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

struct RefusalCase {
    size_t bytes;
    size_t freeBytes;
    bool refused;
};

TEST(LMemoryLargeArrayTest, RefusalTable)
{
    const RefusalCase cases[] = {
        {1000000, 0, false},        // at the threshold: never refused
        {1000001, 0, true},         // above it with nothing free
        {1000001, 2000002, false},  // exactly half of free
        {1000001, 2000001, true},   // more than half
        {1500000, 2999999, true},   // less than twice is free
        {1500000, 3000000, false},
        {4096, 0, false},
        {0, 0, false},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes << " of " << c.freeBytes);
        unsigned char* p = _LMemoryLargeArrayNew<unsigned char>(c.bytes, c.freeBytes);
        EXPECT_EQ(c.refused, p == nullptr);
        if (p && c.bytes) {
            p[c.bytes - 1] = 1;
        }
        delete[] p;
    }
}

TEST(LMemoryLargeArrayTest, CountsElementBytesAndOverflow)
{
    // 300000 ints = 1.2 MB: above the threshold, measured in bytes, not elements.
    EXPECT_EQ(nullptr, _LMemoryLargeArrayNew<int>(300000, 2000000));
    int* p = _LMemoryLargeArrayNew<int>(300000, 2400000);
    EXPECT_NE(nullptr, p);
    delete[] p;
    EXPECT_EQ(nullptr, _LMemoryLargeArrayNew<int>(SIZE_MAX / 2, SIZE_MAX));
    // The real figure: a block far above what is free comes back null, not an abort.
    EXPECT_EQ(nullptr, LMemoryLargeArrayNew<unsigned char>(size_t(1) << 46));
}

struct FigureCase {
    size_t available;
    size_t limit;
    size_t used;
    size_t expected;
};

TEST(LMemoryLargeArrayTest, FreeHeapFromFigures)
{
    const size_t none = (size_t)-1;
    const FigureCase cases[] = {
        {1000, none, 5000, 1000},  // no limit: the available memory
        {1000, 8000, 5000, 1000},  // limit leaves more than is available
        {9000, 8000, 5000, 3000},  // limit leaves less
        {9000, 4000, 5000, 0},     // already over the limit: nothing, not a huge value
        {0, none, 0, 0},
    };
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.available << " " << c.limit << " " << c.used);
        EXPECT_EQ(c.expected, _LMemoryFreeHeapFromFigures(c.available, c.limit, c.used));
    }
}

TEST(LMemoryLargeArrayTest, MemInfoField)
{
    EXPECT_GT(_LMemoryGetMemInfoBytes("MemTotal"), 0u);
    EXPECT_EQ(0u, _LMemoryGetMemInfoBytes("NoSuchField"));
    EXPECT_EQ(0u, _LMemoryGetMemInfoBytes("MemTota"));  // whole field names only
}

TEST(LMemoryLargeArrayTest, FreeHeapFollowsAddressSpaceLimit)
{
    struct rlimit saved[2];
    ASSERT_EQ(0, getrlimit(RLIMIT_AS, &saved[0]));
    ASSERT_EQ(0, getrlimit(RLIMIT_DATA, &saved[1]));
    if (saved[0].rlim_cur != RLIM_INFINITY || saved[1].rlim_cur != RLIM_INFINITY)
        GTEST_SKIP() << "a memory limit is already set";

    // No limit: the machine's available memory (it moves a little between two reads).
    size_t available = _LMemoryGetMemInfoBytes("MemAvailable");
    size_t heap = LMemoryGetFreeHeapSize();
    double ratio = available ? (double)heap / (double)available : 0;
    EXPECT_GT(ratio, 0.9);
    EXPECT_LT(ratio, 1.1);

    // A soft address-space limit 64 MiB above the current size leaves at most 64 MiB.
    FILE* f = fopen("/proc/self/statm", "r");
    ASSERT_NE(nullptr, f);
    unsigned long long pages = 0;
    ASSERT_EQ(1, fscanf(f, "%llu", &pages));
    fclose(f);
    const size_t room = 64u << 20;
    struct rlimit lowered = saved[0];
    lowered.rlim_cur = pages * (size_t)sysconf(_SC_PAGESIZE) + room;
    ASSERT_EQ(0, setrlimit(RLIMIT_AS, &lowered));
    heap = LMemoryGetFreeHeapSize();
    unsigned char* refused = LMemoryLargeArrayNew<unsigned char>(room);
    ASSERT_EQ(0, setrlimit(RLIMIT_AS, &saved[0]));
    EXPECT_LE(heap, room);
    EXPECT_GT(heap, room / 2);
    EXPECT_EQ(nullptr, refused);  // 64 MiB is more than half of what is left
}

}  // namespace
