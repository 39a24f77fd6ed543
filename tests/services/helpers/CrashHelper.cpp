// Test helper linked with the crash capture. "null-write" crashes on the main thread,
// "recursion" overflows the stack of an LThread; "-crashhandler" (the child the capture starts)
// writes its arguments and the newest report it finds to $RAVELIN_TEST_CRASH_LOG.
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>

#include "LPlatformCrashCapture.h"
#include "foundation/LThread.h"

namespace {

volatile int gSink;

int Recurse(int depth)
{
    volatile char frame[512];
    frame[0] = (char)depth;
    if (gSink == -1) return depth;
    return Recurse(depth + 1) + frame[0];
}

class RecursionThread : public LThread {
    void ThreadFunction() override { gSink = Recurse(0); }
};

int CrashHandlerMode(int argc, char** argv)
{
    const char* log = getenv("RAVELIN_TEST_CRASH_LOG");
    if (!log) return 3;
    std::string text;
    for (int i = 0; i < argc; i++)
        text += std::string("arg ") + argv[i] + "\n";
    std::string folder = std::string(getenv("HOME")) + "/Library/Logs/DiagnosticReports";
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (strstr(e->d_name, ".crash")) text += std::string("report ") + e->d_name + "\n";
        closedir(d);
    }
    std::string temp = std::string(log) + ".tmp";
    FILE* f = fopen(temp.c_str(), "w");
    if (!f) return 3;
    fputs(text.c_str(), f);
    fclose(f);
    return rename(temp.c_str(), log) == 0 ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && strcmp(argv[1], "-crashhandler") == 0) return CrashHandlerMode(argc, argv);
    struct rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);
    if (!LPlatformCrashCaptureInstall("RavelinFTP", "com.tarvosoftware.ravelinftp", "5.00")) return 4;
    if (argc == 2 && strcmp(argv[1], "null-write") == 0) {
        *(volatile int*)(uintptr_t)gSink = 1;
    } else if (argc == 2 && strcmp(argv[1], "recursion") == 0) {
        RecursionThread thread;
        thread.Start(0);
        thread.StopThreadNow();
        sleep(5);
    }
    return 5;
}
