// Quoting: an autostart Exec= line follows the desktop-entry rules (reserved characters inside
// double quotes, '"' '`' '$' '\' escaped there, then the string escape doubles every '\', and a
// literal '%' is "%%"). A systemd ExecStart= word is double-quoted with C escapes, "%%" for '%'
// and "$$" for '$', so no specifier or variable is expanded.
#include "LLaunchctlJobFiles.h"

#include <stdio.h>

namespace {

// Tells whether a string holds a byte below 0x20 or 0x7f. A line break passed through would end
// the key's line in the generated file and start another.
bool HasControl(const std::string& s)
{
    // Read as unsigned, since with a signed char the UTF-8 bytes from 0x80 up would be negative
    // and count as control characters.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

bool ArgumentsUsable(const LLaunchctlJob& job)
{
    // The order matters: the list, then the first string, must be known non-empty before its first
    // character is read. Later arguments may be empty.
    if (job.programArguments.empty() || job.programArguments[0].empty() || job.programArguments[0][0] != '/')
        return false;
    for (const std::string& a : job.programArguments)
        if (HasControl(a)) return false;
    return !HasControl(job.label);
}

// Works in two passes, quoting first and then doubling backslashes, so a$b becomes "a\$b" and
// finally "a\\$b", and one literal backslash ends up as four. 50% needs no quotes and becomes
// 50%%.
std::string DesktopQuote(const std::string& arg)
{
    static const char kReserved[] = " \t\"'\\><~|&;$*?#()`";
    // An empty argument must be written as "", or it would vanish from the command line.
    bool quote = arg.empty();
    for (char c : arg)
        for (const char* r = kReserved; *r; r++)
            if (c == *r) quote = true;
    std::string word;
    if (quote) word += '"';
    for (char c : arg) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) word += '\\';
        if (c == '%') word += '%';
        word += c;
    }
    if (quote) word += '"';
    // The string-value escape comes last: every backslash is written twice.
    std::string out;
    for (char c : word) {
        if (c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// Quotes every word, so spaces and empty arguments need no case of their own: cost $5 becomes
// "cost $$5".
std::string SystemdQuote(const std::string& arg)
{
    std::string out = "\"";
    for (char c : arg) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '%') out += '%';
        if (c == '$') out += '$';
        out += c;
    }
    return out + '"';
}

// -1 passes whatever the bounds are, so callers still have to test for it before using the value.
bool InRange(int v, int lo, int hi) { return v == -1 || (v >= lo && v <= hi); }

}  // namespace

bool LLaunchctlIsUsableLabel(const std::string& label)
{
    if (label.empty() || label[0] == '.' || label.size() > 200) return false;
    for (char c : label)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
              c == '_'))
            return false;
    return true;
}

bool LLaunchctlOnCalendar(const LLaunchctlCalendarEntry& e, std::string& out)
{
    // Comes before out is touched and keeps the weekday index below within the table's 0 to 7.
    if (!InRange(e.month, 1, 12) || !InRange(e.day, 1, 31) || !InRange(e.weekday, 0, 7) || !InRange(e.hour, 0, 23) ||
        !InRange(e.minute, 0, 59))
        return false;
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    char part[16];
    out.clear();
    if (e.weekday != -1) {
        out += kDays[e.weekday];
        out += ' ';
    }
    out += "*-";
    if (e.month == -1) {
        out += '*';
    } else {
        snprintf(part, sizeof part, "%02d", e.month);
        out += part;
    }
    out += '-';
    if (e.day == -1) {
        out += '*';
    } else {
        snprintf(part, sizeof part, "%02d", e.day);
        out += part;
    }
    out += ' ';
    if (e.hour == -1) {
        out += '*';
    } else {
        snprintf(part, sizeof part, "%02d", e.hour);
        out += part;
    }
    out += ':';
    if (e.minute == -1) {
        out += '*';
    } else {
        snprintf(part, sizeof part, "%02d", e.minute);
        out += part;
    }
    // Fixed seconds give one firing per matching minute. Weekday 7, day 3 and hour 18 alone give
    // "Sun *-*-03 18:*:00".
    out += ":00";
    return true;
}

// Does not look at runAtLoad; that choice is the caller's. On false, out is unchanged.
bool LLaunchctlDesktopEntry(const LLaunchctlJob& job, std::string& out)
{
    if (!ArgumentsUsable(job)) return false;
    out = "[Desktop Entry]\nType=Application\nName=" + job.label + "\nExec=";
    for (size_t i = 0; i < job.programArguments.size(); i++) {
        if (i) out += ' ';
        out += DesktopQuote(job.programArguments[i]);
    }
    out += "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
    return true;
}

bool LLaunchctlServiceUnit(const LLaunchctlJob& job, std::string& out)
{
    // The calendar is only tested for presence; its times go into the timer unit.
    if (!ArgumentsUsable(job) || job.calendar.empty()) return false;
    out = "[Unit]\nDescription=" + job.label + "\n\n[Service]\nType=exec\nExecStart=";
    for (size_t i = 0; i < job.programArguments.size(); i++) {
        if (i) out += ' ';
        out += SystemdQuote(job.programArguments[i]);
    }
    out += "\n";
    return true;
}

bool LLaunchctlTimerUnit(const LLaunchctlJob& job, std::string& out)
{
    if (!ArgumentsUsable(job) || job.calendar.empty()) return false;
    out = "[Unit]\nDescription=" + job.label + "\n\n[Timer]\n";
    for (const LLaunchctlCalendarEntry& e : job.calendar) {
        std::string when;
        // On failure here out already holds part of the unit, so it is meaningful only when true
        // is returned.
        if (!LLaunchctlOnCalendar(e, when)) return false;
        // One line per entry; systemd adds them up, so the timer fires when any of them matches.
        out += "OnCalendar=" + when + "\n";
    }
    out += "Unit=" + job.label + ".service\n\n[Install]\nWantedBy=timers.target\n";
    return true;
}
