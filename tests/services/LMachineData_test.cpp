// Machine data from a fixture sysfs tree, pci.ids and cpuinfo; the percent-encoding.
#include <gtest/gtest.h>

#include <unistd.h>

#include "services/LMachineData.h"
#include "services/support/LaunchctlTestFolders.h"

namespace {

class LMachineDataTest : public LaunchctlTestFolders {
protected:
    // The data sources keep bare pointers into these strings, so they are members that live until
    // TearDown has put the defaults back.
    std::string sys, ids, cpu;
    void SetUp() override
    {
        LaunchctlTestFolders::SetUp();
        sys = root + "/sys";
        struct Device {
            const char *address, *cls, *vendor, *device;
        } devices[] = {
            {"0000:01:00.0", "0x030200", "0x10de", "0x1eb8"},  // 3D controller
            {"0000:00:1f.3", "0x040300", "0x8086", "0xa348"},  // audio: not a display
            {"0000:00:02.0", "0x030000", "0x8086", "0x3e92"},  // VGA
            {"0000:02:00.0", "0x038000", "0x1234", "0x1111"},  // not in pci.ids
        };
        // The devices are listed out of address order. The expected text has 00:02.0 as GPU0,
        // 01:00.0 as GPU1 and 02:00.0 as GPU2, so the order must come from the addresses.
        for (const Device& d : devices) {
            std::string folder = sys + "/bus/pci/devices/" + d.address;
            MakeFolders(folder);
            WriteFile(folder + "/class", std::string(d.cls) + "\n");
            WriteFile(folder + "/vendor", std::string(d.vendor) + "\n");
            WriteFile(folder + "/device", std::string(d.device) + "\n");
        }
        ids = root + "/pci.ids";
        // The list holds traps for the parser: a subsystem line with two tabs, and a class section
        // whose indented 3e92 looks like a device. Vendor 1234 is known but device 1111 is not,
        // which gives "PCI 1234:1111".
        WriteFile(ids,
                  "# comment\n"
                  "10de  NVIDIA Corporation\n"
                  "\t1eb8  TU104GL [Tesla T4]\n"
                  "\t\t10de 12a2  subsystem\n"
                  "1234  Bochs\n"
                  "8086  Intel Corporation\n"
                  "\t3e92  CoffeeLake-S GT2 [UHD Graphics 630]\n"
                  "C 03  Display controller\n"
                  "\t3e92  not a device\n");
        cpu = root + "/cpuinfo";
        WriteFile(cpu, "processor\t: 0\nvendor_id\t: Test\nmodel name\t: Test CPU @ 3.00GHz\nflags\t\t: fpu\n");
        LMachineDataSources::szSysfsRoot = sys.c_str();
        LMachineDataSources::szPciIds = ids.c_str();
        LMachineDataSources::szCpuInfo = cpu.c_str();
    }
    void TearDown() override
    {
        // The sources are static, so later tests would otherwise read through dangling pointers.
        LMachineDataSources::szSysfsRoot = "/sys";
        LMachineDataSources::szPciIds = "/usr/share/misc/pci.ids";
        LMachineDataSources::szCpuInfo = "/proc/cpuinfo";
        LaunchctlTestFolders::TearDown();
    }
    // The memory is pages times page size, shifted down to MiB: 2097152 pages of 4096 bytes give
    // 8192. The product is taken in 64 bits so that it cannot overflow a 32-bit long.
    static std::string General()
    {
        char part[128];
        snprintf(part, sizeof part, "&memphys=%lu&cpu=Test CPU @ 3.00GHz (%d CPUs)",
                 (unsigned long)(((unsigned long long)sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGESIZE)) >> 20),
                 (int)sysconf(_SC_NPROCESSORS_CONF));
        return std::string(part) +
               "&disp=GPU0:Intel Corporation CoffeeLake-S GT2 [UHD Graphics 630]GPU1:NVIDIA Corporation TU104GL [Tesla "
               "T4]GPU2:PCI 1234:1111";
    }
};

TEST_F(LMachineDataTest, DisplayAdaptersAndMachineData)
{
    std::vector<std::string> gpus;
    LMachineGetGPUDescriptions(gpus);
    ASSERT_EQ(3u, gpus.size());
    std::string data;
    LDebugGetMachineDataForBugReport(data);
    EXPECT_EQ(General(), data);
    LDebugGetMachineDataForCrashReport(data, "Mac_RavelinFTP_2026-12-19-05-00-00-0042.crash", 100, 50);
    EXPECT_EQ("dump=Mac_RavelinFTP_2026-12-19-05-00-00-0042.crash&memfrhp=100&memfrlg=50" + General(), data);
    // Without a file name the dump key is left out, and the text starts at memfrhp with no leading
    // "&".
    LDebugGetMachineDataForCrashReport(data, nullptr, 1, 2);
    EXPECT_EQ("memfrhp=1&memfrlg=2" + General(), data);

    // Room for 8192 encoded characters and the terminator, to match the limit used below.
    char encoded[8193];
    LDebugGetMachineDataForBugReport(encoded);
    EXPECT_EQ(LDebugPercentEncode(General(), 8192), encoded);
    // The separators are encoded too: "&memphys=" becomes 3 + 7 + 3 = 13 characters.
    EXPECT_EQ(0, strncmp(encoded, "%26memphys%3D", 13)) << encoded;

    // No sysfs: no adapters, and the key stays.
    LMachineDataSources::szSysfsRoot = "/nonexistent";
    // The vector still holds three names from the call above, so an empty result shows that it is
    // cleared first.
    LMachineGetGPUDescriptions(gpus);
    EXPECT_TRUE(gpus.empty());
}

TEST(LDebugPercentEncode, Table)
{
    // The input is a std::string with an explicit length, so that a zero byte can be part of it.
    // "ab&" needs 2 + 3 = 5 characters: at limit 4 the whole escape is dropped, at 5 it fits. The
    // "é" is two bytes in UTF-8 and gives two escapes.
    struct Case {
        std::string in;
        size_t limit;
        const char* out;
    } cases[] = {
        {"aZ09!-._~", 100, "aZ09!-._~"},
        {"a b&c=d/é", 100, "a%20b%26c%3Dd%2F%C3%A9"},
        {"ab&", 4, "ab"},  // an escape is never cut
        {"ab&", 5, "ab%26"},
        {std::string("a\0b", 3), 100, "a%00b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.out, LDebugPercentEncode(c.in, c.limit)) << c.in;
}

}  // namespace
