// The handler writes with write(2) into a buffer formatted by hand (no stdio, no malloc, no
// localtime), starts the crash handler with _Fork + execve, then re-raises with the default
// action, so the process still ends by its signal.
#include "LPlatformCrashCapture.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "LPlatformUserFolders.h"

extern char** environ;

namespace {

const int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
const size_t kAltStackSize = 64 * 1024;

struct Prepared {
    char exe[4096];
    char folder[4096];
    char processName[64];
    char identifier[128];
    char version[32];
    char* argv[3];
    long utcOffset;  // seconds east of UTC at install
};

// Filled by LPlatformCrashCaptureInstall before the signal actions are set and only read by the
// handler, which so needs no call that could allocate or lock.
Prepared gPrepared;
volatile sig_atomic_t gInstalled = 0;
volatile sig_atomic_t gHandling = 0;
pthread_key_t gStackKey;

// A fixed buffer appended to by hand.
struct Text {
    char data[8192];
    size_t n = 0;
    // Text that does not fit is cut; one byte stays free, which WriteReport uses for the closing
    // zero of the path.
    void Add(const char* s)
    {
        while (*s && n < sizeof data - 1)
            data[n++] = *s++;
    }
    // Digits come out lowest first and are written backwards, padded with zeros to width: 7 with
    // width 2 gives "07", 123 gives "123".
    void Number(unsigned long long v, int width = 1)
    {
        char digits[24];
        int k = 0;
        do {
            digits[k++] = (char)('0' + v % 10);
            v /= 10;
        } while (v && k < 24);
        while (k < width && k < 24)
            digits[k++] = '0';
        while (k && n < sizeof data - 1)
            data[n++] = digits[--k];
    }
    void Hex(uintptr_t v)
    {
        Add("0x");
        char digits[2 * sizeof v];
        int k = 0;
        do {
            digits[k++] = "0123456789abcdef"[v & 15];
            v >>= 4;
        } while (v);
        while (k && n < sizeof data - 1)
            data[n++] = digits[--k];
    }
};

// Civil date of a day count since 1970-01-01.
void CivilFromDays(long long z, int& y, unsigned& m, unsigned& d)
{
    // Moves the start to 1 March of year 0, so that a leap day is the last day of its year. Day 0
    // traced: z 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, so d 1 and m 1; January and
    // February belong to the next year, hence 369 + 1600 + 1 = 1970.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = (unsigned)(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = (int)(yoe + era * 400) + (m <= 2);
}

// "YYYY-MM-DD" + between + "HH" + colon + "MM" + colon + "SS" of the local time.
void AddLocalTime(Text& t, time_t now, const char* between, const char* colon)
{
    // Uses the offset taken at install, since localtime_r may lock and is not allowed in a signal
    // handler.
    long long local = (long long)now + gPrepared.utcOffset;
    long long days = local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
    long long secs = local - days * 86400;
    int y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    t.Number((unsigned long long)y, 4);
    t.Add("-");
    t.Number(m, 2);
    t.Add("-");
    t.Number(d, 2);
    t.Add(between);
    t.Number((unsigned long long)(secs / 3600), 2);
    t.Add(colon);
    t.Number((unsigned long long)(secs / 60 % 60), 2);
    t.Add(colon);
    t.Number((unsigned long long)(secs % 60), 2);
}

const char* SignalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    }
    return "signal";
}

void WriteAll(int fd, const char* data, size_t n)
{
    while (n) {
        ssize_t w = write(fd, data, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        data += w;
        n -= (size_t)w;
    }
}

void WriteReport(int sig, siginfo_t* info)
{
    time_t now = time(nullptr);
    int fd = -1;
    // O_EXCL refuses a file that is there already, so a second report in the same second tries the
    // suffixes -1 to -9; an error other than EEXIST gives up at once.
    for (int attempt = 0; attempt < 10 && fd < 0; attempt++) {
        Text path;
        path.Add(gPrepared.folder);
        path.Add("/");
        path.Add(gPrepared.processName);
        path.Add("_");
        AddLocalTime(path, now, "-", "");
        if (attempt) {
            path.Add("-");
            path.Number((unsigned)attempt);
        }
        path.Add(".crash");
        path.data[path.n] = 0;
        fd = open(path.data, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != EEXIST) return;
    }
    if (fd < 0) return;
    Text t;
    t.Add("Process:               ");
    t.Add(gPrepared.processName);
    t.Add(" [");
    t.Number((unsigned long long)getpid());
    t.Add("]\nPath:                  ");
    t.Add(gPrepared.exe);
    t.Add("\nIdentifier:            ");
    t.Add(gPrepared.identifier);
    t.Add("\nVersion:               ");
    t.Add(gPrepared.version);
    t.Add("\n\nDate/Time:             ");
    AddLocalTime(t, now, " ", ":");
    long off = gPrepared.utcOffset;
    t.Add(off < 0 ? " -" : " +");
    if (off < 0) off = -off;
    // An offset of -12600 seconds prints as " -0330".
    t.Number((unsigned long long)(off / 3600), 2);
    t.Number((unsigned long long)(off / 60 % 60), 2);
    t.Add("\n\nSignal:                ");
    t.Add(SignalName(sig));
    t.Add(" (");
    t.Number((unsigned)sig);
    t.Add(")\nFault Address:         ");
    t.Hex((uintptr_t)(info ? info->si_addr : nullptr));
    t.Add("\nCrashed Thread:        ");
    t.Number((unsigned long long)gettid());
    t.Add("\n");
    WriteAll(fd, t.data, t.n);
    fsync(fd);
    close(fd);
}

void StartCrashHandler()
{
    pid_t pid = _Fork();
    // The parent, or a failed fork, goes back to die by its signal; it does not wait for the
    // child.
    if (pid != 0) return;
    sigset_t none;
    sigemptyset(&none);
    // The child inherits the blocked crash signals and execve keeps the mask, so it is emptied
    // first.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(gPrepared.exe, gPrepared.argv, environ);
    _exit(127);
}

void Handler(int sig, siginfo_t* info, void*)
{
    // A second crash while handling (another thread, or the handler itself) only dies.
    if (!gHandling) {
        gHandling = 1;
        WriteReport(sig, info);
        StartCrashHandler();
    }
    // The signal is blocked while its handler runs and raise alone would leave it pending, so the
    // default action is set, then the signal unblocked, then raised. _exit is reached only if that
    // did not end the process (139 for SIGSEGV, 128 + 11).
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    _exit(128 + sig);
}

// Runs at the end of a thread as the destructor of gStackKey. The kernel must forget the stack
// before its memory is unmapped.
void ReleaseStack(void* base)
{
    stack_t off;
    memset(&off, 0, sizeof off);
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    munmap(base, kAltStackSize);
}

bool Copy(char* out, size_t size, const char* text)
{
    if (!text || strlen(text) >= size) return false;
    strcpy(out, text);
    return true;
}

}  // namespace

// Gives the calling thread an alternate signal stack, without which a stack overflow leaves the
// handler no room to run. Each thread needs its own call after the install; before it gStackKey
// does not exist yet and the call does nothing, as does a repeated call. On failure the thread
// goes on without one.
void LPlatformCrashCaptureThreadStart(void)
{
    if (!gInstalled || pthread_getspecific(gStackKey)) return;
    void* base = mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (base == MAP_FAILED) return;
    stack_t st;
    memset(&st, 0, sizeof st);
    st.ss_sp = base;
    st.ss_size = kAltStackSize;
    if (sigaltstack(&st, nullptr) != 0) {
        munmap(base, kAltStackSize);
        return;
    }
    pthread_setspecific(gStackKey, base);
}

// A call after a successful one answers true and ignores its arguments. The signal actions come
// last, so a false answer leaves them untouched and the handler finds gPrepared complete.
bool LPlatformCrashCaptureInstall(const char* processName, const char* identifier, const char* version)
{
    if (gInstalled) return true;
    ssize_t n = readlink("/proc/self/exe", gPrepared.exe, sizeof gPrepared.exe);
    if (n <= 0 || (size_t)n >= sizeof gPrepared.exe) return false;
    gPrepared.exe[n] = 0;
    char home[4096];
    if (!LPlatformGetHomeFolder(home, sizeof home) || !Copy(gPrepared.processName, sizeof gPrepared.processName, processName) ||
        !Copy(gPrepared.identifier, sizeof gPrepared.identifier, identifier) ||
        !Copy(gPrepared.version, sizeof gPrepared.version, version))
        return false;
    int len = snprintf(gPrepared.folder, sizeof gPrepared.folder, "%s/Library/Logs/DiagnosticReports",
                       strcmp(home, "/") == 0 ? "" : home);
    if (len < 0 || (size_t)len >= sizeof gPrepared.folder) return false;
    // Makes each folder of the path in turn by cutting the string at every slash: /home, /home/u,
    // /home/u/Library and on. mkdir's result is not looked at, since a folder may exist already;
    // the stat below decides.
    for (char* p = gPrepared.folder + 1;; p++) {
        if (*p == '/' || !*p) {
            char keep = *p;
            *p = 0;
            mkdir(gPrepared.folder, 0700);
            *p = keep;
            if (!keep) break;
        }
    }
    struct stat st;
    if (stat(gPrepared.folder, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // mkdir does not change the mode of a folder that was there already.
    chmod(gPrepared.folder, 0700);
    static char crashSwitch[] = "-crashhandler";
    gPrepared.argv[0] = gPrepared.exe;
    gPrepared.argv[1] = crashSwitch;
    gPrepared.argv[2] = nullptr;
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    gPrepared.utcOffset = local.tm_gmtoff;
    if (pthread_key_create(&gStackKey, ReleaseStack) != 0) return false;
    // Set before the call below, which does nothing while it is 0.
    gInstalled = 1;
    LPlatformCrashCaptureThreadStart();
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_sigaction = Handler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // All four are blocked while one is handled, so a fault inside the handler ends the process at
    // once instead of entering it again.
    for (int sig : kSignals)
        sigaddset(&action.sa_mask, sig);
    for (int sig : kSignals)
        sigaction(sig, &action, nullptr);
    return true;
}
