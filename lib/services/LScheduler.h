// Scheduled relaunches: an agent "com.tarvosoftware.ravelinftp.schedule.<name>" that starts the
// program with "-scheduled_launch" at a calendar time (daily, on weekdays, or once a year).
#pragma once

#include <stdint.h>
#include <time.h>

class LScheduler {
public:
    unsigned char bDaily = 0;
    unsigned char bWeekly = 0;
    uint32_t uWeekdayMask = 0;  // bit 0 Sunday to bit 6 Saturday

    // Writes the agent for the local time of when (a time with seconds counts from the next whole
    // minute) and loads it. programPath must be absolute; null or relative: this executable.
    // extraArgument may be null or empty. Always true.
    bool Add(const char* name, const char* programPath, const char* extraArgument, time_t when);
    // Unloads the agent when launchctl knows it, then deletes its file.
    bool Delete(const char* name);

    // The agent's label and file path (260 bytes each). False when they do not fit.
    static bool GetLabel(const char* name, char* out);
    static bool GetPath(const char* name, char* out);
};
