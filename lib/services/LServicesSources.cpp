/*
 * Gives the services their time and random numbers, from the system unless a replacement is set.
 * Each getter looks at its own atomic pointer first and falls back on the system source when that
 * is null.
 */
#include "services/LServicesSources.h"

#include "foundation/LSettingCipherKey.h"
#include "foundation/LStringHelpers.h"

#include <atomic>
#include <cstdlib>
#include <sys/time.h>

namespace {
std::atomic<LServicesClockFunction> gServicesClock{nullptr};
std::atomic<LServicesRandomFunction> gServicesRandom{nullptr};
std::atomic<LServicesRandomBytesFunction> gServicesRandomBytes{nullptr};
}  // namespace

void LServicesGetTime(int64_t& seconds, long& microseconds)
{
    // The pointer is loaded once into a local, so a change by another thread between the test and
    // the call cannot turn it null.
    if (LServicesClockFunction clock = gServicesClock.load()) {
        clock(seconds, microseconds);
        return;
    }
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    seconds = tv.tv_sec;
    microseconds = tv.tv_usec;
}

int64_t LServicesGetSeconds()
{
    int64_t s;
    long us;
    LServicesGetTime(s, us);
    return s;
}

void LServicesSetClock(LServicesClockFunction clock) { gServicesClock = clock; }

int LServicesRandom()
{
    if (LServicesRandomFunction random = gServicesRandom.load())
        return random();
    // Without a seed rand() behaves as after srand(1) and would repeat the same draws in each
    // process.
    if (!gbLRandomizeCalled)
        randomize();
    return rand();
}

void LServicesSetRandom(LServicesRandomFunction random) { gServicesRandom = random; }

bool LServicesRandomBytes(void* out, size_t length)
{
    if (LServicesRandomBytesFunction f = gServicesRandomBytes.load())
        return f(out, length);
    return _LSettingGetRandomBytes(out, length);
}

void LServicesSetRandomBytes(LServicesRandomBytesFunction randomBytes) { gServicesRandomBytes = randomBytes; }
