// Launch: resolve the bundle's program, spawn it with its argument vector, and signal the launch
// when the program has been executed; the job waits for that signal with a time limit.
#include "foundation/LLaunchApplication.h"
#include "LPlatformCrashCapture.h"

#include <dirent.h>
#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "LPlatformBundle.h"
#include "LPlatformLaunchAnnounce.h"
#include "foundation/LCommandLineArgumentStringExpander.h"
#include "foundation/LProcessSpawn.h"
#include "foundation/LSignalObject.h"
#include "foundation/LStringListTemplate.h"

// The bundle's file name without its extension.
static void BundleName(const char* bundlePath, char* out, size_t size)
{
    // Trailing slashes are ignored, but at least one character stays. "/Apps/Foo.app/" gives len
    // 13, start 6 and end 9, so the name is "Foo".
    size_t len = strlen(bundlePath);
    while (len > 1 && bundlePath[len - 1] == '/')
        --len;
    size_t start = len;
    while (start > 0 && bundlePath[start - 1] != '/')
        --start;
    size_t end = len;
    // Only the last dot is cut, so "My.Tool.app" gives "My.Tool". The loop stops before the name's
    // first character: ".app" stays whole instead of becoming an empty name.
    for (size_t i = len; i > start + 1; --i)
        if (bundlePath[i - 1] == '.') {
            end = i - 1;
            break;
        }
    size_t n = end - start;
    // A longer name is cut to size - 1 bytes; size must not be 0.
    if (n >= size) n = size - 1;
    memcpy(out, bundlePath + start, n);
    out[n] = 0;
}

static bool IsExecutableFile(const char* path)
{
    struct stat st;
    // The regular-file test is needed because a directory one may search also passes access with
    // X_OK, and a bundle is a directory.
    return stat(path, &st) == 0 && S_ISREG(st.st_mode) && access(path, X_OK) == 0;
}

bool LLaunchApplicationGetProgram(const char* bundlePath, char* out, unsigned long size)
{
    if (size == 0) return false;
    // Emptied before the first check that can fail, so that every later false return leaves ""
    // behind.
    out[0] = 0;
    if (!bundlePath || !*bundlePath) return false;
    // A bundle directory fails this test and goes on to the Contents/MacOS layout below.
    if (IsExecutableFile(bundlePath)) {
        if (strlen(bundlePath) >= size) return false;
        strcpy(out, bundlePath);
        return true;
    }
    char name[256];
    BundleName(bundlePath, name, sizeof name);
    size_t len = strlen(bundlePath);
    while (len > 1 && bundlePath[len - 1] == '/')
        --len;
    // The precision len leaves the trailing slashes out: "/Apps/Foo.app/" becomes
    // "/Apps/Foo.app/Contents/MacOS/Foo".
    const int n = snprintf(out, size, "%.*s/Contents/MacOS/%s", (int)len, bundlePath, name);
    // snprintf returns the length it needed, so n >= size means a cut path, which must not be
    // tested as if it were the program. By now out holds text and has to be emptied again.
    if (n < 0 || (unsigned long)n >= size || !IsExecutableFile(out)) {
        out[0] = 0;
        return false;
    }
    return true;
}

// Whether some process of ours runs the program (same executable file).
static bool IsProgramRunning(const char* program)
{
    char wanted[PATH_MAX];
    // The exe links under /proc name the resolved absolute path, so the wanted path is resolved
    // too before the two are compared as strings.
    if (!realpath(program, wanted)) return false;
    DIR* proc = opendir("/proc");
    if (!proc) return false;
    bool found = false;
    while (!found) {
        struct dirent* entry = readdir(proc);
        if (!entry) break;
        // Process directories have numeric names; the other entries of /proc are passed over.
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        char link[64], target[PATH_MAX];
        snprintf(link, sizeof link, "/proc/%s/exe", entry->d_name);
        // readlink writes no terminator, hence the spare byte. It fails for processes whose link
        // we may not read, such as those of other users, and these are skipped rather than ending
        // the search.
        const ssize_t n = readlink(link, target, sizeof target - 1);
        if (n <= 0) continue;
        target[n] = 0;
        found = strcmp(target, wanted) == 0;
    }
    closedir(proc);
    return found;
}

// Two ways to match: the program is the very file this process runs, or the bundle path resolves
// to the bundle this process belongs to. The second also holds when the first comparison fails or
// the exe link cannot be read.
static bool IsOwnProgram(const char* bundlePath, const char* program)
{
    char own[PATH_MAX], resolved[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", own, sizeof own - 1);
    if (n > 0) {
        own[n] = 0;
        if (realpath(program, resolved) && strcmp(resolved, own) == 0) return true;
    }
    char bundle[PATH_MAX];
    if (LPlatformGetApplicationBundlePath(bundle, sizeof bundle) && realpath(bundlePath, resolved) &&
        strcmp(resolved, bundle) == 0)
        return true;
    return false;
}

// Waits for one launched program so that it does not stay behind as a zombie. The pid travels in
// the pointer value itself, so there is no memory to free; the exit status is not used.
static void* CollectLaunched(void* arg)
{
    LPlatformCrashCaptureThreadStart();
    const pid_t pid = (pid_t)(intptr_t)arg;
    int status = 0;
    LProcessWaitChild(pid, status);
    return nullptr;
}

LProcessResult LLaunchApplicationWithCocoa(LProcessInterface& job, const char* bundlePath, const char* arguments,
                                           bool newInstance, unsigned launchWaitMs)
{
    if (!bundlePath) return 2;
    char name[256];
    BundleName(bundlePath, name, sizeof name);
    job.SetStatusF(0, "Launching %s", name);

    char program[PATH_MAX];
    if (!LLaunchApplicationGetProgram(bundlePath, program, sizeof program)) return 2;
    LStringListTemplate<char> argv;
    // The program's path is the first argument, as the argument vector convention asks; the split
    // arguments follow it.
    bool ok = argv.Add(program);
    if (arguments) {
        LCommandLineArgumentStringExpander expander(arguments);
        while (ok && !expander.IsAtEnd()) {
            const char* before = expander.position;
            if (expander.NextArgument()) ok = argv.Add(expander.GetArgument());
            // Ends the loop when a pass did not move the position, since IsAtEnd could then stay
            // false for ever.
            if (expander.position == before) break;
        }
    }
    if (!ok || !argv.items) return 2;

    const bool own = IsOwnProgram(bundlePath, program);
    // Our own program is exempt because this very process would be found in /proc: without the
    // test on own, a second copy could never be started unless newInstance was set.
    if (!newInstance && !own && IsProgramRunning(program)) return 0;

    // Created before the spawn, so that a failure here returns 2 with nothing started.
    LSignalObject launched;
    if (!launched.IsValid()) return 2;
    pid_t pid = -1;
    if (!LProcessSpawn(pid, program, argv.items, -1, -1)) return 2;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // Detached because nobody joins the collector: it lasts as long as the launched program, which
    // may outlive this job.
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t collector;
    pthread_create(&collector, &attr, &CollectLaunched, (void*)(intptr_t)pid);
    pthread_attr_destroy(&attr);
    // The program has been executed: that is its launch here.
    LPlatformLaunchAnnounce(bundlePath);
    launched.Signal();
    // A launch of our own program skips the wait, so neither a stop of the job nor the time limit
    // can change its result.
    if (own) return 0;
    const int waited = job.ProcessWaitSignal(launched, launchWaitMs);
    // 0 and 1 from the wait pass through as launched and stopped; any other result becomes 2.
    return waited == 0 ? 0 : waited == 1 ? 1
                                         : 2;
}
