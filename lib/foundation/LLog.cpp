// The daily log. The day's file is opened and locked exclusively at its first line and kept
// until the date changes; each line is written by one write call under the log's mutex, so
// lines of different threads never interleave.
#include "foundation/LLog.h"
#include "LPlatformCrashCapture.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/LFile.h"
#include "foundation/LFileLock.h"
#include "foundation/LProcessSpawn.h"
#include "foundation/LStringHelpers.h"
#include "foundation/LStringLongTemplate.h"

#if defined(__clang__)
// Makes the build fail if gLLog ever needs a constructor call at run time, so that static
// constructors elsewhere can log before this unit's own have run.
[[clang::require_constant_initialization]]
#endif
LLog gLLog;

namespace {

class LLogMutexScope {
public:
    explicit LLogMutexScope(pthread_mutex_t& m) : mutex(m) { pthread_mutex_lock(&mutex); }
    ~LLogMutexScope() { pthread_mutex_unlock(&mutex); }
    LLogMutexScope(const LLogMutexScope&) = delete;
    LLogMutexScope& operator=(const LLogMutexScope&) = delete;

private:
    pthread_mutex_t& mutex;
};

// Writes all of text; interrupted or partial writes are resumed.
void LLogWriteAll(int fd, const char* text, size_t length)
{
    // Any error other than EINTR gives up, and the rest of the line is lost without a report.
    while (length > 0) {
        const ssize_t n = write(fd, text, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        text += n;
        length -= (size_t)n;
    }
}

// Cuts text (of length n) so that it does not end inside a UTF-8 character.
void LLogCutOnCharacter(char* text, size_t n)
{
    // Steps back over continuation bytes to the last lead byte and compares the length it
    // announces with what is there. "a" plus the first byte of a two-byte character has n = 2: the
    // lead is at index 1 and 1 + 2 > 2, so it is removed. With both bytes n is 3 and nothing
    // changes.
    size_t i = n;
    while (i > 0 && ((unsigned char)text[i - 1] & 0xC0) == 0x80)
        --i;
    if (i == 0)
        return;
    const unsigned char lead = (unsigned char)text[i - 1];
    const size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3
                                       : lead >= 0xC0   ? 2
                                                        : 1;
    if ((i - 1) + need > n)
        text[i - 1] = 0;
}

}  // namespace

// ---- LLogWindow ----

LLogWindow::~LLogWindow() { gLLog.RemoveWindow(this); }

void LLogWindow::LogWindowRegister() { gLLog.SetWindow(this); }

void LLogWindow::LogWindowUnregister() { gLLog.RemoveWindow(this); }

// ---- LLog ----

LLog::~LLog()
{
    {
        // The inner block gives windowMutex back before mutex is taken. The methods here never
        // hold both, so there is no lock order to keep.
        LLogMutexScope scope(windowMutex);
        window = nullptr;
    }
    enabled = false;
    LLogMutexScope scope(mutex);
    if (fd != -1)
        close(fd);
    fd = -1;
}

void LLog::SetWindow(LLogWindow* pane)
{
    LLogMutexScope scope(windowMutex);
    window = pane;
}

void LLog::RemoveWindow(LLogWindow* pane)
{
    LLogMutexScope scope(windowMutex);
    // Only the current pane is removed: an older pane that is destroyed later must not unhook the
    // one that replaced it.
    if (window == pane)
        window = nullptr;
}

const char* LLog::GetFolder()
{
    LLogMutexScope scope(mutex);
    // Looked up at first need and then kept. After a failure the field is empty again, so the next
    // call tries anew.
    if (!folder[0] && !LFile::GetUserDataFolderAppSubFolder("Logs", folder))
        folder[0] = 0;
    return folder;
}

void LLog::SetFolder(const char* path)
{
    LLogMutexScope scope(mutex);
    // The open file lies in the old folder. Closing it makes the next line open one in the new
    // folder; an empty or null path brings back the lookup of the default.
    CloseFileLocked();
    snprintf(folder, sizeof(folder), "%s", path ? path : "");
}

void LLog::SetClock(LLogClock newClock)
{
    LLogMutexScope scope(mutex);
    clock = newClock;
}

void LLog::CloseFile()
{
    LLogMutexScope scope(mutex);
    CloseFileLocked();
}

bool LLog::IsFileOpen()
{
    LLogMutexScope scope(mutex);
    return fd != -1;
}

// The caller holds mutex. Day 0 equals no computed date, and clearing lockFailedAt lets the next
// line try to open the file at once.
void LLog::CloseFileLocked()
{
    if (fd != -1)
        close(fd);
    fd = -1;
    day = 0;
    lockFailedAt = 0;
}

// Called with mutex held and no file open. On false, fd stays -1 and the current line is missing
// from the file, though the window still gets it. If the clock is set back to before the failed
// lock, the retry wait ends early.
bool LLog::OpenDayFile(const struct tm& now, time_t nowTime)
{
    // After a failed lock, wait for the retry interval instead of waiting on every line.
    if (lockFailedAt != 0 && nowTime >= lockFailedAt && nowTime - lockFailedAt < kLockRetrySeconds)
        return false;
    if (!folder[0]) {
        if (!LFile::GetUserDataFolderAppSubFolder("Logs", folder)) {
            folder[0] = 0;
            return false;
        }
        chmod(folder, 0700);  // also a folder left by an older version
    }
    // Covers a folder given by SetFolder that does not exist yet, and one removed while the
    // program runs.
    if (!LFile::TestFileExists(folder))
        LFile::_CreateFolderTreeMode(folder, 0700);
    char name[LFile::PathBufferSize];
    snprintf(name, sizeof(name), "%.4d-%.2d-%.2d Ravelin FTP%s Log.txt", now.tm_year + 1900, now.tm_mon + 1,
             now.tm_mday, "");
    char path[LFile::PathBufferSize];
    if (LFile::_MakeFilePath(path, folder, name, nullptr) < 0)
        return false;
    // O_APPEND sends every write to the end of the file. O_CLOEXEC keeps the descriptor out of
    // executed programs, which would otherwise go on holding the lock after we close the file.
    const int newFd = open(path, O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (newFd < 0)
        return false;
    if (flocktimed(newFd, LOCK_EX | LOCK_NB, 500) != 0) {
        close(newFd);
        // Remembered so that the following lines do not each spend time waiting for the same lock.
        lockFailedAt = nowTime;
        return false;
    }
    // The mode given to open applies only when the file is created; this also narrows a file that
    // was already there.
    fchmod(newFd, 0600);
    lseek(newFd, 0, SEEK_END);
    // Set only once the lock is held, so an open fd means we may write.
    fd = newFd;
    lockFailedAt = 0;
    return true;
}

void LLog::Log(const char* text1, const char* text2, unsigned char level)
{
    // Tested here as well, so that a disabled log does not pay for joining the texts.
    if (!enabled)
        return;
    LStringLongTemplate<char> joined;
    joined.Append(text1);
    joined.Append(text2);
    LogWithoutEmailing(joined.c_str(), level);
}

// Works in two stages: the line goes to the day's file under mutex, then to the pane under
// windowMutex. Failing to open the file does not stop the second stage.
void LLog::LogWithoutEmailing(const char* text, unsigned char level)
{
    if (!enabled || !text || !*text)
        return;
    char timeText[32];
    {
        LLogMutexScope scope(mutex);
        // The time is read under the mutex, so lines reach the file in the order in which their
        // times were taken.
        const time_t now = clock ? clock() : time(nullptr);
        struct tm local;
        // A failed conversion logs as 00:00:00 with the day number 19000100, which still differs
        // from the 0 of a closed file.
        if (!localtime_r(&now, &local))
            memset(&local, 0, sizeof(local));
        snprintf(timeText, sizeof(timeText), "%.2d:%.2d:%.2d", local.tm_hour, local.tm_min, local.tm_sec);
        // The date as one number: tm_year 99, tm_mon 11 and tm_mday 31 give 19991231.
        const int today = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
        // The new day is stored even if its file cannot be opened. The lock failure is cleared
        // because it concerned the previous day's file.
        if (today != day) {
            if (fd != -1)
                close(fd);
            fd = -1;
            day = today;
            lockFailedAt = 0;
        }
        // While no file is open every line tries again; only a failed lock imposes a delay.
        if (fd == -1)
            OpenDayFile(local, now);
        if (fd != -1) {
            LStringLongTemplate<char> line;
            line.sprintf("%s %s\r\n", timeText, text);
            LLogWriteAll(fd, line.c_str(), line.length);
        }
    }
    // mutex is free by now, so a slow pane does not hold up other threads' file writes.
    // windowMutex stays held during the call, which makes RemoveWindow, and so the pane's
    // destructor, wait until DisplayStatus returns. A pane that logged from DisplayStatus would
    // arrive here again with windowMutex already held.
    LLogMutexScope scope(windowMutex);
    if (window)
        window->DisplayStatus(timeText, text, level);
}

// ---- The free functions ----

void LOG(const char* text) { gLLog.LogWithoutEmailing(text, LLOG_LEVEL_PLAIN); }

void LOG(const char* text1, const char* text2) { gLLog.Log(text1, text2, LLOG_LEVEL_PLAIN); }

void LOGERROR(const char* text) { gLLog.LogWithoutEmailing(text, LLOG_LEVEL_ERROR); }

void LOGWARN(const char* text) { gLLog.LogWithoutEmailing(text, LLOG_LEVEL_WARNING); }

void LOGINFO(const char* text) { gLLog.LogWithoutEmailing(text, LLOG_LEVEL_INFO); }

// Uses up args; the caller still does the va_end and must not read from args again.
void LOGVF(const char* format, unsigned char level, va_list args)
{
    if (!gLLog.IsEnabled() || !format)
        return;
    char text[512];
    const int n = vsnprintf(text, sizeof(text), format, args);
    if (n < 0)
        return;
    // vsnprintf returns the full length: for 600 bytes, 511 are in the buffer, and the cut may
    // have split a character.
    if ((size_t)n >= sizeof(text))
        LLogCutOnCharacter(text, sizeof(text) - 1);
    gLLog.LogWithoutEmailing(text, level);
}

void LOGF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LOGVF(format, LLOG_LEVEL_PLAIN, args);
    va_end(args);
}

void LOGERRORF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LOGVF(format, LLOG_LEVEL_ERROR, args);
    va_end(args);
}

void LOGWARNF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LOGVF(format, LLOG_LEVEL_WARNING, args);
    va_end(args);
}

void LLogFormatFtpCommand(char* out, size_t size, const char* command)
{
    if (!out || size == 0)
        return;
    out[0] = 0;
    if (!command)
        return;
    // The password must reach neither the file nor the pane. The command matches in either case:
    // "pass abc" becomes "Command: PASS ***".
    if (strncasecmp(command, "PASS", 4) == 0) {
        // One '*' per character of the argument, which starts at the sixth byte.
        size_t n = (size_t)snprintf(out, size, "Command: PASS ");
        // The prefix needs 14 bytes. With a size of 10, n comes back as 14 and is set to 9, the
        // index of the last byte, so the terminator stays inside out.
        if (n >= size)
            n = size - 1;
        // Steps over the separator, unless the command ends right after its four letters.
        const char* p = command + 4;
        if (*p)
            ++p;
        // Continuation bytes are not counted, so a two-byte character gives one star. The line end
        // stops the loop, as does a buffer with room left only for the terminator.
        for (; *p && *p != '\r' && *p != '\n' && n + 1 < size; ++p)
            if (((unsigned char)*p & 0xC0) != 0x80)
                out[n++] = '*';
        out[n] = 0;
        return;
    }
    snprintf(out, size, "Command: %s", command);
    LStringTrimWhiteSpace(out);
}

void LLogFormatFtpResponse(char* out, size_t size, const char* reply)
{
    if (!out || size == 0)
        return;
    snprintf(out, size, "Response:  %s", reply ? reply : "");
    LStringTrimWhiteSpace(out);
}

void LOGFTPCOMMAND(const char* command)
{
    if (!gLLog.IsEnabled())
        return;
    char line[520];
    // Masking happens before the text is handed to the log, so every later stage sees only the
    // stars. Longer commands are cut to the 520 bytes.
    LLogFormatFtpCommand(line, sizeof(line), command);
    gLLog.LogWithoutEmailing(line, LLOG_LEVEL_FTPCOMMAND);
}

void LOGFTPRESPONSE(const char* reply)
{
    if (!gLLog.IsEnabled())
        return;
    char line[520];
    LLogFormatFtpResponse(line, sizeof(line), reply);
    gLLog.LogWithoutEmailing(line, LLOG_LEVEL_FTPRESPONSE);
}

// ---- Showing the folder ----

static void* LLogReapChild(void* argument)
{
    LPlatformCrashCaptureThreadStart();
    int status = 0;
    LProcessWaitChild((pid_t)(intptr_t)argument, status);
    return nullptr;
}

void LLogViewLogs(void* view)
{
    (void)view;
    char folder[LFile::PathBufferSize];
    snprintf(folder, sizeof(folder), "%s", gLLog.GetFolder());
    // Empty when no log folder could be determined; there is nothing to show then.
    if (!folder[0])
        return;
    // Passed as a vector rather than a command line, so a folder with blanks in its path stays one
    // argument.
    const char* const argv[] = {"xdg-open", folder, nullptr};
    pid_t pid = -1;
    if (!LProcessSpawn(pid, "xdg-open", argv, -1, -1))
        return;
    pthread_t thread;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    // Without a thread the child is collected here instead, which blocks the caller until xdg-open
    // ends but leaves no zombie.
    if (pthread_create(&thread, &attributes, LLogReapChild, (void*)(intptr_t)pid) != 0) {
        int status = 0;
        LProcessWaitChild(pid, status);
    }
    pthread_attr_destroy(&attributes);
}
