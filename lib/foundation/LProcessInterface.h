// The job interface. Every long operation is a free function Process...(LProcessInterface& job, ...)
// that asks the interface whether to stop, waits through it and reports status, progress and
// errors to it. What a wait means is up to the implementation (a modal progress window pumps
// the user interface, a thread waits on its own stop signal, ...).
//
// Wait results, for every implementation:
//   ProcessWait:                      1 a stop was requested within the time, 0 the time elapsed.
//   ProcessWaitSignal(/ObjectGroup):  0 a signal was raised, 1 a stop was requested,
//                                     2 time-out or error.
// A time of LWAIT_FOREVER (0xFFFFFFFF) ms means no limit.
// A job interface belongs to the thread that runs the job.
#pragma once

#include "foundation/LSignalObject.h"

// Result of every job: 0 done, 1 stopped at the user's request, 2 failed (normally after SetError).
typedef int LProcessResult;

class LProcessInterface {
public:
    virtual bool IsToStop() = 0;
    virtual int ProcessWait(unsigned ms) = 0;
    virtual int ProcessWaitSignal(LSignalObjectRef ref, unsigned ms) = 0;
    virtual int ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms) = 0;
    virtual int ProcessWaitUntilStopped();                       // ProcessWait(forever)
    virtual int ProcessWaitSignalForever(LSignalObjectRef ref);  // ProcessWaitSignal(ref, forever)
    virtual int ProcessWaitSignalObjectGroupForever(LSignalObjectGroup& group);
    virtual void SetError(const char* text);  // the defaults do nothing
    virtual void SetStatus(const char* text, int line);
    virtual void SetProgress(double fraction);  // 0.0 to 1.0
    virtual void SetProgressIndeterminateOn();
    virtual void SetProgressIndeterminateOff();

    // Format with the platform's vsnprintf (full conversion and flag set) into 8192 bytes (text cut
    // at 8191), then SetError(text) / SetStatus(text, line).
    void SetErrorF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void SetStatusF(int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

protected:
    // Not virtual: a job interface is never deleted through this type.
    ~LProcessInterface() {}
};

// Never stops and shows nothing. ProcessWait sleeps the whole time and returns 0; the signal
// waits return 0 when readable, 2 on time-out or error (an empty group: 2 at once).
class LProcessInterfaceVoid : public LProcessInterface {
public:
    bool IsToStop() override;
    int ProcessWait(unsigned ms) override;
    int ProcessWaitSignal(LSignalObjectRef ref, unsigned ms) override;
    int ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms) override;
};

// Forwards IsToStop, every wait and SetError to the parent (borrowed; it must outlive this).
// SetStatus, SetProgress and the indeterminate switches are the base's (nothing).
class LProcessInterfaceNested : public LProcessInterface {
public:
    LProcessInterface* parent;

    explicit LProcessInterfaceNested(LProcessInterface& parentJob) : parent(&parentJob) {}
    explicit LProcessInterfaceNested(LProcessInterface* parentJob) : parent(parentJob) {}  // not null

    bool IsToStop() override;
    int ProcessWait(unsigned ms) override;
    int ProcessWaitSignal(LSignalObjectRef ref, unsigned ms) override;
    int ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms) override;
    int ProcessWaitUntilStopped() override;
    int ProcessWaitSignalForever(LSignalObjectRef ref) override;
    int ProcessWaitSignalObjectGroupForever(LSignalObjectGroup& group) override;
    void SetError(const char* text) override;
};

// One step of a larger job: progress f reaches the parent as offset + f * scale, status lines
// land one line below (line + 1). The indeterminate switches are not forwarded.
// Built on the stack: LProcessInterfaceSubProcess step(job, 0.05, 0.95);
class LProcessInterfaceSubProcess : public LProcessInterfaceNested {
public:
    double offset;
    double scale;

    LProcessInterfaceSubProcess(LProcessInterface& parentJob, double offset_, double scale_)
        : LProcessInterfaceNested(parentJob), offset(offset_), scale(scale_) {}
    LProcessInterfaceSubProcess(LProcessInterface* parentJob, double offset_, double scale_)
        : LProcessInterfaceNested(parentJob), offset(offset_), scale(scale_) {}

    void SetStatus(const char* text, int line) override;
    void SetProgress(double fraction) override;
    void SetProgressIndeterminateOn() override;
    void SetProgressIndeterminateOff() override;
};

// As LProcessInterfaceSubProcess, but status lines are forwarded unchanged.
class LProcessInterfaceRecursiveSubProcess : public LProcessInterfaceSubProcess {
public:
    using LProcessInterfaceSubProcess::LProcessInterfaceSubProcess;

    void SetStatus(const char* text, int line) override;
};
