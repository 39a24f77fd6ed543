// The archive is checked from unzip's listing (zipinfo mode) before anything is unpacked.
#include "services/LZipFile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "LPlatformRunWaited.h"
#include "services/LRunCommandLineProcess.h"

namespace {
// Unpacks zip archives by running unzip as a child process, after two listing runs have been read
// and judged. The first listing gives the entry names, the second their types, and unpacking
// starts only when no line of either is refused. A listing that cannot be started or that ends
// with an error refuses the archive too.
const char kUnzip[] = "/usr/bin/unzip";

bool ZipListing(const char* mode, const char* archive, std::string& out)
{
    const char* argv[] = {kUnzip, mode, archive, nullptr};
    int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    int pipeFds[2];
    if (input < 0) return false;
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        close(input);
        return false;
    }
    LPlatformWaitedChild child;
    const bool started = LPlatformSpawnWaited(child, argv, input, pipeFds[1]);
    close(input);
    // The parent's write end must go before the loop; while it stayed open, read would never
    // report the end of the child's output.
    close(pipeFds[1]);
    if (started) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            out.append(buffer, (size_t)n);
        }
    }
    close(pipeFds[0]);
    int code = -1;
    // The child is collected only after its output was drained, since it could otherwise block on
    // a full pipe while being waited for.
    return started && LPlatformCollectWaited(child, code) && code == 0;
}

bool ZipNameIsSafe(const std::string& name)
{
    if (name.empty()) return true;
    if (name[0] == '/' || name[0] == '\\') return false;
    // Whole components are compared, so "a/../b" is refused while "a..b" passes.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// Names from "-Z1" (one a line) and entry types from "-Zs" (lines that begin with a mode).
bool ZipArchiveIsSafe(const char* archive)
{
    std::string names, modes;
    if (!ZipListing("-Z1", archive, names) || !ZipListing("-Zs", archive, modes)) return false;
    size_t start = 0;
    while (start < names.size()) {
        size_t end = names.find('\n', start);
        if (end == std::string::npos) end = names.size();
        if (!ZipNameIsSafe(names.substr(start, end - start))) return false;
        start = end + 1;
    }
    start = 0;
    while (start < modes.size()) {
        size_t end = modes.find('\n', start);
        if (end == std::string::npos) end = modes.size();
        const std::string line = modes.substr(start, end - start);
        start = end + 1;
        // An entry line opens with ten mode characters and a space, as in "lrwxrwxrwx "; the
        // length and column tests keep heading and total lines from matching.
        if (line.size() > 11 && line[10] == ' ' && strchr("-dlrwxsStT", line[1]) && line[0] == 'l') return false;
    }
    return true;
}
}  // namespace

LZipFile::LZipFile(const char* path, bool flag) : bFlag(flag)
{
    Clear();
    if (!path) return;
    snprintf(szPath, sizeof szPath, "%s", path);
    const char* last = nullptr;
    for (const char* p = szPath; *p; ++p)
        if (*p == '/' || *p == '\\') last = p;
    // For "/a.zip" the separator is at index 0 and cutting there would leave nothing; "/tmp/a.zip"
    // gives "/tmp".
    if (last == szPath) {
        strcpy(szFolder, "/");
    } else if (last) {
        snprintf(szFolder, sizeof szFolder, "%.*s", (int)(last - szPath), szPath);
    }
}

void LZipFile::Clear()
{
    szPath[0] = 0;
    szFolder[0] = 0;
}

bool LZipFile::ExtractAllFiles(const char* folder)
{
    if (!szPath[0] || !folder || !*folder) return false;
    if (!ZipArchiveIsSafe(szPath)) return false;
    // With -o unzip replaces existing files instead of asking.
    const char* argv[] = {kUnzip, "-o", szPath, "-d", folder, nullptr};
    return RunCommandLineProcessWithInput(argv, nullptr, true);
}

bool LZipFileExtractAllFiles(const char* archive, const char* folder)
{
    LZipFile zip(archive, false);
    return zip.ExtractAllFiles(folder);
}
