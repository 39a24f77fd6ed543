// gpbs started and ended by a display test.
#include "GuiPasteboardServer.h"

#include <signal.h>
#include <stdlib.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <vector>

#include "GuiTestSupport.h"

namespace {

// The toolkit's temporary folder: TEMP, else TMP, else /tmp, used as it is when only this user
// can enter it, else its GNUstepSecure<uid> folder.
std::string ToolkitTemporaryFolder()
{
    const char* base = getenv("TEMP");
    if (base == nullptr || *base == 0) base = getenv("TMP");
    if (base == nullptr || *base == 0) base = "/tmp";
    struct stat st;
    if (stat(base, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0) return base;
    return std::string(base) + "/GNUstepSecure" + std::to_string((unsigned)getuid());
}

// Where the toolkit's message-port name server keeps the server's registration (the name file is
// the base64 of the server's registered name).
std::string RegistrationPath()
{
    return ToolkitTemporaryFolder() + "/NSMessagePort/names/R05Vc3RlcEdTUGFzdGVib2FyZFNlcnZlcg==";
}

bool RegisteredSince(const struct timespec& since)
{
    struct stat st;
    if (stat(RegistrationPath().c_str(), &st) != 0) return false;
    return st.st_mtim.tv_sec > since.tv_sec ||
           (st.st_mtim.tv_sec == since.tv_sec && st.st_mtim.tv_nsec >= since.tv_nsec);
}

}  // namespace

bool GuiPasteboardServer::Start(std::string* error)
{
    if (pid_ > 0) return true;
    struct timespec since;
    clock_gettime(CLOCK_REALTIME, &since);
    since.tv_sec -= 1;  // file times have coarser ticks than the clock
    const char* argv[] = {"gpbs", "--no-fork", nullptr};
    pid_ = GuiSpawn(argv);
    if (pid_ <= 0) {
        *error = "gpbs could not be started";
        return false;
    }
    for (int i = 0; i < 200; ++i) {
        int status;
        if (GuiPollProcess(pid_, status)) {
            pid_ = -1;
            *error = "gpbs ended at once (exit " + std::to_string(status) + "): another pasteboard server of this user?";
            return false;
        }
        if (RegisteredSince(since)) {
            usleep(100000);  // the registration is written before the server answers
            return true;
        }
        usleep(25000);
    }
    Stop();
    *error = "gpbs did not register within 5 s";
    return false;
}

void GuiPasteboardServer::Stop()
{
    if (pid_ <= 0) return;
    kill(-pid_, SIGTERM);
    GuiWaitProcess(pid_, 5000);
    pid_ = -1;
}

int GuiRunShell(const char* script, const char* const* args, unsigned timeoutMs)
{
    std::vector<const char*> argv = {"sh", "-c", script, "sh"};
    for (const char* const* a = args; a && *a; ++a)
        argv.push_back(*a);
    argv.push_back(nullptr);
    return GuiRun(argv.data(), timeoutMs);
}

std::string GuiReadFile(const std::string& path)
{
    std::string s;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return s;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    fclose(f);
    return s;
}
