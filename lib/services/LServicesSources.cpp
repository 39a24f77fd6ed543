#include "services/LServicesSources.h"

#include "foundation/LSettingCipherKey.h"
#include "foundation/LStringHelpers.h"

#include <atomic>
#include <cstdlib>
#include <sys/time.h>

namespace {
std::atomic<LServicesClockFunction> gClock{nullptr};
std::atomic<LServicesRandomFunction> gRandom{nullptr};
std::atomic<LServicesRandomBytesFunction> gRandomBytes{nullptr};
} // namespace

void LServicesGetTime(int64_t& seconds, long& microseconds)
{
    if (LServicesClockFunction clock = gClock.load()) {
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

void LServicesSetClock(LServicesClockFunction clock) { gClock = clock; }

int LServicesRandom()
{
    if (LServicesRandomFunction random = gRandom.load())
        return random();
    if (!gbLRandomizeCalled)
        randomize();
    return rand();
}

void LServicesSetRandom(LServicesRandomFunction random) { gRandom = random; }

bool LServicesRandomBytes(void* out, size_t length)
{
    if (LServicesRandomBytesFunction f = gRandomBytes.load())
        return f(out, length);
    return _LSettingGetRandomBytes(out, length);
}

void LServicesSetRandomBytes(LServicesRandomBytesFunction randomBytes) { gRandomBytes = randomBytes; }
