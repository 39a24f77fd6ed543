// Finding a running application and watching it until it quits.
#pragma once

#include <pthread.h>
#include <sys/types.h>

#include "foundation/LProcessInterface.h"
#include "foundation/LSignalObject.h"

// A running process: its process id (0 none).
struct LProcessSerialNumber {
    pid_t pid = 0;
};

// The running process whose executable (/proc/<pid>/exe) is the bundle's program. False (pid 0)
// when none is, or at once when the job is being stopped.
bool LGetProcessSerialNumber(LProcessInterface& job, LProcessSerialNumber& out, const char* bundlePath);

// Raises signal when the watched process ends (a process descriptor watched by a thread).
class LMacApplicationObserver {
public:
    LProcessInterface& job;
    LProcessSerialNumber serialNumber;
    LSignalObject signal;
    bool bFailed = false;
    char szFileName[260];

    LMacApplicationObserver(LProcessInterface& job, const char* bundlePath, const LProcessSerialNumber& serial);
    ~LMacApplicationObserver();
    LMacApplicationObserver(const LMacApplicationObserver&) = delete;
    LMacApplicationObserver& operator=(const LMacApplicationObserver&) = delete;

    // Watches serial instead; "%s is not running." and failed when it is not.
    void Init(const LProcessSerialNumber& serial);

private:
    void Stop();
    static void* Watch(void* self);
    int processFd = -1;
    LSignalObject stop;
    pthread_t watcher;
    bool watching = false;
};
