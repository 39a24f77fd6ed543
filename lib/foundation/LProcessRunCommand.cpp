// The runner thread starts the program, collects it, raises done and frees the record once the
// job has raised release; the job waits on done through its own interface.
#include "foundation/LProcessRunCommand.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/LProcessSpawn.h"
#include "LPlatformCrashCapture.h"

static void* ProcessRunThread(void* arg)
{
    ProcessRunData* data = static_cast<ProcessRunData*>(arg);
    LPlatformCrashCaptureThreadStart();
    data->result = 0;
    data->exitCode = -1;
    int input[2];
    pid_t pid = -1;
    if (pipe2(input, O_CLOEXEC) != 0) {
        data->result = 2;
    } else {
        const bool started = LProcessSpawn(pid, data->program.c_str(), data->argv.items, input[0], -1);
        close(input[0]);
        close(input[1]);
        int status = 0;
        if (!started) {
            data->result = 2;
        } else if (!LProcessWaitChild(pid, status)) {
            if (errno != ECHILD) data->result = 2;  // ECHILD: collected already
        } else if (WIFEXITED(status)) {
            data->exitCode = WEXITSTATUS(status);
        }
    }
    data->done.Signal();
    data->release.Wait(LWAIT_FOREVER);
    data->release.Reset();  // the read pairs with the job's last write: the record is ours alone
    delete data;
    return nullptr;
}

LProcessResult ProcessRunCommandLineProcessWithExitCode(LProcessInterface& job, const char* program,
                                                        const char* const* argv, unsigned timeoutMs, int& exitCode)
{
    exitCode = -1;
    if (!program || !*program) return 2;
    ProcessRunData* data = new ProcessRunData;
    bool copied = data->program.Append(program) && data->done.IsValid() && data->release.IsValid();
    if (argv && argv[0]) {
        for (size_t i = 0; copied && argv[i]; ++i)
            copied = data->argv.Add(argv[i]);
    } else {
        copied = copied && data->argv.Add(program);
    }
    if (!copied || !data->argv.items) {
        delete data;
        return 2;
    }
    const LSignalObjectRef done = data->done;
    const LSignalObjectRef release = data->release;

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t runner;
    const bool running = pthread_create(&runner, &attr, &ProcessRunThread, data) == 0;
    pthread_attr_destroy(&attr);
    if (!running) {
        delete data;
        return 2;
    }

    LProcessResult result = 0;
    if (timeoutMs != 0) {
        const int waited = job.ProcessWaitSignal(done, timeoutMs);
        if (waited == 0) {
            done.Reset();  // the read pairs with the runner's write: its result is visible
            result = data->result;
            exitCode = data->exitCode;
        } else {
            result = waited == 1 ? 1 : 2;
        }
    }
    release.Signal();  // data may be gone from here on
    return result;
}

LProcessResult ProcessRunCommandLineProcessWithExitCode(LProcessInterface& job, const LStringListTemplate<char>& command,
                                                        unsigned timeoutMs, int& exitCode)
{
    exitCode = -1;
    if (command.GetCount() == 0) return 2;
    return ProcessRunCommandLineProcessWithExitCode(job, command[0], command.items, timeoutMs, exitCode);
}
