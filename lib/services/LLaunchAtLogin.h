// The launch-at-login agent: com.tarvosoftware.ravelinftp.plist in the LaunchAgents folder,
// which starts this program (its absolute executable path) at the next login.
#pragma once

// The agent's label (the application's bundle identifier).
extern const char kLLaunchAtLoginLabel[];

// Writes the agent file into folder (made 0700 when missing) for the program path, whole and
// under an exclusive lock, then mode 0644. False when it was not written.
bool LCreateLaunchAtLoginPlist(const char* folder, const char* programPath);
// Deletes "DisableLaunchAtLogin", writes the agent and runs "launchctl load -Fw" on it.
// True when launchctl succeeded.
bool LLaunchAtLoginUser();
// True when the agent file exists, launchctl lists the job and the file is the one this
// program writes (LIsLaunchAtLogin). A file launchd does not know is removed.
bool LIsLaunchAtLoginUser();
// True when the file at path has this label, this program's executable as its first program
// argument, RunAtLoad true and KeepAlive false.
bool LIsLaunchAtLogin(const char* path);
// Deletes the agent file and sets "DisableLaunchAtLogin" to "1"; true when deleted.
bool LLaunchAtLoginUserRemove();
// The will-terminate step: when "DisableLaunchAtLogin" is set, deletes it and runs
// "launchctl remove" with the label. True when there was nothing to do or launchctl succeeded.
bool LLaunchAtLoginRemoveAtTerminate();
