// The child side of the child-job protocol.
#include "foundation/LProcessAsExe.h"

#include <errno.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdint.h>
#include <string.h>
#include <unistd.h>

// Each record goes out through WriteBytes, which flushes at once, so the parent sees it as soon as
// it is made. The waits loop over IsToStop, which also sends the keep-alive, so a job shows it is
// alive only while it polls or waits. Parameters have to be taken with ReadData before the first
// stop check, because unread input counts as a stop request. Jobs link themselves into a list when
// constructed; LProcessAsExeRun finds one by name and runs it on an interface over stdout and
// stdin.
LProcessAsExeInterface::LProcessAsExeInterface(FILE* outputStream, FILE* inputStream)
    : output(outputStream), input(inputStream), lastKeepAlive(0), nextProgress(0) {}

void LProcessAsExeInterface::WriteBytes(const void* bytes, size_t length)
{
    if (!output || length == 0) return;
    fwrite(bytes, 1, length, output);
    fflush(output);
}

void LProcessAsExeInterface::WriteText(unsigned char kind, const char* text)
{
    if (!text) text = "";
    size_t n = strlen(text);
    // The length field has 16 bits: 65536 would wrap to 0 and the reader would take the text
    // itself for records.
    if (n > 65535) n = 65535;
    unsigned char head[3];
    head[0] = kind;
    const uint16_t len = (uint16_t)n;
    // Copied bytewise because head + 1 need not be aligned for a uint16_t.
    memcpy(head + 1, &len, 2);
    WriteBytes(head, 3);
    WriteBytes(text, n);
}

bool LProcessAsExeInterface::IsToStop()
{
    const unsigned long long now = LMonotonicMilliseconds();
    // Zero means none was sent yet, so the first call writes one straight away.
    if (lastKeepAlive == 0 || now - lastKeepAlive >= 1000) {
        const unsigned char keepAlive = 0x13;
        WriteBytes(&keepAlive, 1);
        lastKeepAlive = now;
    }
    if (!input) return false;
    struct pollfd entry = {fileno(input), POLLIN, 0};
    // The byte is only seen, not read, so a stop request stays in force for later calls.
    return LSignalObjectPoll(&entry, 1, 0) > 0;  // a byte, or the parent gone
}

// One step of a wait: at most 300 ms of what is left.
static unsigned StepOf(unsigned ms, unsigned long long start)
{
    if (ms == LWAIT_FOREVER) return 300;
    const unsigned long long elapsed = LMonotonicMilliseconds() - start;
    // The comparison keeps the unsigned subtraction from wrapping once time is up. With ms 700,
    // elapsed 0, 300, 600 and 700 give steps of 300, 300, 100 and 0.
    const unsigned long long left = elapsed >= ms ? 0 : ms - elapsed;
    return left > 300 ? 300 : (unsigned)left;
}

int LProcessAsExeInterface::ProcessWait(unsigned ms)
{
    const unsigned long long start = LMonotonicMilliseconds();
    for (;;) {
        if (IsToStop()) return 1;
        const unsigned step = StepOf(ms, start);
        if (step == 0) return 0;
        // poll ignores a descriptor of -1, so without an input this just sleeps for the step.
        struct pollfd entry = {input ? fileno(input) : -1, POLLIN, 0};
        LSignalObjectPoll(&entry, 1, step);
    }
}

int LProcessAsExeInterface::ProcessWaitSignal(LSignalObjectRef ref, unsigned ms)
{
    const unsigned long long start = LMonotonicMilliseconds();
    for (;;) {
        if (IsToStop()) return 1;
        const unsigned step = StepOf(ms, start);
        if (ref.Wait(step) == 0) return 0;
        // The time is measured again after the wait, so an expired limit ends here; with ms 0 the
        // signal is still tested once.
        if (step == 0 || StepOf(ms, start) == 0) return 2;
    }
}

int LProcessAsExeInterface::ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms)
{
    const unsigned long long start = LMonotonicMilliseconds();
    for (;;) {
        // Tested before the group, so a stop wins when a signal is raised as well.
        if (IsToStop()) return 1;
        const unsigned step = StepOf(ms, start);
        if (group.count > 0) {
            const int r = LSignalObjectPoll(group.entries, group.count, step);
            if (r > 0)
                for (size_t i = 0; i < group.count; ++i)
                    if (group.entries[i].revents & POLLIN) return 0;
            if (r < 0) return 2;
        } else {
            struct pollfd entry = {-1, POLLIN, 0};  // nothing to wait on but the time
            LSignalObjectPoll(&entry, 1, step);
        }
        if (step == 0 || StepOf(ms, start) == 0) return 2;
    }
}

void LProcessAsExeInterface::SetError(const char* text) { WriteText(0x80, text); }

void LProcessAsExeInterface::SetStatus(const char* text, int line)
{
    if (line >= 0 && line <= 2) WriteText((unsigned char)(0x81 + line), text);
}

void LProcessAsExeInterface::SetProgress(double fraction)
{
    const unsigned long long now = LMonotonicMilliseconds();
    // Early reports are dropped, not queued: of calls at 1000, 1100 and 1250 ms the first and last
    // are written. A fraction of 1 passes so that completion is not lost.
    if (fraction < 1.0 && nextProgress != 0 && now < nextProgress) return;
    nextProgress = now + 250;
    unsigned char record[1 + sizeof(double)];
    record[0] = 0x10;
    memcpy(record + 1, &fraction, sizeof(double));
    WriteBytes(record, sizeof record);
}

void LProcessAsExeInterface::SetProgressIndeterminateOn()
{
    const unsigned char kind = 0x11;
    WriteBytes(&kind, 1);
}

void LProcessAsExeInterface::SetProgressIndeterminateOff()
{
    const unsigned char kind = 0x12;
    WriteBytes(&kind, 1);
}

bool LProcessAsExeInterface::ReadData(void* buffer, size_t length)
{
    if (length == 0) return true;
    if (!input) return false;
    return fread(buffer, 1, length, input) == length;
}

void LProcessAsExeInterface::SetResultCode(int result, const void* data, size_t length)
{
    // Results other than 0 and 1 are sent as a failure.
    unsigned char kind = result == 0 ? 1 : result == 1 ? 2
                                                       : 0;
    WriteBytes(&kind, 1);
    if (result != 1 && data) WriteBytes(data, length);
}

// --- registry

LProcessAsExeBase* LProcessAsExeBase::Instance = nullptr;

// Newest first, so of two jobs with one name Find returns the later one. The name is kept as a
// pointer and must outlive the job.
LProcessAsExeBase::LProcessAsExeBase(const char* jobName) : next(Instance), name(jobName) { Instance = this; }

LProcessAsExeBase::~LProcessAsExeBase()
{
    // Walking the links rather than the nodes lets the head be removed like any other entry.
    for (LProcessAsExeBase** p = &Instance; *p; p = &(*p)->next)
        if (*p == this) {
            *p = next;
            break;
        }
}

LProcessAsExeBase* LProcessAsExeBase::Find(const char* jobName)
{
    if (!jobName) return nullptr;
    for (LProcessAsExeBase* p = Instance; p; p = p->next)
        if (p->name && strcmp(p->name, jobName) == 0) return p;
    return nullptr;
}

LProcessResult LProcessAsExeRun(const char* name)
{
    // Linux allows 15 characters and a terminator; a longer name would be refused, so it is cut.
    char threadName[16] = {0};
    if (name) strncpy(threadName, name, sizeof threadName - 1);
    pthread_setname_np(pthread_self(), threadName);
    const int defaults[] = {SIGQUIT, SIGILL, SIGFPE, SIGSEGV, SIGBUS};
    for (int s : defaults)
        signal(s, SIG_DFL);
    LProcessAsExeBase* job = LProcessAsExeBase::Find(name);
    if (!job) return 2;
    setvbuf(stdout, nullptr, _IONBF, 0);
    setvbuf(stdin, nullptr, _IONBF, 0);  // no read-ahead: the stop byte stays visible to poll
    LProcessAsExeInterface face(stdout, stdin);
    return job->Run(face);
}
