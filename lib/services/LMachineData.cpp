/*
 * Builds the text that describes the machine in bug and crash reports. Memory size and processor
 * count come from sysconf, the processor model from the cpuinfo file, and the display adapters
 * from sysfs, with their names looked up in pci.ids. The general text is built once as a plain
 * string; one overload percent-encodes it into a caller's buffer, and the crash report puts its
 * own fields in front of it. A source file that cannot be opened leaves its part empty or numeric
 * instead of failing the report.
 */
#include "services/LMachineData.h"

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>

const char* LMachineDataSources::szSysfsRoot = "/sys";
const char* LMachineDataSources::szPciIds = "/usr/share/misc/pci.ids";
const char* LMachineDataSources::szCpuInfo = "/proc/cpuinfo";

namespace {

// Gives at most 255 characters, without the line end and trailing spaces; a missing file and an
// empty one both give an empty string.
std::string ReadFirstLine(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "re");
    if (!f) return std::string();
    char line[256] = "";
    if (!fgets(line, sizeof line, f)) line[0] = 0;
    fclose(f);
    size_t n = strlen(line);
    while (n && (line[n - 1] == '\n' || line[n - 1] == '\r' || line[n - 1] == ' '))
        line[--n] = 0;
    return line;
}

// "0x10de" -> 0x10de; -1 when unreadable.
long HexId(const std::string& text)
{
    char* end = nullptr;
    long v = strtol(text.c_str(), &end, 16);
    // When no digit is read, end stays at the start of the text, so an empty string gives -1 and
    // not 0. The upper bound keeps the value within the four hex digits of a PCI id.
    return end && end != text.c_str() && v >= 0 && v <= 0xffff ? v : -1;
}

// The vendor's and device's names from pci.ids; empty when not listed.
std::string PciName(long vendor, long device)
{
    // The list is nested by tabs: a vendor line has none, its devices have one and subsystems have
    // two. In "10de  Name" the name starts at index 6; the tab before a device line moves it to 7.
    FILE* f = fopen(LMachineDataSources::szPciIds, "re");
    if (!f) return std::string();
    char line[512];
    std::string vendorName, name;
    bool inVendor = false;
    while (fgets(line, sizeof line, f)) {
        size_t n = strlen(line);
        while (n && (line[n - 1] == '\n' || line[n - 1] == '\r'))
            line[--n] = 0;
        if (line[0] == '#' || !line[0]) continue;
        if (line[0] == 'C' && line[1] == ' ') break;  // the class lists follow the devices
        if (line[0] != '\t') {
            // The next vendor line ends the wanted vendor's block, so the device is not listed and
            // name is still empty.
            if (inVendor) break;
            inVendor = strtol(line, nullptr, 16) == vendor && n > 6 && line[4] == ' ';
            if (inVendor) vendorName = line + 6;
        } else if (inVendor && line[1] != '\t' && n > 7 && strtol(line + 1, nullptr, 16) == device && line[5] == ' ') {
            name = vendorName + " " + (line + 7);
            break;
        }
    }
    fclose(f);
    return name;
}

std::string CpuModel()
{
    FILE* f = fopen(LMachineDataSources::szCpuInfo, "re");
    if (!f) return std::string();
    char line[512];
    std::string model;
    while (model.empty() && fgets(line, sizeof line, f)) {
        // The file repeats this line for each processor; the loop ends at the first one with a
        // value.
        if (strncmp(line, "model name", 10) != 0) continue;
        const char* colon = strchr(line, ':');
        if (!colon) continue;
        colon++;
        while (*colon == ' ' || *colon == '\t')
            colon++;
        model = colon;
        while (!model.empty() && (model.back() == '\n' || model.back() == ' '))
            model.pop_back();
    }
    fclose(f);
    return model;
}

}  // namespace

void LMachineGetGPUDescriptions(std::vector<std::string>& out)
{
    out.clear();
    std::string folder = std::string(LMachineDataSources::szSysfsRoot) + "/bus/pci/devices";
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> devices;
    while (dirent* e = readdir(dir))
        if (e->d_name[0] != '.') devices.push_back(e->d_name);
    closedir(dir);
    // readdir gives no fixed order; sorting keeps the GPU numbers in the report the same from run
    // to run.
    std::sort(devices.begin(), devices.end());
    for (const std::string& d : devices) {
        std::string base = folder + "/" + d + "/";
        std::string cls = ReadFirstLine(base + "class");
        // The first byte of the class is the base class, so "0x030000" and "0x030200" both pass as
        // display devices.
        if (cls.compare(0, 4, "0x03") != 0) continue;
        long vendor = HexId(ReadFirstLine(base + "vendor")), device = HexId(ReadFirstLine(base + "device"));
        std::string name = vendor >= 0 && device >= 0 ? PciName(vendor, device) : std::string();
        // An id that could not be read is shown as 0000, so the adapter still takes its place in
        // the list.
        if (name.empty()) {
            char id[32];
            snprintf(id, sizeof id, "PCI %04lx:%04lx", vendor < 0 ? 0 : vendor, device < 0 ? 0 : device);
            name = id;
        }
        out.push_back(name);
    }
}

void LDebugGetMachineDataForBugReport(std::string& out)
{
    char part[128];
    unsigned long long bytes = (unsigned long long)sysconf(_SC_PHYS_PAGES) * (unsigned long long)sysconf(_SC_PAGESIZE);
    // The shift by 20 turns bytes into megabytes: 17179869184 bytes give 16384.
    snprintf(part, sizeof part, "&memphys=%lu", (unsigned long)(bytes >> 20));
    out = part;
    snprintf(part, sizeof part, " (%d CPUs)", (int)sysconf(_SC_NPROCESSORS_CONF));
    out += "&cpu=" + CpuModel() + part;
    out += "&disp=";
    std::vector<std::string> gpus;
    LMachineGetGPUDescriptions(gpus);
    for (size_t i = 0; i < gpus.size(); i++) {
        snprintf(part, sizeof part, "GPU%zu:", i);
        out += part + gpus[i];
    }
}

std::string LDebugPercentEncode(const std::string& text, size_t limit)
{
    std::string out;
    for (unsigned char c : text) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || strchr("!-._~", c);
        // strchr also finds the terminator of its set, so a zero byte sets keep; the test of c
        // sends it on to become %00.
        if (keep && c) {
            if (out.size() + 1 > limit) break;
            out += (char)c;
        } else {
            // An escape goes in whole or not at all: "a b" with limit 3 gives "a", since 1 + 3 is
            // over the limit.
            if (out.size() + 3 > limit) break;
            char esc[4];
            snprintf(esc, sizeof esc, "%%%02X", c);
            out += esc;
        }
    }
    return out;
}

void LDebugGetMachineDataForBugReport(char* out)
{
    std::string data;
    LDebugGetMachineDataForBugReport(data);
    // The buffer's size is not passed in: out must hold 8193 bytes, the limit plus the terminator.
    std::string encoded = LDebugPercentEncode(data, 8192);
    memcpy(out, encoded.c_str(), encoded.size() + 1);
}

void LDebugGetMachineDataForCrashReport(std::string& out, const char* dumpName, int freeHeapMB, int largestRegionMB)
{
    out.clear();
    if (dumpName && dumpName[0]) out = std::string("dump=") + dumpName + "&";
    char part[96];
    snprintf(part, sizeof part, "memfrhp=%d&memfrlg=%d", freeHeapMB, largestRegionMB);
    out += part;
    std::string general;
    LDebugGetMachineDataForBugReport(general);
    // The general data begins with '&', so no separator is added here.
    out += general;
}
