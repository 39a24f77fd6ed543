/*
 * Keeps the command usage counts in memory and stores them in a file in the temporary folder. The
 * file holds a 32-bit record count followed by the records as they lie in memory, so load and save
 * must agree on the layout of LCmdCountRecord. Load takes a shared lock and save an exclusive one,
 * both with a time limit.
 */
#include "services/LOptionsCount.h"

#include "foundation/LFile.h"
#include "foundation/LFileLock.h"
#include "foundation/LLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Built on the first call. LOptionsCountLoad may resize the table, so pointers to its records must
// not be kept across a load.
std::vector<LCmdCountRecord>& LCmdCounts()
{
    static std::vector<LCmdCountRecord> counts(kLCmdCountsInitial, LCmdCountRecord{0, 0});
    return counts;
}

bool LOptionsCountGetFilePath(char* out)
{
    char folder[260];
    if (!LFile::GetTempFolder(folder)) {
        out[0] = 0;
        return false;
    }
    const int n = snprintf(out, 260, "%s/RavelinFTPCounts.txt", folder);
    if (n < 0 || n >= 260) {
        out[0] = 0;
        return false;
    }
    return true;
}

namespace {
// Reads up to size bytes; the count read.
size_t ReadCountsFully(int fd, void* buffer, size_t size)
{
    size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, (char*)buffer + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += (size_t)n;
    }
    return got;
}

bool WriteCountsFully(int fd, const void* buffer, size_t size)
{
    size_t put = 0;
    while (put < size) {
        const ssize_t n = write(fd, (const char*)buffer + put, size - put);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        put += (size_t)n;
    }
    return true;
}
}  // namespace

void LOptionsCountLoad()
{
    char path[260];
    if (!LOptionsCountGetFilePath(path))
        return;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (flocktimed(fd, LOCK_SH, 1000) != 0) {
        close(fd);
        return;
    }
    uint32_t count = 0;
    if (ReadCountsFully(fd, &count, sizeof count) != sizeof count || count == 0) {
        close(fd);
        return;
    }
    // The count comes from the file, so it is capped before it sizes the table.
    if (count > kLCmdCountsMost)
        count = kLCmdCountsMost;
    std::vector<LCmdCountRecord>& counts = LCmdCounts();
    // The table only grows: records beyond the file's count keep their values.
    if (counts.size() < count)
        counts.resize(count);
    memset(counts.data(), 0, count * sizeof(LCmdCountRecord));
    const size_t got = ReadCountsFully(fd, counts.data(), count * sizeof(LCmdCountRecord));
    // Only whole records count: a record the file ends inside stays zero.
    const size_t whole = got / sizeof(LCmdCountRecord);
    // With a count of 10 and seven and a half records read, whole is 7 and records 7 to 9 are
    // cleared.
    memset(counts.data() + whole, 0, (count - whole) * sizeof(LCmdCountRecord));
    close(fd);
}

bool LOptionsCountSave()
{
    char path[260];
    if (!LOptionsCountGetFilePath(path))
        return false;
    const int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        LOGERRORF("Usage counts: cannot open %s", path);
        return false;
    }
    // Truncated only once the lock is held, so that a reader never sees a half-written file.
    if (flocktimed(fd, LOCK_EX, 1000) != 0 || ftruncate(fd, 0) != 0) {
        close(fd);
        return false;
    }
    // The mode given to open applies only to a file it creates; this sets it on an existing one
    // too.
    fchmod(fd, 0600);
    const std::vector<LCmdCountRecord>& counts = LCmdCounts();
    const uint32_t count = (uint32_t)counts.size();
    bool ok = WriteCountsFully(fd, &count, sizeof count) &&
              WriteCountsFully(fd, counts.data(), counts.size() * sizeof(LCmdCountRecord));
    // close comes first in the condition so that it runs even after a failed write, and its own
    // error also makes the save fail.
    ok = close(fd) == 0 && ok;
    return ok;
}
