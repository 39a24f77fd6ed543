/*
 * Reads, writes and removes files by direct system calls, so no shell sees the paths. Whole-file
 * reading and writing each have one loop that goes on after short transfers and interrupted calls;
 * the folder reader and the tree map build on the reading one. Paths are examined with lstat, so a
 * link counts as a link. Removal makes two walks per pass, the first to reopen folders and the
 * second to delete from the bottom up.
 */
#include "TestFileTree.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

std::string TestReadFile(const std::string& path)
{
    std::string out;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return out;
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // End of file and a read error both end the loop, so bytes read before an error are still
        // returned.
        if (n <= 0) break;
        out.append(buf, (size_t)n);
    }
    close(fd);
    return out;
}

std::string TestReadFolderFiles(const std::string& folder, const std::string& suffix)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name[0] == '.') continue;
            // The size test comes first because the subtraction would wrap around for a name
            // shorter than the suffix. With ".log", "a.log" is compared from position 1.
            if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            names.push_back(name);
        }
        closedir(dir);
    }
    // readdir promises no order.
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names)
        text += TestReadFile(folder + "/" + name);
    return text;
}

bool TestWriteAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += (size_t)n;
    }
    return done == data.size();
}

bool TestWriteFile(const std::string& path, const std::string& data)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool written = TestWriteAll(fd, data);
    // The descriptor is closed even after a failed write, and a failing close counts too, as some
    // file systems report a write error only then.
    return close(fd) == 0 && written;
}

namespace {

void Collect(const std::string& root, const std::string& rel, TestTree& out)
{
    DIR* dir = opendir((root + "/" + rel).c_str());
    if (!dir) return;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string r = rel.empty() ? name : rel + "/" + name;
        struct stat st;
        // A link is neither a folder nor a regular file here, so it is left out, and a link to a
        // parent folder cannot cause endless recursion.
        if (lstat((root + "/" + r).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            // Entered before the descent, so an empty or unreadable folder still appears.
            out[r] = "/";
            Collect(root, r, out);
        } else if (S_ISREG(st.st_mode))
            out[r] = TestReadFile(root + "/" + r);
    }
    closedir(dir);
}

int MakeOpenable(const char* path, const struct stat*, int type, struct FTW*)
{
    if (type == FTW_D || type == FTW_DNR) chmod(path, 0700);
    return 0;
}

int RemoveOne(const char* path, const struct stat*, int type, struct FTW*)
{
    if (type == FTW_DP || type == FTW_D || type == FTW_DNR)
        rmdir(path);
    else
        unlink(path);
    return 0;
}

}  // namespace

TestTree TestContentTree(const std::string& root)
{
    TestTree tree;
    Collect(root, "", tree);
    return tree;
}

std::string TestMakeTempFolder(const std::string& prefix)
{
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    return mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

bool TestRemoveTree(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (S_ISDIR(st.st_mode)) {
        // A folder whose permissions a test took away is opened again first; a folder inside an
        // unreadable one is reached only on a later pass.
        for (int pass = 0; pass < 8; pass++) {
            nftw(path.c_str(), MakeOpenable, 16, FTW_PHYS | FTW_MOUNT);
            // FTW_DEPTH gives the contents before their folder, since rmdir refuses a folder that
            // is not empty.
            nftw(path.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
            if (lstat(path.c_str(), &st) != 0) break;
        }
    } else
        unlink(path.c_str());
    return lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

bool TestPathExists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}
