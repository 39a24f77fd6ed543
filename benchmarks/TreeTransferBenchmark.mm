// tree_transfer_benchmark [-MiB N]: starts vsftpd on 127.0.0.1 (tests/support/ftpservers.py)
// holding a tree of 1,000 files of 4 KiB in 20 folders and one file of N MiB (256 by default),
// then times, through the remote list's own commands in their progress windows (Download and
// Upload of a selection), the tree and the big file both ways; and the same tree with
// wget --mirror and the big file with curl, down and up. Prints files/s, MB/s and the ratios.
// A download is timed to the point where its files are complete (data and times, the connection
// back in the list's folder): after that the progress window waits 2 s for a late Cancel, which
// the whole command's figure includes.
// Run under tests/support/with-xvfb. Not a test.
#import <AppKit/AppKit.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "BenchmarkFtpServer.h"
#include "LFtpList.h"
#include "LPlatformMainQueue.h"
#include "foundation/LLog.h"
#import "LPlatformApplication.h"
#include "gui/LControlFlags.h"
#include "gui/LWindow.h"

extern "C" void LCocoaBackEndLinkAll(void);

namespace {

const int kFolders = 20, kFilesPerFolder = 50, kFileBytes = 4096;

// Notes when the log's last line before the first "Downloaded file OK." came: the download job
// logs nothing in its end stage, and the lines after it are the command's.
class FilesCompleteWatch : public LLogWindow {
public:
    FilesCompleteWatch() { LogWindowRegister(); }
    ~FilesCompleteWatch() override { LogWindowUnregister(); }
    void Start()
    {
        done = false;
        lastMs = LPlatformMonotonicMilliseconds();
    }
    void DisplayStatus(const char*, const char* text, unsigned char) override
    {
        if (done) return;
        if (strcmp(text, "Downloaded file OK.") == 0)
            done = true;
        else
            lastMs = LPlatformMonotonicMilliseconds();
    }
    bool done = false;
    uint64_t lastMs = 0;
};

bool WriteFile(const std::string& path, size_t bytes, unsigned seed)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    std::string block(1 << 20, 0);
    for (size_t i = 0; i < block.size(); i++)
        block[i] = (char)(i * 131 + seed);
    for (size_t left = bytes; left > 0;) {
        size_t n = left < block.size() ? left : block.size();
        if (fwrite(block.data(), 1, n, f) != n) {
            fclose(f);
            return false;
        }
        left -= n;
    }
    return fclose(f) == 0 && chmod(path.c_str(), 0644) == 0;
}

bool MakeTree(const std::string& root)
{
    if (mkdir(root.c_str(), 0755) != 0) return false;
    for (int d = 0; d < kFolders; d++) {
        std::string folder = root + "/folder" + std::to_string(d);
        if (mkdir(folder.c_str(), 0755) != 0) return false;
        for (int f = 0; f < kFilesPerFolder; f++)
            if (!WriteFile(folder + "/file" + std::to_string(f) + ".dat", kFileBytes, (unsigned)(d * 100 + f)))
                return false;
    }
    return true;
}

// Files below root (to check that a run arrived whole).
int CountFiles(const std::string& root)
{
    int n = 0;
    for (int d = 0; d < kFolders; d++)
        for (int f = 0; f < kFilesPerFolder; f++) {
            struct stat st;
            std::string path = root + "/folder" + std::to_string(d) + "/file" + std::to_string(f) + ".dat";
            if (stat(path.c_str(), &st) == 0 && st.st_size == kFileBytes) n++;
        }
    return n;
}

std::string TempFolder(const char* name)
{
    std::string t = std::string("/tmp/ravelin-tree-benchmark-") + name + "-XXXXXX";
    std::string out = mkdtemp(&t[0]) ? t : "";
    if (!out.empty()) chmod(out.c_str(), 0755);
    return out;
}

void RemoveTree(const std::string& path)
{
    const char* argv[] = {"rm", "-rf", path.c_str(), nullptr};
    BenchmarkRun(argv);
}

// Each run starts with the files of the runs before it written out, so that their write-back
// does not slow the next one (the uploads come after 512 MiB of downloads).
uint64_t StartClock()
{
    sync();
    return LPlatformMonotonicMilliseconds();
}

// CPU time (user and system) of this process or of its waited-for children, in ms.
double CpuMs(int who)
{
    struct rusage use;
    getrusage(who, &use);
    return (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
}

double Seconds(uint64_t startMs) { return (double)(LPlatformMonotonicMilliseconds() - startMs) / 1000.0; }

class PaneWindow : public LWindow {
public:
    LFtpList pane;
    bool Make()
    {
        if (!CreateCocoaWindow(900, 520, NSTitledWindowMask | NSClosableWindowMask | NSResizableWindowMask, false, nil))
            return false;
        InitCommon(kLCocoaDialogCenterScreen, true);
        SetCaption("Tree transfer benchmark");
        LListFlags flags;
        flags.sortableHeader = true;
        AddList(150, flags, 10, 10, 860, 460);
        pane.InitList(*this, 150);
        return true;
    }
    bool SelectName(const char* name)
    {
        int line = LVFindString(150, name, -1);
        if (line < 0) return false;
        LVSelectNone(150);
        LVSetCurSel(150, line);
        return true;
    }
};

struct Figures {
    double files = 0, seconds = 0;
    double PerSecond() const { return seconds > 0 ? files / seconds : 0; }
};

}  // namespace

int main(int argc, char** argv)
{
    @autoreleasepool {
        // "-MiB N": a bare argument would be a file that GNUstep opens at launch.
        size_t mib = argc > 2 && strcmp(argv[1], "-MiB") == 0 ? (size_t)atol(argv[2]) : 256;
        if (mib == 0) mib = 256;
        const double bigMB = mib * 1048576.0 / 1e6;
        const int files = kFolders * kFilesPerFolder;

        // Settings written by the commands go to a private home.
        std::string home = TempFolder("home");
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);

        BenchmarkFtpServer server;
        if (!server.Start("vsftpd")) {
            fprintf(stderr, "vsftpd did not start\n");
            return 1;
        }
        const std::string root = server.info["root"];
        if (!MakeTree(root + "/tree") || !WriteFile(root + "/big.bin", mib << 20, 7)) {
            fprintf(stderr, "cannot write the server's files\n");
            return 1;
        }
        const std::string host = server.info["host"], port = server.info["port"];
        const std::string address = host + ":" + port;
        const std::string user = server.info["user"], password = server.info["password"];
        const std::string login = user + ":" + password;
        const std::string url = "ftp://" + host + ":" + port;
        printf("tree: %d files of %d bytes in %d folders; big file: %zu MiB (%.1f MB); vsftpd on 127.0.0.1\n",
               files, kFileBytes, kFolders, mib, bigMB);

        // The reference tools first, before GNUstep runs (its run loop reaps children).
        std::string wgetDir = TempFolder("wget");
        uint64_t start = StartClock();
        std::string wgetUrl = url + "/tree/";
        const char* wget[] = {"wget", "-q", "--mirror", "-nH", "-P", wgetDir.c_str(), "--user", user.c_str(),
                              "--password", password.c_str(), wgetUrl.c_str(), nullptr};
        double wgetCpu = CpuMs(RUSAGE_CHILDREN);
        int wgetStatus = BenchmarkRun(wget);
        wgetCpu = CpuMs(RUSAGE_CHILDREN) - wgetCpu;
        Figures wgetTree{(double)CountFiles(wgetDir + "/tree"), Seconds(start)};
        if (wgetStatus != 0 || wgetTree.files != files)
            fprintf(stderr, "wget: status %d, %.0f files arrived\n", wgetStatus, wgetTree.files);

        std::string curlDir = TempFolder("curl");
        std::string curlOut = curlDir + "/big.bin";
        std::string bigUrl = url + "/big.bin", upUrl = url + "/upload/curl-big.bin";
        start = StartClock();
        const char* curlDown[] = {"curl", "-s", "-S", "--user", login.c_str(), "-o", curlOut.c_str(), bigUrl.c_str(), nullptr};
        int curlStatus = BenchmarkRun(curlDown);
        double curlDownMBs = curlStatus == 0 ? bigMB / Seconds(start) : 0;
        start = StartClock();
        const char* curlUp[] = {"curl", "-s", "-S", "--user", login.c_str(), "-T", curlOut.c_str(), upUrl.c_str(), nullptr};
        curlStatus = BenchmarkRun(curlUp);
        double curlUpMBs = curlStatus == 0 ? bigMB / Seconds(start) : 0;
        unlink((root + "/upload/curl-big.bin").c_str());

        LCocoaBackEndLinkAll();
        [LPlatformApplication sharedApplication];
        [NSApp finishLaunching];
        PaneWindow window;
        if (!window.Make()) return 1;
        window.Wait(300);
        LFtpList& pane = window.pane;
        if (!pane.CmConnect(address.c_str(), user.c_str(), password.c_str(), "", false, false, true)) {
            fprintf(stderr, "connect failed\n");
            return 1;
        }

        // Download of the tree and of the big file, each selected as a row.
        std::string local = TempFolder("local");
        FilesCompleteWatch watch;
        if (!window.SelectName("tree")) return 1;
        start = StartClock();
        watch.Start();
        double ownCpu = CpuMs(RUSAGE_SELF);
        int result = pane.CmDownloadList(local.c_str());
        ownCpu = CpuMs(RUSAGE_SELF) - ownCpu;  // with the end stage's idle 2 s
        Figures ownDownWhole{(double)CountFiles(local + "/tree"), Seconds(start)};
        Figures ownDown{ownDownWhole.files, (double)(watch.lastMs - start) / 1000.0};
        if (result != 0 || ownDown.files != files || !watch.done)
            fprintf(stderr, "download: result %d, %.0f files\n", result, ownDown.files);
        if (!window.SelectName("big.bin")) return 1;
        start = StartClock();
        watch.Start();
        result = pane.CmDownloadList(local.c_str());
        double ownDownWholeMBs = result == 0 ? bigMB / Seconds(start) : 0;
        double ownDownMBs = result == 0 && watch.done ? bigMB / ((double)(watch.lastMs - start) / 1000.0) : 0;

        // Upload of the same tree and file into the upload folder.
        if (!pane.CmOpenFolder("upload")) return 1;
        LVector<LStringLongTemplate<char>> paths;
        if (!paths.SetSize(1)) return 1;
        paths[0] = (local + "/tree").c_str();
        start = StartClock();
        result = pane.CmUploadList(paths, local.c_str());
        Figures ownUp{(double)CountFiles(root + "/upload/tree"), Seconds(start)};
        if (result != 0 || ownUp.files != files) fprintf(stderr, "upload: result %d, %.0f files\n", result, ownUp.files);
        paths[0] = (local + "/big.bin").c_str();
        start = StartClock();
        result = pane.CmUploadList(paths, local.c_str());
        double ownUpMBs = result == 0 ? bigMB / Seconds(start) : 0;
        pane.CmDisconnect();
        pane.ExitList();

        printf("%-34s %10s %10s\n", "", "files/s", "MB/s");
        printf("%-34s %10.1f\n", "Ravelin tree download", ownDown.PerSecond());
        printf("%-34s %10.1f\n", "  whole command, with the end stage", ownDownWhole.PerSecond());
        printf("%-34s %10.1f\n", "wget --mirror tree download", wgetTree.PerSecond());
        printf("tree download CPU per file (ms): Ravelin %.2f, wget %.2f\n", ownCpu / files, wgetCpu / files);
        printf("%-34s %10.1f\n", "Ravelin tree upload", ownUp.PerSecond());
        printf("%-34s %10s %10.1f\n", "Ravelin big download", "", ownDownMBs);
        printf("%-34s %10s %10.1f\n", "  whole command, with the end stage", "", ownDownWholeMBs);
        printf("%-34s %10s %10.1f\n", "curl big download", "", curlDownMBs);
        printf("%-34s %10s %10.1f\n", "Ravelin big upload", "", ownUpMBs);
        printf("%-34s %10s %10.1f\n", "curl big upload", "", curlUpMBs);
        printf("ratios (Ravelin / reference): tree download %.2f, big download %.2f, big upload %.2f\n",
               wgetTree.PerSecond() > 0 ? ownDown.PerSecond() / wgetTree.PerSecond() : 0.0,
               curlDownMBs > 0 ? ownDownMBs / curlDownMBs : 0.0, curlUpMBs > 0 ? ownUpMBs / curlUpMBs : 0.0);
        printf("tree upload vs wget's download rate: %.2f\n",
               wgetTree.PerSecond() > 0 ? ownUp.PerSecond() / wgetTree.PerSecond() : 0.0);

        RemoveTree(local);
        RemoveTree(wgetDir);
        RemoveTree(curlDir);
        RemoveTree(home);
        server.Stop();
        return 0;
    }
}
