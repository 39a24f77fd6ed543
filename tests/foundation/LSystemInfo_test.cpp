// The memory figures, the emulated OS version and the Internet settings stand-in.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <sys/resource.h>

#include "LPlatformOSVersion.h"
#include "foundation/LInternetConfig.h"
#include "foundation/LSystemMemory.h"

namespace {

// A /proc/meminfo line in bytes, read here independently.
double MemInfo(const char* field)
{
    // A missing file and a missing field both give -1, which the caller's check for a value above
    // 0 catches.
    FILE* f = fopen("/proc/meminfo", "r");
    if (!f)
        return -1;
    // The scan width of 63 leaves one byte for the terminator.
    char name[64];
    unsigned long long kb = 0;
    double result = -1;
    while (fscanf(f, "%63[^:]: %llu kB\n", name, &kb) == 2)
        if (strcmp(name, field) == 0)
            result = (double)kb * 1024;
    fclose(f);
    return result;
}

// Memory use changes between the two readings, so a tenth either way is accepted.
bool Near(double expected, double actual) { return actual >= expected * 0.9 && actual <= expected * 1.1; }

}  // namespace

TEST(LSystemMemoryTest, FiguresFollowTheMachine)
{
    const double available = MemInfo("MemAvailable");
    const double free = MemInfo("MemFree");
    ASSERT_GT(available, 0);
    EXPECT_TRUE(Near(available, (double)LMemoryGetAvailableVirtualMemorySize()));
    EXPECT_TRUE(Near(free, (double)LMemoryGetLargestFreeRegionSize()));
    // The free region should not exceed the available memory. The extra tenth allows for the two
    // calls being made at different moments.
    EXPECT_LE(LMemoryGetLargestFreeRegionSize(), LMemoryGetAvailableVirtualMemorySize() + (size_t)(available * 0.1));

    struct rlimit data, as;
    ASSERT_EQ(0, getrlimit(RLIMIT_DATA, &data));
    ASSERT_EQ(0, getrlimit(RLIMIT_AS, &as));
    // With a limit in force the free heap may be smaller than the machine's available memory, so
    // the two are compared only when neither limit is set.
    if (data.rlim_cur == RLIM_INFINITY && as.rlim_cur == RLIM_INFINITY)  // no limit: the available memory
        EXPECT_TRUE(Near((double)LMemoryGetAvailableVirtualMemorySize(), (double)LMemoryGetFreeHeapSize()));
}

TEST(LPlatformOSVersionTest, EmulatesAVersionThatPassesTheStartCheck)
{
    // Starting major at 0 makes the check fail if the call does not fill it in.
    unsigned char major = 0, minor = 99, patch = 99;
    LGetOSVersion(major, minor, patch);
    EXPECT_GE(major, 11);
}

TEST(LInternetConfigTest, NoSessionOnThisPlatform)
{
    LInternetConfig config;
    EXPECT_FALSE(config.Open());
    EXPECT_FALSE(config.IsOpen());
}
