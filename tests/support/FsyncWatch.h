// Which files a test's code synced. While an FsyncWatch exists, every fsync of the test program
// notes the file's device and inode, and whether that file was already at the watched path, before
// it goes on to the C library's fsync.
#pragma once

#include <string>

class FsyncWatch {
public:
    explicit FsyncWatch(const std::string& path);  // the path whose final file matters
    ~FsyncWatch();
    FsyncWatch(const FsyncWatch&) = delete;
    FsyncWatch& operator=(const FsyncWatch&) = delete;

    // The file now at the path was synced while it was not yet there (before a rename put it there).
    bool SyncedBeforeItWasInPlace() const;
    // The file now at the path was synced at all.
    bool Synced() const;
};
