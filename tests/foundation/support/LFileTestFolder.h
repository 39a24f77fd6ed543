// Test fixture: a fresh temporary folder (mkdtemp) per test, removed afterwards without following
// links, with small helpers to build file trees in it.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <ftw.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

// Gives a test its own folder under /tmp and helpers that take paths relative to it. SetUp fills
// root, on which the relative helpers build through Path; TearDown walks the folder twice, first
// to open folders and then to delete. The questions about an entry use lstat, so they describe a
// link itself and not its target, whereas reading and writing content follow links.
class LFileTestFolder : public ::testing::Test {
protected:
    std::string root;

    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/ravelin-file-test-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        root = pattern;
    }

    void TearDown() override
    {
        if (root.empty())
            return;
        // Make everything removable again (tests take permissions away), then remove.
        nftw(root.c_str(), MakeWritable, 16, FTW_PHYS);
        // FTW_DEPTH visits the contents before their folder, which is needed because remove takes
        // only an empty folder.
        nftw(root.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
    }

    std::string Path(const std::string& relative) const { return root + "/" + relative; }

    void Write(const std::string& relative, const std::string& content, mode_t mode = 0644) const
    {
        std::string p = Path(relative);
        // The mode counts only when the file is created, and the umask reduces it. An existing
        // file is emptied but keeps its mode.
        int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
        ASSERT_GE(fd, 0) << p;
        ASSERT_EQ((ssize_t)content.size(), write(fd, content.data(), content.size()));
        close(fd);
    }

    static std::string ReadPath(const std::string& p)
    {
        std::string out;
        int fd = open(p.c_str(), O_RDONLY | O_CLOEXEC);
        // The marker text keeps a file that cannot be opened apart from an empty one.
        if (fd < 0)
            return "<missing>";
        char buf[65536];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0)
            out.append(buf, (size_t)n);
        close(fd);
        return out;
    }
    std::string Read(const std::string& relative) const { return ReadPath(Path(relative)); }

    void MakeFolder(const std::string& relative) const { ASSERT_EQ(0, mkdir(Path(relative).c_str(), 0755)); }
    void Link(const std::string& target, const std::string& relative) const
    {
        ASSERT_EQ(0, symlink(target.c_str(), Path(relative).c_str()));
    }

    bool Exists(const std::string& relative) const
    {
        struct stat st;
        return lstat(Path(relative).c_str(), &st) == 0;
    }
    bool IsLink(const std::string& relative) const
    {
        struct stat st;
        return lstat(Path(relative).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    }
    bool IsFolder(const std::string& relative) const
    {
        struct stat st;
        return lstat(Path(relative).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    mode_t Mode(const std::string& relative) const
    {
        struct stat st;
        // The mask keeps a real mode at or below 07777, so it cannot equal the -1 returned for a
        // missing entry.
        return lstat(Path(relative).c_str(), &st) == 0 ? (st.st_mode & 07777) : (mode_t)-1;
    }
    std::string LinkTarget(const std::string& relative) const
    {
        char buf[4096];
        ssize_t n = readlink(Path(relative).c_str(), buf, sizeof buf - 1);
        // readlink adds no terminating null, so the length comes from n. A missing entry, or one
        // that is not a link, gives "".
        return n < 0 ? "" : std::string(buf, (size_t)n);
    }

private:
    static int MakeWritable(const char* p, const struct stat* st, int type, struct FTW*)
    {
        // Deleting an entry needs write and search permission on its folder, not on the entry, so
        // files are left alone. FTW_DNR marks a folder that could not be read.
        if (type == FTW_D || type == FTW_DNR)
            chmod(p, 0700);
        return 0;
    }
    static int RemoveOne(const char* p, const struct stat*, int, struct FTW*)
    {
        remove(p);
        // Any other value would stop the walk and leave the remaining entries in place.
        return 0;
    }
};
