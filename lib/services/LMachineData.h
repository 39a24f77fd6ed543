// The machine description sent with bug reports: memory, processor, display adapters.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

// Where the facts are read; tests point them at fixtures.
struct LMachineDataSources {
    static const char* szSysfsRoot;  // "/sys"
    static const char* szPciIds;     // "/usr/share/misc/pci.ids"
    static const char* szCpuInfo;    // "/proc/cpuinfo"
};

// The display adapters: PCI devices of class 0x03 under <sysfs>/bus/pci/devices, in address
// order, each named "<vendor> <device>" from pci.ids ("PCI vvvv:dddd" when it has no entry).
void LMachineGetGPUDescriptions(std::vector<std::string>& out);

// "&memphys=<MB>&cpu=<model name> (<n> CPUs)&disp=GPU0:<name>GPU1:<name>..." (not encoded).
void LDebugGetMachineDataForBugReport(std::string& out);
// The same percent-encoded into out (8,193 bytes), cut at 8,192 characters between escapes.
void LDebugGetMachineDataForBugReport(char* out);
// "dump=<name>&" when there is a dump, then "memfrhp=<MB>&memfrlg=<MB>" and the general data.
void LDebugGetMachineDataForCrashReport(std::string& out, const char* dumpName, int freeHeapMB, int largestRegionMB);

// Percent-encoding: letters, digits and "!-._~" stay; every other byte is %XX (upper case).
// At most limit characters, never cutting an escape.
std::string LDebugPercentEncode(const std::string& text, size_t limit);
