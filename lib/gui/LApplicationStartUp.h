// The process entry of an application built on the framework: the process-wide initialisation,
// the install bookkeeping, the command-line modes that end the process before any window exists,
// the one-instance check, and the application object with LAppDelegate.
#pragma once

#include "gui/LAppDelegate.h"

// The version text of this build ("5.00").
extern const char* const kLApplicationVersion;

// Registers the main thread as "MAIN", copies the command line, sets the locale, and raises the
// soft limit of open files to min(1024, hard) when it is lower. True.
bool LUnixAppInitCommon(int argc, const char* const* argv);

// "Software"/"InstalledByVersion": any text other than "5.00" deletes both bookkeeping keys;
// empty with an "InstalledBy" writes "5.00".
void LInstallBookkeeping();

// The one-shot modes on argv (argv[0] the program): true with exitCode when the process ends.
// "-exe NAME" runs the child job (0 or 1); "-call_launchctl_script PATH" replays the deferred
// launchd operations (0); "-elevated X" 1; "-installer" sets the installer flag and goes on;
// "-installrelated[...] [HEX]" runs the related install when HEX is not 0 (0); "-crashhandler"
// alone runs the crash handler (0). Any other command line goes on to start.
bool LRunCommandLineModes(int argc, const char* const* argv, int& exitCode);

// The whole start: the steps above, then (a second start for this user and display only tells
// the first to reopen and returns 0) the components, the application object and its run loop.
int LApplicationMain(int argc, char** argv, LMainWindowFactory factory);
