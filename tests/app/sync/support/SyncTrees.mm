#include "SyncTrees.h"

#include "support/TestFileTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

void PrintTo(const Item& item, std::ostream* os) { *os << "{\"" << item.content << "\", " << item.time << "}"; }

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Regular files and folders below root; links are left out. Folder times are not compared.
static void Collect(const std::string& root, const std::string& rel, Tree& out)
{
    DIR* dir = opendir((root + "/" + rel).c_str());
    if (!dir) return;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == ".." || name == ".keep") continue;
        std::string r = rel.empty() ? name : rel + "/" + name;
        struct stat st;
        if (lstat((root + "/" + r).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            out[r] = {"/", 0};
            Collect(root, r, out);
        } else if (S_ISREG(st.st_mode))
            out[r] = {Read(root + "/" + r), (long long)st.st_mtime};
    }
    closedir(dir);
}

Tree TreeOf(const std::string& root)
{
    Tree t;
    Collect(root, "", t);
    return t;
}

void RemoveAll(const std::string& path) { TestRemoveTree(path); }

// Files made for the server are the server's user's, so that it may replace them.
void Own(const std::string& path)
{
    if (struct passwd* pw = getpwnam("ravelinftp")) {
        if (lchown(path.c_str(), pw->pw_uid, pw->pw_gid) != 0) chmod(path.c_str(), 0777);
    }
}

void Put(const std::string& path, const std::string& data, long long time, bool own)
{
    std::ofstream(path, std::ios::binary) << data;
    struct timespec times[2] = {{(time_t)time, 0}, {(time_t)time, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
    if (own) Own(path);
}

void Folder(const std::string& path, bool own)
{
    mkdir(path.c_str(), 0755);
    if (own) Own(path);
}

const long long T = 1500000000;

// Both sides seeded with every case: newer left and right, one side only, equal times with other
// sizes, a folder on one side, a folder on both holding a newer file each way.
void Seed(const std::string& local, const std::string& remote)
{
    Put(local + "/left.txt", "left new", T + 100);
    Put(remote + "/left.txt", "left old!", T, true);
    Put(local + "/right.txt", "right old!", T);
    Put(remote + "/right.txt", "right new", T + 100, true);
    Put(local + "/lonly.txt", "only left", T + 5);
    Put(remote + "/ronly.txt", "only right", T + 6, true);
    Put(local + "/equal.txt", "short", T + 7);
    Put(remote + "/equal.txt", "a longer one", T + 7, true);
    Folder(local + "/lfolder");
    Put(local + "/lfolder/a.txt", "in left folder", T + 8);
    Folder(remote + "/rfolder", true);
    Put(remote + "/rfolder/b.txt", "in right folder", T + 9, true);
    Folder(local + "/both");
    Folder(remote + "/both", true);
    Put(local + "/both/newleft.txt", "both: left is new", T + 200);
    Put(remote + "/both/newleft.txt", "both: left is old", T + 10, true);
    Put(local + "/both/newright.txt", "both: right is old", T + 11);
    Put(remote + "/both/newright.txt", "both: right is new", T + 300, true);
}

// Both sides after the seeded synchronisation: the newer copy everywhere, each with one time on
// both sides; the equal pair as it was on each side.
void ExpectSynchronised(const std::string& local, const std::string& remote)
{
    Tree left = TreeOf(local), right = TreeOf(remote);
    EXPECT_EQ((Item{"short", T + 7}), left["equal.txt"]);
    EXPECT_EQ((Item{"a longer one", T + 7}), right["equal.txt"]);
    left.erase("equal.txt");
    right.erase("equal.txt");
    EXPECT_EQ(left, right);
    std::map<std::string, std::string> contents;
    for (auto& entry : left)
        contents[entry.first] = entry.second.content;
    EXPECT_EQ((std::map<std::string, std::string>{{"both", "/"},
                                                  {"both/newleft.txt", "both: left is new"},
                                                  {"both/newright.txt", "both: right is new"},
                                                  {"left.txt", "left new"},
                                                  {"lfolder", "/"},
                                                  {"lfolder/a.txt", "in left folder"},
                                                  {"lonly.txt", "only left"},
                                                  {"rfolder", "/"},
                                                  {"rfolder/b.txt", "in right folder"},
                                                  {"right.txt", "right new"},
                                                  {"ronly.txt", "only right"}}),
              contents);
    // Downloaded files carry the server's times.
    EXPECT_EQ(T + 100, left["right.txt"].time);
    EXPECT_EQ(T + 6, left["ronly.txt"].time);
    EXPECT_EQ(T + 300, left["both/newright.txt"].time);
}
