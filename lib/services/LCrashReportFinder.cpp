/*
 * Finds the newest crash report in the user's DiagnosticReports folder and accepts it only when it
 * belongs to this program. LMacGetLatestCrashReportFor does the search: it dates each file named
 * after the product, from the name or from the text, then picks the latest. The other two
 * functions supply the running executable's path, and one of them repeats the search until a fresh
 * report turns up. Report times are converted from local time, so they can be compared with
 * time(). The caller's outPath needs 260 bytes and is empty whenever the result is false.
 */
#include "services/LCrashReportFinder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LPlatformBundle.h"
#include "LPlatformUserFolders.h"
#include "foundation/LFileLock.h"
#include "services/LExecutablePath.h"

// With no pause before the first search, 12 polls 5000 ms apart make 11 pauses, about 55 seconds
// in all.
unsigned LCrashHandlerWait::uPolls = 12;
unsigned LCrashHandlerWait::uPollMs = 5000;

namespace {

const char kProduct[] = "RavelinFTP";

time_t LocalTime(int y, int mo, int d, int h, int mi, int s)
{
    struct tm t = {};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    // -1 lets mktime work out whether summer time applied on that day.
    t.tm_isdst = -1;
    return mktime(&t);
}

bool EndsWith(const std::string& s, const char* tail)
{
    size_t n = strlen(tail);
    // The length is compared first, as the unsigned subtraction would wrap for a string shorter
    // than the tail.
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The text after the label and its blanks.
const char* After(const char* line, const char* label)
{
    // Null means that the line does not begin with the label. Otherwise the result points into
    // line and is good only until the next line is read.
    size_t n = strlen(label);
    if (strncmp(line, label, n) != 0) return nullptr;
    line += n;
    while (*line == ' ' || *line == '\t')
        line++;
    return line;
}

// Path: holds this program when, from the bundle folder's name (or the executable's name when
// it is not in a bundle) on, it equals this program's executable path.
bool SameProgram(const char* reported, const char* exe)
{
    char bundle[4096];
    std::string key;
    if (LPlatformGetApplicationBundlePath(bundle, sizeof bundle)) {
        const char* slash = strrchr(bundle, '/');
        key = slash ? slash + 1 : bundle;
    } else {
        const char* slash = strrchr(exe, '/');
        key = slash ? slash + 1 : exe;
    }
    // An empty key would be found at the start of any path, so it cannot serve for the comparison.
    if (key.empty()) return false;
    const char* inReport = strstr(reported, key.c_str());
    const char* inExe = strstr(exe, key.c_str());
    // Only the part from the key on has to agree. With the bundle "A.app", "/x/A.app/run" and
    // "/y/A.app/run" match, so a program that was moved still knows its report.
    return inReport && inExe && strcmp(inReport, inExe) == 0;
}

// A time of 0 means that no date was found. Entries that are not ours are kept too, since they
// count when the newest time is determined.
struct Examined {
    std::string path;
    time_t time = 0;
    bool ours = false;
};

void ReadReport(const std::string& path, const char* exe, Examined& e)
{
    // O_NOFOLLOW refuses a link as the file itself, and O_NONBLOCK keeps the open from hanging on
    // a pipe. A failure leaves the entry undated and not ours.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) return;
    // A report whose lock cannot be had in time is passed over; a later poll can read it.
    if (flocktimed(fd, LOCK_SH, 1000) != 0) {
        close(fd);
        return;
    }
    FILE* f = fdopen(fd, "r");
    // From a successful fdopen on, the stream owns the descriptor and fclose closes it; only this
    // failure path has to close it directly.
    if (!f) {
        close(fd);
        return;
    }
    bool process = false, program = false, identifier = false, version = false, date = false;
    char line[260];
    while (fgets(line, sizeof line, f)) {
        size_t n = strlen(line);
        // A full buffer of 259 characters without a newline means that the line goes on.
        bool cut = n == sizeof line - 1 && line[n - 1] != '\n';
        while (n && (line[n - 1] == '\n' || line[n - 1] == '\r'))
            line[--n] = 0;
        if (cut) {  // the rest of a long line is not a line of its own
            int c;
            while ((c = fgetc(f)) != EOF && c != '\n') {
            }
        }
        const char* v;
        if ((v = After(line, "Process:")) && strstr(v, kProduct))
            process = true;
        else if ((v = After(line, "Path:")) && SameProgram(v, exe))
            program = true;
        else if ((v = After(line, "Identifier:")) && strcmp(v, "com.tarvosoftware.ravelinftp") == 0)
            identifier = true;
        else if ((v = After(line, "Version:")) && strncmp(v, "5.00", 4) == 0 && (v[4] == 0 || v[4] == ' ' || v[4] == '\t'))
            version = true;
        else if ((v = After(line, "Date/Time:")) && !date) {
            // Only the first such line counts. It is marked as seen even when it cannot be parsed,
            // and the time then stays 0.
            date = true;
            int y, mo, d, h, mi, s;
            if (sscanf(v, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) == 6) e.time = LocalTime(y, mo, d, h, mi, s);
        }
    }
    fclose(f);
    // All five lines must have been met, so a report that is still incomplete is not taken for
    // ours.
    e.ours = process && program && identifier && version && date;
}

}  // namespace

bool LMacGetLatestCrashReportFor(const char* exe, char* outPath, time_t& outTime)
{
    outPath[0] = 0;
    outTime = 0;
    char home[4096];
    if (!LPlatformGetHomeFolder(home, sizeof home)) return false;
    // A home of "/" is replaced by nothing, which avoids a path starting with two slashes.
    std::string folder = std::string(strcmp(home, "/") == 0 ? "" : home) + "/Library/Logs/DiagnosticReports";
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    std::vector<Examined> files;
    while (dirent* entry = readdir(dir)) {
        // The limit counts the files that matched the product's name, as others are not stored.
        if (files.size() >= 1000) break;
        std::string name = entry->d_name;
        if (name.compare(0, sizeof kProduct - 1, kProduct) != 0) continue;
        Examined e;
        e.path = folder + "/" + name;
        if (EndsWith(name, ".ips")) {
            size_t dash = name.find('-');
            int y, mo, d, h, mi, s;
            // An .ips file is judged by its name alone and not opened. After the first dash,
            // "2031-02-03-040506" reads as 04:05:06 on that day, the two-digit widths splitting
            // the last group.
            if (dash != std::string::npos &&
                sscanf(name.c_str() + dash + 1, "%d-%d-%d-%2d%2d%2d", &y, &mo, &d, &h, &mi, &s) == 6) {
                e.time = LocalTime(y, mo, d, h, mi, s);
                e.ours = true;
            }
        } else {
            ReadReport(e.path, exe, e);
        }
        files.push_back(e);
    }
    closedir(dir);
    time_t newest = 0;
    // All entries take part, ours or not. If the newest belongs to another program the result is
    // false, and an older report of ours is not offered instead.
    for (const Examined& e : files)
        newest = std::max(newest, e.time);
    if (newest == 0) return false;
    // Of several reports of ours with the same newest time, the first in directory order wins. The
    // length test leaves room for the terminator in 260 bytes.
    for (const Examined& e : files)
        if (e.ours && e.time == newest && e.path.size() < 260) {
            strcpy(outPath, e.path.c_str());
            outTime = e.time;
            return true;
        }
    return false;
}

bool LMacGetLatestCrashReport(char* outPath)
{
    char exe[4096];
    time_t when;
    if (!LGetExecutablePath(exe, sizeof exe)) {
        outPath[0] = 0;
        return false;
    }
    return LMacGetLatestCrashReportFor(exe, outPath, when);
}

bool LDebugCrashHandlerFindFreshReport(char* outPath)
{
    time_t start = time(nullptr);
    char exe[4096];
    outPath[0] = 0;
    if (!LGetExecutablePath(exe, sizeof exe)) return false;
    for (unsigned i = 0; i < LCrashHandlerWait::uPolls; i++) {
        if (i) usleep(LCrashHandlerWait::uPollMs * 1000u);
        time_t when;
        // Accepts reports dated up to 10 seconds before the call, since the crash can precede the
        // start of the search.
        if (LMacGetLatestCrashReportFor(exe, outPath, when) && when >= start - 10) return true;
        // Drops the path of an older report, so that it is not left in outPath when the polls run
        // out.
        outPath[0] = 0;
    }
    return false;
}
