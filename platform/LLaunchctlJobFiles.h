// What the launchctl stand-in makes of an agent property list on this platform: RunAtLoad becomes
// an XDG autostart entry, StartCalendarInterval a systemd user timer with its service. The texts
// are built here from a job already read; nothing here touches files.
#pragma once

#include <string>
#include <vector>

// One calendar dictionary; -1 means the key is absent (any value matches).
struct LLaunchctlCalendarEntry {
    int month = -1;    // 1 to 12
    int day = -1;      // 1 to 31
    int weekday = -1;  // 0 Sunday to 6 Saturday (7 is Sunday too)
    int hour = -1;     // 0 to 23
    int minute = -1;   // 0 to 59
};

struct LLaunchctlJob {
    std::string label;
    std::vector<std::string> programArguments;  // the first is the absolute program path
    bool runAtLoad = false;
    std::vector<LLaunchctlCalendarEntry> calendar;  // empty: no StartCalendarInterval
};

// Labels name files: letters, digits, '.', '-' and '_' only, not starting with '.'.
bool LLaunchctlIsUsableLabel(const std::string& label);

// The OnCalendar= value of one entry ("Mon *-*-* 09:05:00"). False for a value out of range.
bool LLaunchctlOnCalendar(const LLaunchctlCalendarEntry& entry, std::string& out);

// The autostart entry (<label>.desktop). False when an argument cannot be written (a control
// character) or the program path is not absolute.
bool LLaunchctlDesktopEntry(const LLaunchctlJob& job, std::string& out);

// The <label>.service and <label>.timer units. False as above, or when there is no calendar
// entry or one of them is out of range.
bool LLaunchctlServiceUnit(const LLaunchctlJob& job, std::string& out);
bool LLaunchctlTimerUnit(const LLaunchctlJob& job, std::string& out);
