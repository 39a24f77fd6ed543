// A download held open by another process: a forked child opens an LDownloadFileWriter for a
// path, writes a few bytes and waits. Kill() ends it with SIGKILL, so its temporary file stays
// behind with no lock on it; otherwise the destructor lets it discard its file and end.
#pragma once

#include <sys/types.h>

#include <string>

class DownloadInChild {
public:
    DownloadInChild() = default;
    ~DownloadInChild();
    DownloadInChild(const DownloadInChild&) = delete;
    DownloadInChild& operator=(const DownloadInChild&) = delete;

    // Returns once the child's temporary file is created, locked and written; false when it failed.
    bool Start(const std::string& path);
    void Kill();
    const std::string& TempName() const { return temp_; }  // in the path's folder

private:
    pid_t pid_ = -1;
    int go_ = -1;  // closing it lets the child end
    std::string temp_;
};
