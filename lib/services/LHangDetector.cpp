/*
 * Detects an earlier run that ended without cleaning up, by means of a locked marker file.
 * InitAndTest tries to publish a new marker; if the name is taken, the lock on the existing file
 * tells a running instance from a leftover. Destroy withdraws this run's marker. The lock lasts
 * only while fdMarker is open, so that descriptor has to stay open for the whole watched run.
 */
#include "services/LHangDetector.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <initializer_list>

#include "foundation/LFile.h"
#include "services/LBugReport.h"
#include "services/LServicesAlerts.h"

LHangDetector gLHangDetector;

namespace {

void Now(uint64_t& seconds, uint32_t& ms)
{
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    seconds = (uint64_t)tv.tv_sec;
    // The 32-bit value wraps about every 49.7 days: second 4294968 with no fraction gives 704.
    ms = (uint32_t)tv.tv_sec * 1000u + (uint32_t)(tv.tv_usec / 1000);
}

bool WriteAll(int fd, const void* data, size_t n)
{
    const char* p = (const char*)data;
    while (n) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= (size_t)w;
    }
    return true;
}

// The marker at path still names the file open on fd.
bool SameFile(int fd, const char* path)
{
    struct stat a, b;
    // Comparing device and inode keeps a run from deleting a marker that another run has since put
    // at the same path; lstat makes a symbolic link there count as different.
    return fstat(fd, &a) == 0 && lstat(path, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool LHangDetector::GetMarkerPath(char* out)
{
    char folder[260], user[64];
    out[0] = 0;
    if (!LFile::GetTempFolder(folder)) return false;
    struct passwd pw, *found = nullptr;
    char buffer[4096];
    // A name that is missing, too long or contains a slash is replaced by the numeric uid, so the
    // marker stays directly in the temporary folder.
    if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_name[0] &&
        !strchr(found->pw_name, '/') && strlen(found->pw_name) < sizeof user)
        strcpy(user, found->pw_name);
    else
        snprintf(user, sizeof user, "%u", (unsigned)getuid());
    size_t n = strlen(folder);
    int len = snprintf(out, 260, "%s%s_ravelinftp_rl_%s", folder, n && folder[n - 1] == '/' ? "" : "/", user);
    if (len < 0 || len >= 260) {
        out[0] = 0;
        return false;
    }
    return true;
}

bool LHangDetector::RecordAsks(uint64_t storedSeconds, uint64_t storedMs, uint64_t nowSeconds, uint32_t nowMs)
{
    // Stored 1000 s and 1000250 ms, now 1005 s and 1005300 ms: expected is 1005250 and off is 50,
    // so it asks. The signed difference also holds across a wrap of the 32-bit value.
    uint32_t expected = (uint32_t)storedMs + (uint32_t)((nowSeconds - storedSeconds) * 1000u);
    int32_t off = (int32_t)(nowMs - expected);
    return off > -2000 && off < 2000;
}

void LHangDetector::InitAndTest(NSView* view)
{
    uint64_t seconds;
    uint32_t ms;
    Now(seconds, ms);
    // A marker from an earlier call is released first; otherwise this run would meet its own lock
    // and report another instance.
    Destroy();
    eLastOutcome = kUnwatched;
    if (!GetMarkerPath(szMarkerPath)) return;

    // A locked temporary file linked to the marker's name: the marker is never seen unlocked.
    char temp[300];
    snprintf(temp, sizeof temp, "%s.XXXXXX", szMarkerPath);
    int fd = mkostemp(temp, O_CLOEXEC);
    if (fd < 0) return;
    uint64_t record[2] = {seconds, ms};
    bool ready = flock(fd, LOCK_EX | LOCK_NB) == 0 && WriteAll(fd, record, sizeof record);
    // link fails with EEXIST instead of replacing a file, so of two simultaneous starts only one
    // gets the name.
    int linked = ready ? link(temp, szMarkerPath) : -1;
    // Saved here because the following unlink may change errno.
    int linkError = errno;
    unlink(temp);
    if (linked == 0) {
        fdMarker = fd;
        eLastOutcome = kWatching;
        return;
    }
    close(fd);
    if (!ready || linkError != EEXIST) return;

    // The marker exists: held by a running instance, or left over.
    fd = open(szMarkerPath, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    // A shared lock is refused while a running instance holds its exclusive one.
    if (flock(fd, LOCK_SH | LOCK_NB) != 0) {
        close(fd);
        eLastOutcome = kOtherRunning;
        return;
    }
    uint64_t stored[2] = {0, 0};
    bool whole = read(fd, stored, sizeof stored) == (ssize_t)sizeof stored;
    // The leftover goes before the alerts, so a start made while they are open does not find it
    // again.
    if (SameFile(fd, szMarkerPath)) unlink(szMarkerPath);
    close(fd);
    bool ask = whole && RecordAsks(stored[0], stored[1], seconds, ms);
    eLastOutcome = ask ? kLeftoverAsked : kLeftoverNotAsked;
    if (ask && LServicesAskTopMost(view, kLAbnormalTerminationAskText, kLAbnormalTerminationTitle, "It Crashed",
                                   "Something Else")) {
        usleep(guLHangDetectorSecondAlertDelayMs * 1000u);
        if (LServicesAskTopMost(view, kLAbnormalTerminationReportText, kLAbnormalTerminationTitle, "Report Bug", "No"))
            LDebugHangDetectorBugReport(true, view);
    }
}

void LHangDetector::Destroy()
{
    if (fdMarker < 0) return;
    // The name is removed while the lock is still held; closing first would let another start take
    // the marker for a leftover.
    if (SameFile(fdMarker, szMarkerPath)) unlink(szMarkerPath);
    close(fdMarker);
    fdMarker = -1;
}

LHangDetector::~LHangDetector() { Destroy(); }

void LDebugHangDetectorDestroy()
{
    gLHangDetector.Destroy();
    char folder[260], path[300];
    if (!LFile::GetUserDataFolderApp(folder)) return;
    for (const char* name : {"RavelinFTP_IP_826739.dmp", "RavelinFTP_HM_826739.dmp"}) {
        snprintf(path, sizeof path, "%s/%s", folder, name);
        unlink(path);
    }
}
