// Child jobs: a job that runs in a second copy of the program ("-exe name") and reports to its
// parent through a byte protocol on its standard output; any byte on its standard input means stop.
//
// Records written to the output:
//   0x80 len16 text   SetError          (len in native byte order; texts cut to 65535 bytes)
//   0x81/0x82/0x83 len16 text   SetStatus for line 0/1/2 (other lines write nothing)
//   0x10 double       SetProgress, at most once every 250 ms unless the fraction is >= 1
//   0x11 / 0x12       SetProgressIndeterminateOn / Off
//   0x13              keep-alive, written by IsToStop at most once a second
//   1 data / 0 data / 2   SetResultCode(0 / 2 / 1, data, length)
#pragma once

#include <stddef.h>
#include <stdio.h>

#include "foundation/LProcessInterface.h"

class LProcessAsExeInterface : public LProcessInterface {
public:
    FILE* output;                      // the protocol goes here (unbuffered); borrowed
    FILE* input;                       // readable means stop; borrowed
    unsigned long long lastKeepAlive;  // ms, monotonic
    unsigned long long nextProgress;   // ms, monotonic: earliest time of the next progress record

    LProcessAsExeInterface(FILE* outputStream, FILE* inputStream);
    virtual ~LProcessAsExeInterface() {}

    bool IsToStop() override;
    // Wait in steps of at most 300 ms, checking IsToStop before each step.
    int ProcessWait(unsigned ms) override;
    int ProcessWaitSignal(LSignalObjectRef ref, unsigned ms) override;
    int ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms) override;
    void SetError(const char* text) override;
    void SetStatus(const char* text, int line) override;
    void SetProgress(double fraction) override;
    void SetProgressIndeterminateOn() override;
    void SetProgressIndeterminateOff() override;

    // Reads exactly length bytes of parameters from the input. True when all arrived.
    virtual bool ReadData(void* buffer, size_t length);
    // Writes the result record: 0 -> byte 1 and data, 2 -> byte 0 and data, 1 -> byte 2.
    virtual void SetResultCode(int result, const void* data, size_t length);

private:
    void WriteText(unsigned char kind, const char* text);
    void WriteBytes(const void* bytes, size_t length);
};

// A child job registered under a name. Registering links it into Instance (never freed here).
class LProcessAsExeBase {
public:
    LProcessAsExeBase* next;
    const char* name;

    explicit LProcessAsExeBase(const char* jobName);  // registers this job
    virtual ~LProcessAsExeBase();                     // unregisters it
    // Runs the job on the child's interface; returns 0, 1 or 2.
    virtual LProcessResult Run(LProcessAsExeInterface& job) = 0;

    static LProcessAsExeBase* Instance;  // the registered jobs
    static LProcessAsExeBase* Find(const char* jobName);
};

// Runs the registered child job of that name over standard output and input (output made
// unbuffered); the thread is named after it and the crash signals get their default handlers.
// 2 when there is no such job. Start-up exits with status 0 for a result of 0, else 1.
LProcessResult LProcessAsExeRun(const char* name);
