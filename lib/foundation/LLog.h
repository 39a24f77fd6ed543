// The process-wide daily log: one text file per calendar day in the "Logs" folder of the
// per-user data folder, mirrored to a log pane while one is registered.
//
// Call the upper-case free functions from any thread. The log never fails visibly: when the
// day's file cannot be opened or locked the line goes only to the pane.
#pragma once

#include <pthread.h>
#include <stdarg.h>
#include <stddef.h>
#include <time.h>

// Levels of a line, passed as an unsigned byte.
enum : unsigned char {
    LLOG_LEVEL_PLAIN = 0,        // LOG, LOGF
    LLOG_LEVEL_ERROR = 1,        // LOGERROR, LOGERRORF
    LLOG_LEVEL_WARNING = 2,      // LOGWARN, LOGWARNF
    LLOG_LEVEL_INFO = 3,         // LOGINFO
    LLOG_LEVEL_FTPCOMMAND = 4,   // LOGFTPCOMMAND
    LLOG_LEVEL_FTPRESPONSE = 5,  // LOGFTPRESPONSE
};

// The log pane interface. The log calls DisplayStatus on the logging thread, after the file
// write, with the time of day ("%.2d:%.2d:%.2d"), the text and the level; the pane must not
// touch interface objects there (it queues its refresh for the main thread).
//
// A pane registers itself with gLLog once it is fully built and unregisters before any of its
// state goes. LLogWindowTemplate<Pane> below does both for a pane class whose
// DisplayStatus(const char*, const char*, unsigned char) it forwards to; a class deriving from
// LLogWindow directly calls LogWindowRegister() at the end of its constructor and
// LogWindowUnregister() first in its destructor. Unregistering waits for a DisplayStatus call
// in progress on another thread, so after it returns the log never calls the pane again.
// DisplayStatus must not log (it runs under the log's pane mutex).
class LLogWindow {
public:
    LLogWindow() = default;
    LLogWindow(const LLogWindow&) = delete;
    LLogWindow& operator=(const LLogWindow&) = delete;
    virtual ~LLogWindow();  // unregisters when still registered (a safety net only)

    virtual void DisplayStatus(const char* timeText, const char* text, unsigned char level) = 0;

protected:
    void LogWindowRegister();
    void LogWindowUnregister();
};

template <class TPane>
class LLogWindowTemplate : public TPane, public LLogWindow {
public:
    template <class... TArgs>
    explicit LLogWindowTemplate(TArgs&&... args) : TPane(static_cast<TArgs&&>(args)...)
    {
        LogWindowRegister();
    }
    ~LLogWindowTemplate() override { LogWindowUnregister(); }

    void DisplayStatus(const char* timeText, const char* text, unsigned char level) override
    {
        TPane::DisplayStatus(timeText, text, level);
    }
};

class LLog {
public:
    // The clock gives the current time; the log reads local time from it.
    typedef time_t (*LLogClock)();

    constexpr LLog()
        : enabled(true),
          folder{},
          window(nullptr),
          mutex(PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP),
          fd(-1),
          day(0),
          windowMutex(PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP),
          clock(nullptr),
          lockFailedAt(0) {}
    // Clears the pane, disables the log and closes the day's file.
    ~LLog();
    LLog(const LLog&) = delete;
    LLog& operator=(const LLog&) = delete;

    // Joins text1 and text2 and writes the result at level (when enabled).
    void Log(const char* text1, const char* text2, unsigned char level);
    // The one writer behind every LOG function: appends "HH:MM:SS text\r\n" to the day's file
    // and hands the line to the pane. Empty or null text writes nothing.
    void LogWithoutEmailing(const char* text, unsigned char level);

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool on) { enabled = on; }

    // The registered pane, borrowed; null for none. See LLogWindow. RemoveWindow clears it only
    // when pane is the registered one. Both wait for a DisplayStatus call in progress.
    void SetWindow(LLogWindow* pane);
    void RemoveWindow(LLogWindow* pane);

    // The log folder; it is resolved at the first line (not before main, so that the process's
    // environment is in place) to the "Logs" folder of the per-user data folder, created 0700.
    // SetFolder overrides it ("" returns to that default) and closes the open file. Day files
    // are created 0600. The result is borrowed from the log.
    const char* GetFolder();
    void SetFolder(const char* path);

    // Replaces the clock (null: the system clock). For tests.
    void SetClock(LLogClock newClock);

    // Closes the day's file (it is opened again at the next line). True while one is open.
    void CloseFile();
    bool IsFileOpen();

    // After the day's file could not be locked (another process holds it), lines go only to the
    // pane, and the file is tried again after this many seconds, so that such a process does
    // not wait half a second on every line.
    static const int kLockRetrySeconds = 60;

private:
    bool OpenDayFile(const struct tm& now, time_t nowTime);
    void CloseFileLocked();

    bool enabled;
    char folder[260];
    LLogWindow* window;     // borrowed
    pthread_mutex_t mutex;  // guards fd, day, folder and the lock-retry state
    int fd;
    int day;                      // year * 10000 + month * 100 + day of the open file, 0 before
    pthread_mutex_t windowMutex;  // guards window and the call into it
    LLogClock clock;
    time_t lockFailedAt;  // when the last lock attempt of this day failed, 0 when none
};

// The one process-wide log.
extern LLog gLLog;

// Level 0, 1, 2 and 3 lines.
void LOG(const char* text);
void LOG(const char* text1, const char* text2);
void LOGERROR(const char* text);
void LOGWARN(const char* text);
void LOGINFO(const char* text);

// Formatted with the platform's vsnprintf into 512 bytes (cut at 511 bytes, on a UTF-8
// character boundary), then written at level 0, 1 or 2.
void LOGF(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LOGERRORF(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LOGWARNF(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LOGVF(const char* format, unsigned char level, va_list args);

// An FTP command, level 4: "Command: %s" trimmed of bytes 1 to 32 at both ends; a command
// beginning "PASS" is written as "Command: PASS " and one '*' per password byte, so the
// password itself never reaches the log.
void LOGFTPCOMMAND(const char* command);
// A final FTP reply line, level 5: "Response:  %s", trimmed the same way.
void LOGFTPRESPONSE(const char* reply);

// The texts LOGFTPCOMMAND and LOGFTPRESPONSE write, into a 520-byte buffer (at most 519
// characters). Exposed for tests.
void LLogFormatFtpCommand(char* out, size_t size, const char* command);
void LLogFormatFtpResponse(char* out, size_t size, const char* reply);

// Shows the log folder in the file manager. view (the platform view of the caller's window)
// is not used on this platform.
void LLogViewLogs(void* view);
