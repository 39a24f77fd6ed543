// Deferred operations: a process started by a scheduled agent collects its loads and unloads;
// at will-terminate they go into a 0600 file of "unload PATH" / "load PATH" lines, and a second
// instance of the program replays the file after this one ended. The replay trusts nothing in
// the file it did not check: owner, permissions, verbs and the agent paths.
#import <AppKit/AppKit.h>

#include "services/LLaunchd.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "LPlatformMainQueue.h"
#include "LPlatformUserFolders.h"
#include "foundation/LFile.h"
#include "foundation/LFileLock.h"
#include "foundation/LProcessSpawn.h"
#include "services/LApplication.h"
#include "services/LExecutablePath.h"
#include "services/LLaunchctl.h"

const char kLLaunchdLabelPrefix[] = "com.tarvosoftware.ravelinftp";

LStringListTemplate<char> LLaunchd::lslPlistsToUnload;
LStringListTemplate<char> LLaunchd::lslPlistsToLoad;
bool LLaunchd::bTerminationMonitorOn = false;
char LLaunchd::szDeferredOperationsProgram[260] = "";

@interface LLaunchdTerminationObserver : NSObject
- (void)applicationWillTerminate:(NSNotification*)note;
@end

@implementation LLaunchdTerminationObserver
- (void)applicationWillTerminate:(NSNotification*)note
{
    LLaunchd::RunDeferredOperationsAtTermination();
}
@end

namespace {

bool FileExists(const char* path)
{
    struct stat st;
    return path && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

void AddOnce(LStringListTemplate<char>& list, const std::string& path)
{
    if (list.Find(path.c_str()) < 0) list.Add(path.c_str());
}

// Defers on the main queue; the block owns its copy of the path.
void Defer(const char* path, bool load)
{
    std::string* copy = new std::string(path);
    LPlatformMainQueueAsync(^{
        AddOnce(LLaunchd::lslPlistsToUnload, *copy);
        if (load) AddOnce(LLaunchd::lslPlistsToLoad, *copy);
        LLaunchd::CreateTerminationMonitor();
        delete copy;
    });
}

// An agent path the replay accepts: directly in the LaunchAgents folder, named for this program.
bool IsOwnAgentPath(const std::string& path)
{
    char folder[260];
    if (!LLaunchd::GetUserLaunchAgentsFolder(folder)) return false;
    size_t n = strlen(folder);
    if (path.size() <= n + 1 || path.compare(0, n, folder) != 0 || path[n] != '/') return false;
    std::string name = path.substr(n + 1);
    return name.find('/') == std::string::npos &&
           name.compare(0, sizeof kLLaunchdLabelPrefix - 1, kLLaunchdLabelPrefix) == 0 && name != "." && name != "..";
}

bool WriteAll(int fd, const std::string& text)
{
    for (size_t done = 0; done < text.size();) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += (size_t)n;
    }
    return true;
}

}  // namespace

bool LLaunchd::GetUserLaunchAgentsFolder(char* out)
{
    char home[260];
    out[0] = 0;
    if (!LPlatformGetHomeFolder(home, sizeof home)) return false;
    int n = snprintf(out, 260, "%s/Library/LaunchAgents", strcmp(home, "/") == 0 ? "" : home);
    if (n < 0 || n >= 260) {
        out[0] = 0;
        return false;
    }
    return true;
}

bool LLaunchd::WriteToUserLaunchAgentsFolder(const LPlist& plist, char* outPath)
{
    outPath[0] = 0;
    char folder[260];
    LStringLongTemplate<char> label;
    LPlistValue value;
    if (!GetUserLaunchAgentsFolder(folder) || !plist.GetValue("Label", value) ||
        !LPlist::ConvertFromValue(label, value) || !label.data || !label.data[0] || strchr(label.data, '/'))
        return false;
    if (!LFile::_EnsureFolder(folder, 0700)) return false;
    char path[260];
    int n = snprintf(path, sizeof path, "%s/%s.plist", folder, label.data);
    if (n < 0 || n >= (int)sizeof path) return false;
    if (!plist.WriteToFile(path) || chmod(path, 0644) != 0) return false;
    strcpy(outPath, path);
    return true;
}

bool LLaunchd::LaunchdLoad(const char* path)
{
    if (!FileExists(path)) return false;
    if (LApplication::bIsLaunchedFromScheduler) {
        Defer(path, true);
        return true;
    }
    LaunchdUnload(path);
    const char* args[] = {"load", "-Fw", path, nullptr};
    return LLaunchctlRun(args);
}

bool LLaunchd::LaunchdUnload(const char* path)
{
    if (!FileExists(path)) return false;
    if (LApplication::bIsLaunchedFromScheduler) {
        Defer(path, false);
        return true;
    }
    const char* args[] = {"unload", path, nullptr};
    return LLaunchctlRun(args);
}

void LLaunchd::CreateTerminationMonitor()
{
    if (bTerminationMonitorOn) return;
    bTerminationMonitorOn = true;
    // Lives as long as the process.
    LLaunchdTerminationObserver* observer = [LLaunchdTerminationObserver new];
    [[NSNotificationCenter defaultCenter] addObserver:observer
                                             selector:@selector(applicationWillTerminate:)
                                                 name:NSApplicationWillTerminateNotification
                                               object:nil];
}

bool LLaunchd::RunDeferredOperationsAtTermination()
{
    if (lslPlistsToUnload.GetCount() == 0 && lslPlistsToLoad.GetCount() == 0) return true;
    std::string text;
    for (size_t i = 0; i < lslPlistsToUnload.GetCount(); i++)
        text += std::string("unload ") + lslPlistsToUnload[i] + "\n";
    for (size_t i = 0; i < lslPlistsToLoad.GetCount(); i++)
        text += std::string("load ") + lslPlistsToLoad[i] + "\n";
    char folder[260], path[300];
    if (!LFile::GetTempFolder(folder)) return false;
    size_t n = strlen(folder);
    snprintf(path, sizeof path, "%s%s0XXXXXX", folder, n && folder[n - 1] == '/' ? "" : "/");
    int fd = mkostemp(path, O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = flock(fd, LOCK_EX) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok) {
        unlink(path);
        return false;
    }
    char exe[260];
    const char* program = szDeferredOperationsProgram;
    if (!program[0]) {
        if (!LGetExecutablePath(exe, sizeof exe)) {
            unlink(path);
            return false;
        }
        program = exe;
    }
    const char* argv[] = {program, "-call_launchctl_script", path, nullptr};
    pid_t pid;
    // Not waited for: it outlives this process.
    if (!LProcessSpawn(pid, program, argv, -1, -1)) {
        unlink(path);
        return false;
    }
    return true;
}

bool LLaunchd::RunDeferredOperationsFile(const char* path)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    bool ours = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == getuid();
    bool usable = ours && (st.st_mode & 077) == 0 && st.st_size < 65536 && flocktimed(fd, LOCK_SH, 1000) == 0;
    std::string text;
    if (usable) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) != 0) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                usable = false;
                break;
            }
            text.append(buffer, (size_t)n);
        }
    }
    close(fd);

    std::vector<std::pair<bool, std::string>> operations;  // (load, path)
    for (size_t at = 0; usable && at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        bool load = line.compare(0, 5, "load ") == 0;
        if (!load && line.compare(0, 7, "unload ") != 0) {
            usable = false;
            break;
        }
        std::string agent = line.substr(load ? 5 : 7);
        if (!IsOwnAgentPath(agent) || agent.find('\0') != std::string::npos) usable = false;
        operations.push_back(std::make_pair(load, agent));
    }
    if (ours) unlink(path);
    if (!usable) return false;
    bool ok = true;
    for (const auto& op : operations) {
        const char* loadArgs[] = {"load", "-Fw", op.second.c_str(), nullptr};
        const char* unloadArgs[] = {"unload", op.second.c_str(), nullptr};
        ok = LLaunchctlRun(op.first ? loadArgs : unloadArgs) && ok;
    }
    return ok;
}
