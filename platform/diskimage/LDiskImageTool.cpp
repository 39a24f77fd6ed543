// The disk-image tool of this platform. An image is a tar archive of the volume.
//   attach -mountrandom D -nobrowse -noautoopen IMG   unpacks IMG into a new 0700 folder under D
//                                                     and prints its path
//   detach VOL                                        deletes the unpacked volume
// Archives with absolute names, '..' components or link entries are refused; owners and modes of
// the archive are not applied. Any failure exits 1 and leaves no folder behind.
#include <errno.h>
#include <fcntl.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "LPlatformRunWaited.h"

static const char kTar[] = "/bin/tar";

// Runs tar with args; out = its standard output. True when it exited 0.
static bool RunTar(const std::vector<const char*>& args, std::string* out)
{
    std::vector<const char*> argv;
    argv.push_back(kTar);
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back(nullptr);
    int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    int output[2];
    if (input < 0 || pipe2(output, O_CLOEXEC) != 0) return false;
    LPlatformWaitedChild child;
    const bool started = LPlatformSpawnWaited(child, argv.data(), input, output[1]);
    close(input);
    close(output[1]);
    if (!started) {
        close(output[0]);
        return false;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(output[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (out) out->append(buffer, (size_t)n);
    }
    close(output[0]);
    int code = -1;
    return LPlatformCollectWaited(child, code) && code == 0;
}

static std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

static bool IsSafeName(const std::string& name)
{
    if (name.empty() || name[0] == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// Every entry a plain name inside the volume, and no links (a link could carry a later entry
// out of the volume).
static bool CheckArchive(const char* image)
{
    std::string names, long_listing;
    if (!RunTar({"-t", "-f", image}, &names)) return false;
    if (!RunTar({"-t", "-v", "-f", image}, &long_listing)) return false;
    const std::vector<std::string> nameLines = Lines(names);
    for (const std::string& name : nameLines)
        if (!IsSafeName(name)) {
            fprintf(stderr, "refused: unsafe entry name \"%s\"\n", name.c_str());
            return false;
        }
    for (const std::string& line : Lines(long_listing))
        if (!line.empty() && line[0] != '-' && line[0] != 'd') {
            fprintf(stderr, "refused: entry that is not a file or folder: %s\n", line.c_str());
            return false;
        }
    return true;
}

static int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path) == 0 ? 0 : -1; }

static bool RemoveTree(const char* path) { return nftw(path, &RemoveEntry, 16, FTW_DEPTH | FTW_PHYS) == 0; }

static int Attach(const char* folder, const char* image)
{
    struct stat st;
    if (stat(folder, &st) != 0 || !S_ISDIR(st.st_mode)) {
        fprintf(stderr, "attach: no folder %s\n", folder);
        return 1;
    }
    if (stat(image, &st) != 0 || !S_ISREG(st.st_mode)) {
        fprintf(stderr, "attach: no image %s\n", image);
        return 1;
    }
    if (!CheckArchive(image)) return 1;
    std::string volume = std::string(folder) + "/volumeXXXXXX";
    if (!mkdtemp(&volume[0]) || chmod(volume.c_str(), 0700) != 0) {
        fprintf(stderr, "attach: cannot create the volume folder: %s\n", strerror(errno));
        return 1;
    }
    if (!RunTar({"-x", "-f", image, "-C", volume.c_str(), "--no-same-owner", "--no-same-permissions"}, nullptr)) {
        RemoveTree(volume.c_str());
        fprintf(stderr, "attach: cannot unpack %s\n", image);
        return 1;
    }
    printf("%s\n", volume.c_str());
    return 0;
}

static int Detach(const char* volume)
{
    struct stat st;
    if (lstat(volume, &st) != 0 || !S_ISDIR(st.st_mode)) {
        fprintf(stderr, "detach: no volume %s\n", volume);
        return 1;
    }
    if (!RemoveTree(volume)) {
        fprintf(stderr, "detach: cannot remove %s: %s\n", volume, strerror(errno));
        return 1;
    }
    return 0;
}

int main(int argc, char** argv)
{
    if (argc == 7 && strcmp(argv[1], "attach") == 0 && strcmp(argv[2], "-mountrandom") == 0 &&
        strcmp(argv[4], "-nobrowse") == 0 && strcmp(argv[5], "-noautoopen") == 0)
        return Attach(argv[3], argv[6]);
    if (argc == 3 && strcmp(argv[1], "detach") == 0) return Detach(argv[2]);
    fprintf(stderr,
            "usage: %s attach -mountrandom FOLDER -nobrowse -noautoopen IMAGE\n"
            "       %s detach VOLUME\n",
            argv[0], argv[0]);
    return 1;
}
