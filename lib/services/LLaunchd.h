// Per-user launchd agents: agent files in ~/Library/LaunchAgents, loaded and unloaded with
// launchctl. A process started by a scheduled agent must not unload its own job while it runs,
// so its loads and unloads collect in two lists and a second instance started at termination
// ("-call_launchctl_script FILE") carries them out after this process ended.
#pragma once

#include "foundation/LPlist.h"
#include "foundation/LStringListTemplate.h"

class LLaunchd {
public:
    // Agent files whose unloading / loading waits for the end of this process (main thread only).
    static LStringListTemplate<char> lslPlistsToUnload;
    static LStringListTemplate<char> lslPlistsToLoad;
    // Set once the will-terminate observer exists.
    static bool bTerminationMonitorOn;
    // The program the observer starts for the deferred operations; empty: this executable.
    static char szDeferredOperationsProgram[260];

    // Writes plist as <Label>.plist into the LaunchAgents folder (made 0700 when missing), mode
    // 0644. outPath (260 bytes) = the file's path; "" and false when it was not written.
    static bool WriteToUserLaunchAgentsFolder(const LPlist& plist, char* outPath);
    // Loads (after unloading) / unloads the agent file; deferred to the end of the process while
    // LApplication::bIsLaunchedFromScheduler (then true at once). False when the file is missing
    // or launchctl failed. Any thread.
    static bool LaunchdLoad(const char* path);
    static bool LaunchdUnload(const char* path);
    // out (260 bytes) = the home folder + "/Library/LaunchAgents". False when there is no home.
    static bool GetUserLaunchAgentsFolder(char* out);
    // Once per process: at will-terminate, writes the deferred-operations file and starts the
    // second instance. Main thread.
    static void CreateTerminationMonitor();

    // The will-terminate work: writes the deferred-operations file (0600, unload lines, then load
    // lines) into the temporary folder and starts the program with "-call_launchctl_script" and
    // its path. Nothing when both lists are empty. False when the file or the start failed.
    static bool RunDeferredOperationsAtTermination();
    // The second instance's replay: checks the file whole (a regular file of this user, no group
    // or other permission, every line "load PATH" or "unload PATH" with PATH an agent of this
    // program in the LaunchAgents folder), runs the lines in order and deletes the file. A file
    // that fails the check runs nothing (and is deleted when it is this user's). True when every
    // line ran and succeeded.
    static bool RunDeferredOperationsFile(const char* path);
};

// An agent file name of this program: "com.tarvosoftware.ravelinftp" at its start.
extern const char kLLaunchdLabelPrefix[];
