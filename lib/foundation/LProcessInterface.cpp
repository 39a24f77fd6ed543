// Defaults of the job interface, and the void, nested and sub-process interfaces.
#include "foundation/LProcessInterface.h"

#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <time.h>

// The base class reduces the unlimited waits to the timed ones and the formatted reports to the
// plain ones, so an implementation has to supply only the stop check and three waits. The nested
// classes pass control up to a parent and can be stacked, each level adjusting status and progress
// on the way.
int LProcessInterface::ProcessWaitUntilStopped() { return ProcessWait(LWAIT_FOREVER); }
int LProcessInterface::ProcessWaitSignalForever(LSignalObjectRef ref) { return ProcessWaitSignal(ref, LWAIT_FOREVER); }
int LProcessInterface::ProcessWaitSignalObjectGroupForever(LSignalObjectGroup& group)
{
    return ProcessWaitSignalObjectGroup(group, LWAIT_FOREVER);
}
void LProcessInterface::SetError(const char*) {}
void LProcessInterface::SetStatus(const char*, int) {}
void LProcessInterface::SetProgress(double) {}
void LProcessInterface::SetProgressIndeterminateOn() {}
void LProcessInterface::SetProgressIndeterminateOff() {}

void LProcessInterface::SetErrorF(const char* format, ...)
{
    char text[8192];
    va_list args;
    va_start(args, format);
    // After a negative return the buffer contents can't be relied on, so an empty text is
    // reported. Too long a text is not an error here and arrives cut.
    if (vsnprintf(text, sizeof text, format, args) < 0) text[0] = 0;
    va_end(args);
    SetError(text);
}

void LProcessInterface::SetStatusF(int line, const char* format, ...)
{
    char text[8192];
    va_list args;
    va_start(args, format);
    if (vsnprintf(text, sizeof text, format, args) < 0) text[0] = 0;
    va_end(args);
    SetStatus(text, line);
}

// --- LProcessInterfaceVoid

bool LProcessInterfaceVoid::IsToStop() { return false; }

int LProcessInterfaceVoid::ProcessWait(unsigned ms)
{
    // Sleep until an absolute point on the monotonic clock, so interrupts only resume the sleep.
    struct timespec until;
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += ms / 1000;
    until.tv_nsec += (long)(ms % 1000) * 1000000L;
    // The nanoseconds must stay below one second or the sleep is refused. For 2500 ms from 0.7 s
    // the sum is 2 s and 1200000000 ns, carried to 3 s and 200000000 ns. Both parts are under a
    // second, so one carry is enough.
    if (until.tv_nsec >= 1000000000L) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000L;
    }
    // This call returns the error number itself instead of setting errno.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
    return 0;
}

int LProcessInterfaceVoid::ProcessWaitSignal(LSignalObjectRef ref, unsigned ms) { return ref.Wait(ms); }

int LProcessInterfaceVoid::ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms)
{
    if (group.count == 0) return 2;
    const int r = LSignalObjectPoll(group.entries, group.count, ms);
    if (r <= 0) return 2;
    // A positive count can also come from an error or hang-up, so only POLLIN counts as raised.
    for (size_t i = 0; i < group.count; ++i)
        if (group.entries[i].revents & POLLIN) return 0;
    return 2;
}

// --- LProcessInterfaceNested

bool LProcessInterfaceNested::IsToStop() { return parent->IsToStop(); }
int LProcessInterfaceNested::ProcessWait(unsigned ms) { return parent->ProcessWait(ms); }
int LProcessInterfaceNested::ProcessWaitSignal(LSignalObjectRef ref, unsigned ms)
{
    return parent->ProcessWaitSignal(ref, ms);
}
int LProcessInterfaceNested::ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms)
{
    return parent->ProcessWaitSignalObjectGroup(group, ms);
}
// The unlimited waits are forwarded too, so a parent that overrides them has its own version used.
int LProcessInterfaceNested::ProcessWaitUntilStopped() { return parent->ProcessWaitUntilStopped(); }
int LProcessInterfaceNested::ProcessWaitSignalForever(LSignalObjectRef ref) { return parent->ProcessWaitSignalForever(ref); }
int LProcessInterfaceNested::ProcessWaitSignalObjectGroupForever(LSignalObjectGroup& group)
{
    return parent->ProcessWaitSignalObjectGroupForever(group);
}
void LProcessInterfaceNested::SetError(const char* text) { parent->SetError(text); }

// --- LProcessInterfaceSubProcess

void LProcessInterfaceSubProcess::SetStatus(const char* text, int line) { parent->SetStatus(text, line + 1); }
// With offset 0.05 and scale 0.95, a fraction of 0.5 reaches the parent as 0.525 and 1.0 as 1.0.
void LProcessInterfaceSubProcess::SetProgress(double fraction) { parent->SetProgress(offset + fraction * scale); }
void LProcessInterfaceSubProcess::SetProgressIndeterminateOn() {}
void LProcessInterfaceSubProcess::SetProgressIndeterminateOff() {}

// Skips the shift so that recursion does not push the text down a line per level.
void LProcessInterfaceRecursiveSubProcess::SetStatus(const char* text, int line) { parent->SetStatus(text, line); }
