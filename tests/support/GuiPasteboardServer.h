// The pasteboard server for a display test: started on the test's display before anything
// touches a pasteboard, so the toolkit never launches one of its own that would outlive the
// display. The server is one per user and GNUstep temporary folder (with-xvfb gives each run its
// own); tests that start it also hold the CTest resource lock "gpbs".
#pragma once

#include <sys/types.h>

#include <string>

class GuiPasteboardServer {
public:
    GuiPasteboardServer() = default;
    ~GuiPasteboardServer() { Stop(); }
    GuiPasteboardServer(const GuiPasteboardServer&) = delete;
    GuiPasteboardServer& operator=(const GuiPasteboardServer&) = delete;

    // Starts gpbs and waits until it has registered its name; false with *error otherwise (another
    // server of this user already running, for one).
    bool Start(std::string* error);
    // Ends the server and waits for it.
    void Stop();

private:
    pid_t pid_ = -1;
};

// Runs a shell snippet by argument vector ("$1", "$2" ... are args); its exit status, -1 on
// failure or time-out.
int GuiRunShell(const char* script, const char* const* args, unsigned timeoutMs = 20000);
// The whole content of a file ("" when missing).
std::string GuiReadFile(const std::string& path);
