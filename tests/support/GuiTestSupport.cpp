#include "GuiTestSupport.h"

#include "TestRunProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

extern char** environ;

namespace {

uint64_t NowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint64_t)t.tv_sec * 1000u + (uint64_t)t.tv_nsec / 1000000u;
}

// Each helper runs under a small shell that writes its exit status to a pipe. The GUI toolkit
// reaps every ended child from its run loop once it has run a task of its own (it starts its
// notification daemon that way), so waitpid on the helper's pid can miss it; the pipe cannot.
std::mutex gLock;
std::map<pid_t, int> gStatusPipes;  // helper pid -> read end of its status pipe

pid_t SpawnWithIo(const char* const* argv, int in, int out)
{
    if (!argv || !argv[0]) return -1;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    // Above the standard descriptors, so the dup2 to 3 below always makes a new one.
    int w = fcntl(fds[1], F_DUPFD_CLOEXEC, 10);
    close(fds[1]);
    if (w < 0) {
        close(fds[0]);
        return -1;
    }
    std::vector<const char*> args = {"/bin/sh", "-c", "\"$@\" 3>&-; echo $? >&3", "gui-helper"};
    for (const char* const* a = argv; *a; a++)
        args.push_back(*a);
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (in >= 0) posix_spawn_file_actions_adddup2(&actions, in, 0);
    if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, w, 3);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setpgroup(&attr, 0);  // its own group: a time-out ends the helper with it
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, "/bin/sh", &actions, &attr, const_cast<char* const*>(args.data()), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    close(w);
    if (rc != 0) {
        close(fds[0]);
        return -1;
    }
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    std::lock_guard<std::mutex> hold(gLock);
    gStatusPipes[pid] = fds[0];
    return pid;
}

}  // namespace

pid_t GuiSpawn(const char* const* argv) { return SpawnWithIo(argv, -1, -1); }

bool GuiPollProcess(pid_t pid, int& status)
{
    int fd = -1;
    {
        std::lock_guard<std::mutex> hold(gLock);
        auto it = gStatusPipes.find(pid);
        if (it == gStatusPipes.end()) {
            status = -1;
            return true;
        }
        fd = it->second;
    }
    // The status is a few digits written in one go, read once the writer has gone.
    char text[16] = {0};
    ssize_t n = read(fd, text, sizeof text - 1);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return false;
    if (n > 0) {
        char more;
        while (read(fd, &more, 1) < 0 && errno == EAGAIN)
            usleep(1000);  // up to the end of file
    }
    {
        std::lock_guard<std::mutex> hold(gLock);
        gStatusPipes.erase(pid);
    }
    close(fd);
    status = n > 0 && text[0] >= '0' && text[0] <= '9' ? atoi(text) : -1;
    // The shell has ended or is ending; collect it unless the toolkit did.
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return true;
}

int GuiWaitProcess(pid_t pid, unsigned timeoutMs)
{
    if (pid <= 0) return -1;
    uint64_t due = NowMs() + timeoutMs;
    int status = -1;
    while (!GuiPollProcess(pid, status)) {
        if (NowMs() >= due) {
            kill(-pid, SIGKILL);
            while (!GuiPollProcess(pid, status))
                usleep(1000);
            return -1;
        }
        usleep(5000);
    }
    return status;
}

int GuiRun(const char* const* argv, unsigned timeoutMs) { return GuiWaitProcess(GuiSpawn(argv), timeoutMs); }

int GuiRunOutput(const char* const* argv, std::string& output, unsigned timeoutMs)
{
    output.clear();
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    pid_t pid = SpawnWithIo(argv, -1, fds[1]);
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return -1;
    }
    uint64_t due = NowMs() + timeoutMs;
    TestReadUntil(fds[0], TestNowMs() + timeoutMs, output);
    close(fds[0]);
    // At the end of its output the helper has ended or is ending: a moment for its status.
    uint64_t now = NowMs();
    return GuiWaitProcess(pid, now < due ? (unsigned)(due - now) + 1000 : 0);
}

std::string GuiArtifactPath(const char* name)
{
    if (!name || !*name) return std::string();
    for (const char* p = name; *p; p++) {
        char c = *p;
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                  c == '.';
        if (!ok) return std::string();
    }
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return std::string();
    std::string dir = std::string(RAVELIN_BINARY_DIR) + "/test-artifacts";
    mkdir(dir.c_str(), 0755);
    return dir + "/" + name + ".png";
}

bool TakeScreenshot(const char* name)
{
    std::string path = GuiArtifactPath(name);
    if (path.empty()) return false;
    // Written beside its name and renamed when checked, so runs of the same test at once never
    // read or leave a half-written picture.
    std::string partial = path + "." + std::to_string(getpid()) + ".part";
    std::string target = "png:" + partial;
    // import, not xwd: xwd -root leaves out windows of another visual (the tip panels).
    const char* import[] = {"import", "-window", "root", target.c_str(), nullptr};
    bool ok = GuiWaitProcess(SpawnWithIo(import, -1, -1), 30000) == 0;
    FILE* f = ok ? fopen(partial.c_str(), "rb") : nullptr;
    if (f) {
        unsigned char magic[8] = {0};
        size_t n = fread(magic, 1, sizeof magic, f);
        fclose(f);
        static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        ok = n == 8 && memcmp(magic, kPng, 8) == 0 && rename(partial.c_str(), path.c_str()) == 0;
    } else {
        ok = false;
    }
    if (!ok) unlink(partial.c_str());
    return ok;
}

pid_t GuiStartClick(int x, int y, int button)
{
    char xs[16], ys[16], bs[8];
    snprintf(xs, sizeof xs, "%d", x);
    snprintf(ys, sizeof ys, "%d", y);
    snprintf(bs, sizeof bs, "%d", button);
    const char* argv[] = {"xdotool", "mousemove", xs, ys, "sleep", "0.2", "mousedown", bs, "sleep", "0.1", "mouseup", bs, nullptr};
    return GuiSpawn(argv);
}

pid_t GuiStartKey(const char* key)
{
    const char* argv[] = {"xdotool", "key", key, nullptr};
    return GuiSpawn(argv);
}

unsigned long GuiXInputFocus()
{
    static Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 0;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus == PointerRoot ? 0 : (unsigned long)focus;
}

bool GuiXWindowManaged(unsigned long xid)
{
    static Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || xid == 0) return false;
    Atom wmState = XInternAtom(display, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool managed = false;
    if (XGetWindowProperty(display, (Window)xid, wmState, 0, 2, False, wmState, &type, &format, &count, &after,
                           &data) == Success &&
        type == wmState && format == 32 && count >= 1)
        managed = ((const long*)data)[0] == 1;  // NormalState
    if (data) XFree(data);
    return managed;
}

bool GuiXWindowOrigin(unsigned long xid, int& x, int& y)
{
    static Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || xid == 0) return false;
    // A window gone meanwhile answers BadWindow: false here, not Xlib's exit.
    XSync(display, False);
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Window child = 0;
    Bool found = XTranslateCoordinates(display, (Window)xid, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    XSync(display, False);
    XSetErrorHandler(previous);
    return found;
}

std::vector<unsigned long> GuiXStackingOrder()
{
    static Display* display = XOpenDisplay(nullptr);
    std::vector<unsigned long> order;
    if (display == nullptr) return order;
    Atom stacking = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), stacking, 0, 1024, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        if (format == 32)
            for (unsigned long i = 0; i < count; i++)
                order.push_back(((unsigned long*)data)[i]);
        XFree(data);
    }
    return order;
}
