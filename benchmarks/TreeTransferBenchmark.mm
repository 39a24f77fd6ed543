// tree_transfer_benchmark [-MiB N] [-Rounds R]: starts vsftpd on 127.0.0.1 (tests/support/ftpservers.py)
// holding a tree of 1,000 files of 4 KiB in 20 folders and one file of N MiB (256 by default),
// then times, through the remote list's own commands in their progress windows (Download and
// Upload of a selection), the tree both ways once and the big file both ways R times (5 by
// default); and the same tree with wget --mirror and the big file with curl, down and up.
// The big file's runs take turns: curl goes first in odd runs, the queue in even ones; every
// run is a new file on both sides. Prints files/s, MB/s of each run, their min and median and
// the ratios.
// A download is timed to the point where its files are complete (data and times, the connection
// back in the list's folder): after that the progress window waits 2 s for a late Cancel, which
// the whole command's figure includes. An upload is timed as the whole command; its data phase
// (STOR to the server's 226) is printed beside it.
// Run under tests/support/with-xvfb. Not a test.
#import <AppKit/AppKit.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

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

// Notes when the upload's STOR went and when its 226 came.
class StoreWatch : public LLogWindow {
public:
    StoreWatch() { LogWindowRegister(); }
    ~StoreWatch() override { LogWindowUnregister(); }
    void Start() { storeMs = doneMs = 0; }
    void DisplayStatus(const char*, const char* text, unsigned char) override
    {
        if (strncmp(text, "Command: STOR ", 14) == 0)
            storeMs = LPlatformMonotonicMilliseconds();
        else if (storeMs && !doneMs && strncmp(text, "Response:  226", 14) == 0)
            doneMs = LPlatformMonotonicMilliseconds();
    }
    uint64_t storeMs = 0, doneMs = 0;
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

// Runs argv with its standard output into outPath and waits; its exit status, -1 when it could
// not run.
int RunWithOutput(const char* const* argv, const char* outPath)
{
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        int fd = open(outPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || dup2(fd, 1) < 0) _exit(127);
        execvp(argv[0], (char* const*)argv);
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// curl's data phase in seconds from its "-w" line "pretransfer total"; 0 when unreadable.
double CurlDataSeconds(const char* path)
{
    FILE* f = fopen(path, "r");
    if (!f) return 0;
    double pre = 0, total = 0;
    int n = fscanf(f, "%lf %lf", &pre, &total);
    fclose(f);
    return n == 2 && total > pre ? total - pre : 0;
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

// MB/s of the runs of one kind (0 for a failed run).
struct Series {
    std::vector<double> runs;
    double Min() const { return runs.empty() ? 0 : *std::min_element(runs.begin(), runs.end()); }
    double Median() const
    {
        if (runs.empty()) return 0;
        std::vector<double> v = runs;
        std::sort(v.begin(), v.end());
        size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
};

double Ratio(double a, double b) { return b > 0 ? a / b : 0.0; }

// Per-run ratios mine / theirs.
Series Ratios(const Series& mine, const Series& theirs)
{
    Series r;
    for (size_t i = 0; i < mine.runs.size() && i < theirs.runs.size(); i++)
        r.runs.push_back(Ratio(mine.runs[i], theirs.runs[i]));
    return r;
}

void PrintSeries(const char* what, const Series& s)
{
    printf("  %-40s", what);
    for (double v : s.runs)
        printf(" %7.1f", v);
    printf("  | min %7.1f median %7.1f\n", s.Min(), s.Median());
}

void PrintRatios(const char* what, const Series& mine, const Series& theirs)
{
    Series r = Ratios(mine, theirs);
    printf("  %-40s", what);
    for (double v : r.runs)
        printf(" %7.2f", v);
    printf("  | min %7.2f median %7.2f; of the mins %.2f, of the medians %.2f\n", r.Min(), r.Median(),
           Ratio(mine.Min(), theirs.Min()), Ratio(mine.Median(), theirs.Median()));
}

}  // namespace

int main(int argc, char** argv)
{
    @autoreleasepool {
        // "-MiB N", "-Rounds R": a bare argument would be a file that GNUstep opens at launch.
        size_t mib = 256;
        int rounds = 5;
        for (int i = 1; i + 1 < argc; i += 2) {
            if (strcmp(argv[i], "-MiB") == 0) mib = (size_t)atol(argv[i + 1]);
            if (strcmp(argv[i], "-Rounds") == 0) rounds = atoi(argv[i + 1]);
        }
        if (mib == 0) mib = 256;
        if (rounds < 1) rounds = 1;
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
        printf("tree: %d files of %d bytes in %d folders; big file: %zu MiB (%.1f MB), %d runs each way; vsftpd on "
               "127.0.0.1\n",
               files, kFileBytes, kFolders, mib, bigMB, rounds);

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

        // Download of the tree, selected as a row.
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

        // The big file down, taking turns with curl; each run writes a new local file.
        std::string curlDir = TempFolder("curl");
        const std::string curlOut = curlDir + "/big.bin", ownOut = local + "/big.bin";
        const std::string bigUrl = url + "/big.bin", upUrl = url + "/upload/curl-big.bin";
        const char* curlDown[] = {"curl", "-s", "-S", "--user", login.c_str(), "-o", curlOut.c_str(), bigUrl.c_str(), nullptr};
        Series curlDownMBs, ownDownMBs, ownDownWholeMBs;
        for (int run = 1; run <= rounds; run++) {
            for (int turn = 0; turn < 2; turn++) {
                bool curlTurn = (turn == 0) == (run % 2 == 1);
                if (curlTurn) {
                    unlink(curlOut.c_str());
                    start = StartClock();
                    int status = BenchmarkRun(curlDown);
                    curlDownMBs.runs.push_back(status == 0 ? bigMB / Seconds(start) : 0);
                    if (status != 0) fprintf(stderr, "curl download: status %d\n", status);
                    continue;
                }
                unlink(ownOut.c_str());
                if (!window.SelectName("big.bin")) return 1;
                start = StartClock();
                watch.Start();
                result = pane.CmDownloadList(local.c_str());
                ownDownWholeMBs.runs.push_back(result == 0 ? bigMB / Seconds(start) : 0);
                ownDownMBs.runs.push_back(result == 0 && watch.done ? bigMB / ((double)(watch.lastMs - start) / 1000.0)
                                                                    : 0);
                if (result != 0) fprintf(stderr, "big download: result %d\n", result);
            }
        }

        // Upload of the same tree and file into the upload folder; both upload the same local
        // file, each run to a name not on the server.
        if (!pane.CmOpenFolder("upload")) return 1;
        LVector<LStringLongTemplate<char>> paths;
        if (!paths.SetSize(1)) return 1;
        paths[0] = (local + "/tree").c_str();
        start = StartClock();
        result = pane.CmUploadList(paths, local.c_str());
        Figures ownUp{(double)CountFiles(root + "/upload/tree"), Seconds(start)};
        if (result != 0 || ownUp.files != files) fprintf(stderr, "upload: result %d, %.0f files\n", result, ownUp.files);
        paths[0] = ownOut.c_str();
        // curl prints its own times: from the end of the commands before the transfer to the end.
        const std::string curlTimes = curlDir + "/times";
        const char* curlUp[] = {"curl", "-s", "-S", "-w", "%{time_pretransfer} %{time_total}\n", "--user", login.c_str(),
                                "-T", ownOut.c_str(), upUrl.c_str(), nullptr};
        const std::string ownRemote = root + "/upload/big.bin", curlRemote = root + "/upload/curl-big.bin";
        Series curlUpMBs, curlUpDataMBs, ownUpMBs, ownUpDataMBs;
        StoreWatch store;
        for (int run = 1; run <= rounds; run++) {
            for (int turn = 0; turn < 2; turn++) {
                bool curlTurn = (turn == 0) == (run % 2 == 1);
                if (curlTurn) {
                    start = StartClock();
                    int status = RunWithOutput(curlUp, curlTimes.c_str());
                    curlUpMBs.runs.push_back(status == 0 ? bigMB / Seconds(start) : 0);
                    double data = status == 0 ? CurlDataSeconds(curlTimes.c_str()) : 0;
                    curlUpDataMBs.runs.push_back(data > 0 ? bigMB / data : 0);
                    if (status != 0) fprintf(stderr, "curl upload: status %d\n", status);
                    unlink(curlRemote.c_str());
                    continue;
                }
                start = StartClock();
                store.Start();
                result = pane.CmUploadList(paths, local.c_str());
                ownUpMBs.runs.push_back(result == 0 ? bigMB / Seconds(start) : 0);
                ownUpDataMBs.runs.push_back(
                    result == 0 && store.doneMs > store.storeMs ? bigMB * 1000.0 / (double)(store.doneMs - store.storeMs)
                                                                : 0);
                if (result != 0) fprintf(stderr, "big upload: result %d\n", result);
                unlink(ownRemote.c_str());
            }
        }
        pane.CmDisconnect();
        pane.ExitList();

        printf("%-34s %10s\n", "", "files/s");
        printf("%-34s %10.1f\n", "Ravelin tree download", ownDown.PerSecond());
        printf("%-34s %10.1f\n", "  whole command, with the end stage", ownDownWhole.PerSecond());
        printf("%-34s %10.1f\n", "wget --mirror tree download", wgetTree.PerSecond());
        printf("tree download CPU per file (ms): Ravelin %.2f, wget %.2f\n", ownCpu / files, wgetCpu / files);
        printf("%-34s %10.1f\n", "Ravelin tree upload", ownUp.PerSecond());
        printf("ratios (Ravelin / wget): tree download %.2f, tree upload against wget's download %.2f\n",
               Ratio(ownDown.PerSecond(), wgetTree.PerSecond()), Ratio(ownUp.PerSecond(), wgetTree.PerSecond()));
        printf("big file MB/s, runs 1 to %d (curl first in odd runs, Ravelin first in even ones):\n", rounds);
        PrintSeries("Ravelin download", ownDownMBs);
        PrintSeries("  whole command, with the end stage", ownDownWholeMBs);
        PrintSeries("curl download", curlDownMBs);
        PrintSeries("Ravelin upload (whole command)", ownUpMBs);
        PrintSeries("  its data phase (STOR to 226)", ownUpDataMBs);
        PrintSeries("curl upload", curlUpMBs);
        PrintSeries("  its data phase (its pretransfer to total)", curlUpDataMBs);
        printf("ratios (Ravelin / curl) per run:\n");
        PrintRatios("download", ownDownMBs, curlDownMBs);
        PrintRatios("upload", ownUpMBs, curlUpMBs);
        PrintRatios("upload's data phase", ownUpDataMBs, curlUpDataMBs);

        RemoveTree(local);
        RemoveTree(wgetDir);
        RemoveTree(curlDir);
        RemoveTree(home);
        server.Stop();
        return 0;
    }
}
