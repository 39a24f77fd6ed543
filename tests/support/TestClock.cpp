/*
 * Reads the monotonic clock, which setting the system time does not move.
 */
#include "TestClock.h"

#include <time.h>

long long TestNowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}
