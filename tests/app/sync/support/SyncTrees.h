// Test trees for synchronisation: seeded local and remote folders with set times, read back
// with their contents and times.
#pragma once

#include <map>
#include <ostream>
#include <string>

struct Item {
    std::string content;  // "/" for a folder
    long long time;
    bool operator==(const Item& o) const { return content == o.content && time == o.time; }
};
typedef std::map<std::string, Item> Tree;  // relative path -> content and modification time
void PrintTo(const Item& item, std::ostream* os);

std::string Read(const std::string& path);
// Regular files and folders below root; links and ".keep" are left out. Folder times are 0.
Tree TreeOf(const std::string& root);
void RemoveAll(const std::string& path);
// Files made for the server are the server's user's, so that it may replace them.
void Own(const std::string& path);
void Put(const std::string& path, const std::string& data, long long time, bool own = false);
void Folder(const std::string& path, bool own = false);

extern const long long T;  // 2017-07-14 02:40 UTC
// Both sides seeded with every case: newer left and right, one side only, equal times with other
// sizes, a folder on one side, a folder on both holding a newer file each way.
void Seed(const std::string& local, const std::string& remote);
// Both sides after the seeded synchronisation (gtest expectations).
void ExpectSynchronised(const std::string& local, const std::string& remote);
