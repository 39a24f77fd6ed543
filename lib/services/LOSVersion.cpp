// LGetOSVersion: Gestalt, and the version file where Gestalt gives the compatibility answer.
#include "services/LOSVersion.h"

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>

#include "LPlatformRunWaited.h"
#include "foundation/LFile.h"
#include "foundation/LPlist.h"

namespace {
// Reads the system version once and serves later calls from a cache. LGetOSVersion asks the
// Gestalt source first and, for answers that may be a compatibility value, tries the version file,
// which another program copies to a temporary file that is then parsed. The mutex guards the
// source, the paths and the cached numbers; LOSVersionSetSource replaces the first two and clears
// the last.
std::mutex gOSVersionMutex;
LOSVersionSource gOSVersionSource;
std::string gOSVersionFile;
std::string gOSVersionCopyProgram = "/bin/cp";
int gOSVersion[3] = {0, 0, 0};
// Atomic because LOSVersionCopiesStarted reads it without taking the mutex.
std::atomic<unsigned> gOSVersionCopies{0};

int OSVersionGestalt(unsigned selector)
{
    int value = 0;
    if (!gOSVersionSource.gestalt || !gOSVersionSource.gestalt(selector, value)) value = 0;
    return value;
}

// "ProductVersion" of the system's version file, copied by another process into a 0600
// temporary file that is removed in every case. False when there is none.
bool OSVersionReadFile(std::string& version)
{
    if (gOSVersionFile.empty()) return false;
    char folder[LFile::PathBufferSize];
    if (!LFile::GetTempFolder(folder)) return false;
    std::string temp = std::string(folder) + "/0XXXXXX";
    // mkstemp replaces the X's in place, so temp holds the real name afterwards. The descriptor is
    // closed because the copy program opens the file by that name.
    const int fd = mkstemp(&temp[0]);  // mode 0600
    if (fd < 0) return false;
    close(fd);
    const char* argv[] = {gOSVersionCopyProgram.c_str(), gOSVersionFile.c_str(), temp.c_str(), nullptr};
    ++gOSVersionCopies;
    int code = -1;
    bool found = false;
    if (LPlatformRunWaited(argv, -1, -1, code) && code == 0) {
        LPlist plist;
        LPlistValue value = nullptr;
        LStringLongTemplate<char> text;
        if (plist.CreateFromFile(temp.c_str()) && plist.GetValue("ProductVersion", value) &&
            LPlist::ConvertFromValue(text, value)) {
            version = text.c_str();
            found = true;
        }
    }
    unlink(temp.c_str());
    return found;
}

// Splits "a.b.c": false when the first part is empty.
bool OSVersionParse(const std::string& version, int numbers[3])
{
    std::string parts[3];
    size_t start = 0;
    // A version with fewer parts ends the loop early and the rest become 0: "14.2" gives 14, 2, 0.
    // Parts after the third are ignored.
    for (int i = 0; i < 3 && start <= version.size(); ++i) {
        size_t end = version.find('.', start);
        if (end == std::string::npos) end = version.size();
        parts[i] = version.substr(start, end - start);
        start = end + 1;
    }
    if (parts[0].empty() || parts[0].size() > 259) return false;
    for (int i = 0; i < 3; ++i)
        numbers[i] = parts[i].empty() ? 0 : atoi(parts[i].c_str());
    return true;
}
}  // namespace

void LOSVersionSetSource(const LOSVersionSource& source)
{
    std::lock_guard<std::mutex> lock(gOSVersionMutex);
    gOSVersionSource = source;
    // Kept as strings, so the caller's path buffers need not outlive this call.
    gOSVersionFile = source.versionFile ? source.versionFile : "";
    gOSVersionCopyProgram = source.copyProgram && *source.copyProgram ? source.copyProgram : "/bin/cp";
    gOSVersion[0] = gOSVersion[1] = gOSVersion[2] = 0;
}

unsigned LOSVersionCopiesStarted() { return gOSVersionCopies.load(); }

void LGetOSVersion(unsigned char& major, unsigned char& minor, unsigned char& patch)
{
    std::lock_guard<std::mutex> lock(gOSVersionMutex);
    // A major number of 0 means nothing is cached, so a failed Gestalt answer is asked for again
    // on the next call.
    if (gOSVersion[0] <= 0) {
        gOSVersion[0] = OSVersionGestalt(0x73797331u);  // 'sys1'
        gOSVersion[1] = OSVersionGestalt(0x73797332u);  // 'sys2'
        bool fromFile = false;
        // 10.15 is taken as it stands, while 10.16 and 11.0 go on to the file. If the file cannot
        // be read or parsed, the Gestalt numbers stay.
        if (gOSVersion[0] > 10 || gOSVersion[1] >= 16) {
            std::string version;
            int numbers[3];
            if (OSVersionReadFile(version) && OSVersionParse(version, numbers)) {
                for (int i = 0; i < 3; ++i)
                    gOSVersion[i] = numbers[i];
                fromFile = true;
            }
        }
        if (!fromFile) gOSVersion[2] = OSVersionGestalt(0x73797333u);  // 'sys3'
    }
    major = (unsigned char)gOSVersion[0];
    minor = (unsigned char)gOSVersion[1];
    patch = (unsigned char)gOSVersion[2];
}
