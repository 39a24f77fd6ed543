// Time helpers for tests: UTC instants from calendar fields, and a time zone pinned for a scope.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

// The instant of a UTC calendar time.
inline time_t TestUtc(int year, int month, int day, int hour, int minute, int second)
{
    struct tm f = {};
    f.tm_year = year - 1900;
    f.tm_mon = month - 1;
    f.tm_mday = day;
    f.tm_hour = hour;
    f.tm_min = minute;
    f.tm_sec = second;
    return timegm(&f);
}

// Sets TZ for the test and restores it afterwards.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        const char* old = getenv("TZ");
        hadOld_ = old != nullptr;
        if (old) oldValue_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (hadOld_)
            setenv("TZ", oldValue_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool hadOld_ = false;
    std::string oldValue_;
};
