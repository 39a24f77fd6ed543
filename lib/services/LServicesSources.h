// The clock and the random sources of the services, replaceable by tests.
#pragma once

#include <cstddef>
#include <cstdint>

// The wall clock: seconds since 1970 and microseconds within the second.
typedef void (*LServicesClockFunction)(int64_t& seconds, long& microseconds);
void LServicesGetTime(int64_t& seconds, long& microseconds);
int64_t LServicesGetSeconds();
// Null puts the wall clock back.
void LServicesSetClock(LServicesClockFunction clock);

// The general-purpose generator (rand(), seeded once per process by randomize()): shuffles and
// split-test draws, never identifiers or secrets.
typedef int (*LServicesRandomFunction)();
int LServicesRandom();
void LServicesSetRandom(LServicesRandomFunction random);

// The system's random source (getrandom): identifiers. False when it gives nothing.
typedef bool (*LServicesRandomBytesFunction)(void* out, size_t length);
bool LServicesRandomBytes(void* out, size_t length);
void LServicesSetRandomBytes(LServicesRandomBytesFunction randomBytes);
