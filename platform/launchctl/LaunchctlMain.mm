// ravelin-launchctl: the launchd control tool's verbs over this desktop.
//   load [-F] [-w] PLIST   read an agent of ~/Library/LaunchAgents and set it up
//   unload PLIST           take down the agent that PLIST names
//   list LABEL             exit 0 when the job is loaded
//   remove LABEL           take down the job by its label
// RunAtLoad writes an autostart entry (the program starts at the next login, never now);
// StartCalendarInterval writes a systemd user timer and service and enables the timer with
// `systemctl --user` (RAVELIN_SYSTEMCTL, else the build's path). Loaded jobs are recorded in a
// 0700 registry folder under the data folder, one file per label. Any job that cannot be carried
// out whole exits 1 and leaves nothing behind; wrong usage exits 2.
#import <Foundation/Foundation.h>

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "LLaunchctlJobFiles.h"
#include "LPlatformToolPaths.h"
#include "LPlatformUserFolders.h"

extern char** environ;

namespace {

const char* gVerb = "launchctl";

int Fail(const char* what, const std::string& detail)
{
    fprintf(stderr, "%s: %s: %s\n", gVerb, what, detail.c_str());
    return 1;
}

std::string Home()
{
    char home[PATH_MAX];
    return LPlatformGetHomeFolder(home, sizeof home) ? std::string(home) : std::string();
}

std::string XdgFolder(const char* variable, const char* fallback)
{
    const char* v = getenv(variable);
    if (v && v[0] == '/') return v;
    std::string home = Home();
    return home.empty() ? std::string() : home + "/" + fallback;
}

bool MakeFolders(const std::string& path)
{
    for (size_t i = 1; i <= path.size(); i++) {
        if (i != path.size() && path[i] != '/') continue;
        std::string part = path.substr(0, i);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string RegistryFolder()
{
    std::string data = XdgFolder("XDG_DATA_HOME", ".local/share");
    return data.empty() ? data : data + "/RavelinFTP/launchctl";
}
std::string AutostartFolder()
{
    std::string c = XdgFolder("XDG_CONFIG_HOME", ".config");
    return c.empty() ? c : c + "/autostart";
}
std::string UnitFolder()
{
    std::string c = XdgFolder("XDG_CONFIG_HOME", ".config");
    return c.empty() ? c : c + "/systemd/user";
}

// Writes text to path in one step (a temporary file renamed over it).
bool WriteWhole(const std::string& path, const std::string& text, mode_t mode)
{
    std::string temp = path + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back(0);
    int fd = mkstemp(name.data());
    if (fd < 0) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < text.size();) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += (size_t)n;
    }
    ok = ok && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok && rename(name.data(), path.c_str()) != 0) ok = false;
    if (!ok) unlink(name.data());
    return ok;
}

bool ReadWhole(const std::string& path, std::string& text)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    char buffer[4096];
    ssize_t n;
    text.clear();
    while ((n = read(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buffer, (size_t)n);
    }
    close(fd);
    return n == 0;
}

// Runs systemctl --user with the arguments; true on exit status 0.
bool Systemctl(const std::vector<std::string>& args)
{
    const char* tool = getenv("RAVELIN_SYSTEMCTL");
    if (!tool || tool[0] != '/') tool = LPlatformSystemctlPath();
    std::vector<std::string> words = {tool, "--user"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, tool, nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The plist must be a regular file of this user directly in ~/Library/LaunchAgents.
bool CheckPlistPath(const char* path, std::string& why)
{
    std::string home = Home();
    if (home.empty()) return why = "no home folder", false;
    char agents[PATH_MAX], folder[PATH_MAX];
    if (!realpath((home + "/Library/LaunchAgents").c_str(), agents)) return why = "no LaunchAgents folder", false;
    std::string p = path;
    size_t slash = p.rfind('/');
    if (p.empty() || p[0] != '/' || slash == std::string::npos) return why = "not an absolute path", false;
    std::string dir = slash == 0 ? "/" : p.substr(0, slash);
    if (!realpath(dir.c_str(), folder) || strcmp(folder, agents) != 0) return why = "not in ~/Library/LaunchAgents", false;
    struct stat st;
    if (lstat(path, &st) != 0) return why = strerror(errno), false;
    if (!S_ISREG(st.st_mode) || st.st_uid != getuid()) return why = "not a file of this user", false;
    return true;
}

bool IntValue(id value, int& out)
{
    if (![value isKindOfClass:[NSNumber class]]) return false;
    long long v = [value longLongValue];
    if (v < 0 || v > 100) return false;
    out = (int)v;
    return true;
}

bool ReadCalendarEntry(id value, LLaunchctlCalendarEntry& e)
{
    if (![value isKindOfClass:[NSDictionary class]]) return false;
    for (id key in value) {
        id v = [value objectForKey:key];
        int* field = nullptr;
        if ([key isEqual:@"Month"])
            field = &e.month;
        else if ([key isEqual:@"Day"])
            field = &e.day;
        else if ([key isEqual:@"Weekday"])
            field = &e.weekday;
        else if ([key isEqual:@"Hour"])
            field = &e.hour;
        else if ([key isEqual:@"Minute"])
            field = &e.minute;
        if (!field || !IntValue(v, *field)) return false;
    }
    std::string unused;
    return LLaunchctlOnCalendar(e, unused);
}

bool BoolValue(id value, bool& out)
{
    if (![value isKindOfClass:[NSNumber class]]) return false;
    out = [value boolValue];
    return true;
}

// Reads the agent; keys this desktop cannot carry out refuse the job.
bool ReadJob(const char* path, LLaunchctlJob& job, std::string& why)
{
    NSDictionary* d = [NSDictionary dictionaryWithContentsOfFile:[NSString stringWithUTF8String:path]];
    if (![d isKindOfClass:[NSDictionary class]]) return why = "not a property list", false;
    for (id key in d) {
        id v = [d objectForKey:key];
        if ([key isEqual:@"Label"]) {
            if (![v isKindOfClass:[NSString class]]) return why = "Label is not a string", false;
            job.label = [v UTF8String];
        } else if ([key isEqual:@"ProgramArguments"]) {
            if (![v isKindOfClass:[NSArray class]]) return why = "ProgramArguments is not an array", false;
            for (id a in v) {
                if (![a isKindOfClass:[NSString class]]) return why = "ProgramArguments holds a non-string", false;
                job.programArguments.push_back([a UTF8String]);
            }
        } else if ([key isEqual:@"RunAtLoad"]) {
            if (!BoolValue(v, job.runAtLoad)) return why = "RunAtLoad is not a boolean", false;
        } else if ([key isEqual:@"KeepAlive"]) {
            bool keep;
            if (!BoolValue(v, keep)) return why = "KeepAlive is not a boolean", false;
            if (keep) return why = "KeepAlive is not supported", false;
        } else if ([key isEqual:@"StartCalendarInterval"]) {
            NSArray* list = [v isKindOfClass:[NSArray class]] ? v : [NSArray arrayWithObject:v];
            for (id e in list) {
                LLaunchctlCalendarEntry entry;
                if (!ReadCalendarEntry(e, entry)) return why = "bad StartCalendarInterval", false;
                job.calendar.push_back(entry);
            }
        } else {
            return why = std::string("unsupported key ") + [[key description] UTF8String], false;
        }
    }
    if (!LLaunchctlIsUsableLabel(job.label)) return why = "no usable Label", false;
    if (job.programArguments.empty() || job.programArguments[0].empty() || job.programArguments[0][0] != '/')
        return why = "the program path is not absolute", false;
    return true;
}

std::string RegistryFile(const std::string& label) { return RegistryFolder() + "/" + label; }

// Registry file: "file PATH" for every file made, "timer UNIT" for an enabled timer.
struct Entry {
    std::vector<std::string> files;
    std::string timer;
};

bool ReadEntry(const std::string& label, Entry& entry)
{
    std::string text;
    if (!LLaunchctlIsUsableLabel(label) || !ReadWhole(RegistryFile(label), text)) return false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.compare(0, 5, "file ") == 0) {
            std::string f = line.substr(5);
            // Only files this tool makes: the job's own names in the two folders.
            if (f == AutostartFolder() + "/" + label + ".desktop" || f == UnitFolder() + "/" + label + ".service" ||
                f == UnitFolder() + "/" + label + ".timer")
                entry.files.push_back(f);
        } else if (line == "timer " + label + ".timer") {
            entry.timer = line.substr(6);
        }
    }
    return true;
}

// Takes a loaded job down; true when everything went.
bool TakeDown(const std::string& label)
{
    Entry entry;
    if (!ReadEntry(label, entry)) return false;
    bool ok = true;
    if (!entry.timer.empty()) ok = Systemctl({"disable", "--now", entry.timer}) && ok;
    for (const std::string& f : entry.files)
        unlink(f.c_str());
    if (!entry.timer.empty()) ok = Systemctl({"daemon-reload"}) && ok;
    unlink(RegistryFile(label).c_str());
    return ok;
}

int Load(const char* path)
{
    std::string why;
    if (!CheckPlistPath(path, why)) return Fail(path, why);
    LLaunchctlJob job;
    if (!ReadJob(path, job, why)) return Fail(path, why);
    if (!MakeFolders(RegistryFolder())) return Fail("registry", strerror(errno));
    chmod(RegistryFolder().c_str(), 0700);
    struct stat st;
    if (stat(RegistryFile(job.label).c_str(), &st) == 0 && !TakeDown(job.label))
        return Fail(job.label.c_str(), "the loaded job could not be taken down");

    Entry made;
    std::string text;
    bool ok = true;
    if (job.runAtLoad) {
        std::string f = AutostartFolder() + "/" + job.label + ".desktop";
        ok = LLaunchctlDesktopEntry(job, text) && MakeFolders(AutostartFolder()) && WriteWhole(f, text, 0644);
        if (ok) made.files.push_back(f);
    }
    if (ok && !job.calendar.empty()) {
        std::string service = UnitFolder() + "/" + job.label + ".service";
        std::string timer = UnitFolder() + "/" + job.label + ".timer";
        std::string timerText;
        ok = LLaunchctlServiceUnit(job, text) && LLaunchctlTimerUnit(job, timerText) && MakeFolders(UnitFolder()) &&
             WriteWhole(service, text, 0644);
        if (ok) made.files.push_back(service);
        ok = ok && WriteWhole(timer, timerText, 0644);
        if (ok) made.files.push_back(timer);
        // Enabling starts the timer, not the program.
        ok = ok && Systemctl({"daemon-reload"}) && Systemctl({"enable", "--now", job.label + ".timer"});
        if (ok) made.timer = job.label + ".timer";
    }
    std::string record;
    for (const std::string& f : made.files)
        record += "file " + f + "\n";
    if (!made.timer.empty()) record += "timer " + made.timer + "\n";
    if (ok) ok = WriteWhole(RegistryFile(job.label), record, 0600);
    if (!ok) {
        if (!made.timer.empty()) Systemctl({"disable", "--now", made.timer});
        for (const std::string& f : made.files)
            unlink(f.c_str());
        if (!job.calendar.empty()) Systemctl({"daemon-reload"});
        return Fail(job.label.c_str(), "could not be loaded");
    }
    return 0;
}

int Unload(const char* path)
{
    std::string why;
    if (!CheckPlistPath(path, why)) return Fail(path, why);
    LLaunchctlJob job;
    if (!ReadJob(path, job, why)) return Fail(path, why);
    struct stat st;
    if (stat(RegistryFile(job.label).c_str(), &st) != 0) return Fail(job.label.c_str(), "not loaded");
    return TakeDown(job.label) ? 0 : Fail(job.label.c_str(), "could not be taken down whole");
}

int List(const char* label)
{
    struct stat st;
    if (!LLaunchctlIsUsableLabel(label) || stat(RegistryFile(label).c_str(), &st) != 0)
        return Fail(label, "no such job");
    printf("{\n\t\"Label\" = \"%s\";\n};\n", label);
    return 0;
}

int Remove(const char* label)
{
    struct stat st;
    if (!LLaunchctlIsUsableLabel(label) || stat(RegistryFile(label).c_str(), &st) != 0)
        return Fail(label, "no such job");
    return TakeDown(label) ? 0 : Fail(label, "could not be taken down whole");
}

int Usage()
{
    fprintf(stderr, "usage: launchctl load [-F] [-w] PLIST | unload PLIST | list LABEL | remove LABEL\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    NSAutoreleasePool* pool = [NSAutoreleasePool new];
    int result;
    if (argc < 3) {
        result = Usage();
    } else {
        gVerb = argv[1];
        std::string verb = argv[1];
        if (verb == "load") {
            int i = 2;
            while (i < argc - 1 && argv[i][0] == '-' && strspn(argv[i] + 1, "Fw") == strlen(argv[i] + 1) && argv[i][1])
                i++;
            result = i == argc - 1 ? Load(argv[i]) : Usage();
        } else if (argc != 3) {
            result = Usage();
        } else if (verb == "unload") {
            result = Unload(argv[2]);
        } else if (verb == "list") {
            result = List(argv[2]);
        } else if (verb == "remove") {
            result = Remove(argv[2]);
        } else {
            result = Usage();
        }
    }
    [pool release];
    return result;
}
