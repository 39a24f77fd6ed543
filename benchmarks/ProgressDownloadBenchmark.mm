// progress_download_benchmark [-MiB N] [-runs K]: starts vsftpd on 127.0.0.1
// (tests/support/ftpservers.py), makes a file of N mebibytes (512 by default) and downloads it K
// times (5 by default) without a window (LProcessInterfaceVoid) and K times in the modal progress
// window (the binding), taking turns so that both see the same load. Prints per run MB/s and CPU
// ms per MB; for the window also IsToStop calls per second, the window's passes per second and
// the time they took, and the status and progress reports; then min and median of each side and
// the window's cost. Run under tests/support/with-xvfb. Not a test.
#import <AppKit/AppKit.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "BenchmarkFtpServer.h"
#include "LPlatformMainQueue.h"
#import "LPlatformApplication.h"
#include "net/LFileTransferProtocol.h"
#include "services/LFtpJobDialogs.h"

extern "C" void LCocoaBackEndLinkAll(void);

namespace {

bool MakeFile(const std::string& path, size_t mib)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    std::string block(1 << 20, 0);
    for (size_t i = 0; i < block.size(); i++)
        block[i] = (char)(i * 131 + 7);
    for (size_t i = 0; i < mib; i++)
        if (fwrite(block.data(), 1, block.size(), f) != block.size()) {
            fclose(f);
            return false;
        }
    return fclose(f) == 0 && chmod(path.c_str(), 0644) == 0;
}

uint64_t NowMicroseconds()
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint64_t)t.tv_sec * 1000000 + (uint64_t)t.tv_nsec / 1000;
}

uint64_t CpuMicroseconds()
{
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    return (uint64_t)(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000000 + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
}

// The binding with counters: how often the job asks, how often the window ran its session and
// how long that took, and the reports the job made.
struct CountingDownloadDialog : LProcessDialogSecureFtpDownloadFile {
    using LProcessDialogSecureFtpDownloadFile::LProcessDialogSecureFtpDownloadFile;
    bool IsToStop() override
    {
        if (!calls) firstCallUs = NowMicroseconds();
        lastCallUs = NowMicroseconds();
        calls++;
        uint64_t before = uLastStopCheckMs, t0 = NowMicroseconds();
        bool stop = LProcessDialogSecureFtpDownloadFile::IsToStop();
        if (uLastStopCheckMs != before) {
            uint64_t us = NowMicroseconds() - t0;
            passes++;
            passUs += us;
            passMaxUs = std::max(passMaxUs, us);
            if (reported) {  // a pass after a report has the window to draw
                drawnPasses++;
                drawnUs += us;
                reported = false;
            }
        }
        return stop;
    }
    void SetStatus(const char* text, int line) override
    {
        statuses++;
        reported = true;
        uint64_t t0 = NowMicroseconds();
        LProcessDialogSecureFtpDownloadFile::SetStatus(text, line);
        reportUs += NowMicroseconds() - t0;
    }
    void SetProgress(double fraction) override
    {
        progresses++;
        reported = true;
        uint64_t t0 = NowMicroseconds();
        LProcessDialogSecureFtpDownloadFile::SetProgress(fraction);
        reportUs += NowMicroseconds() - t0;
    }
    uint64_t calls = 0, passes = 0, passUs = 0, passMaxUs = 0, statuses = 0, progresses = 0;
    uint64_t drawnPasses = 0, drawnUs = 0, firstCallUs = 0, lastCallUs = 0, reportUs = 0;
    bool reported = false;
};

struct RunFigures {
    double mbps = 0, cpuMsPerMb = 0;
};

// One download of big.bin into folder; false when it failed.
bool Download(LFileTransferProtocol& protocol, const std::string& folder, bool window, double mb, RunFigures& out)
{
    LProcessSecureFtpDownloadFile record;
    record.protocol = &protocol;
    snprintf(record.localPath, sizeof record.localPath, "%s/big.bin", folder.c_str());
    strcpy(record.remoteName, "big.bin");
    unlink(record.localPath);
    uint64_t start = NowMicroseconds(), cpu = CpuMicroseconds();
    int result = 2;
    CountingDownloadDialog dialog("Downloading", record);
    if (window) {
        dialog.Open(nil);
        result = dialog.iResult;
    } else {
        LProcessInterfaceVoid job;
        result = Process(job, record);
    }
    uint64_t us = NowMicroseconds() - start;
    cpu = CpuMicroseconds() - cpu;
    unlink(record.localPath);
    if (result != 0) {
        fprintf(stderr, "download failed (%d): %s\n", result, record.error);
        return false;
    }
    out.mbps = us ? mb * 1e6 / (double)us : 0;
    out.cpuMsPerMb = cpu / 1000.0 / mb;
    printf("%-17s %7.1f MB/s  %5.2f CPU ms/MB", window ? "progress window" : "no window (void)", out.mbps,
           out.cpuMsPerMb);
    if (window) {
        double s = us / 1e6;
        printf("  open %.0f ms, close %.0f ms;", (dialog.firstCallUs - start) / 1000.0,
               (start + us - dialog.lastCallUs) / 1000.0);
        uint64_t quiet = dialog.passes - dialog.drawnPasses, quietUs = dialog.passUs - dialog.drawnUs;
        printf("  IsToStop %7.0f/s  passes %3.0f/s (%.1f%% of the time, max %.1f ms): %llu after a report %.2f ms"
               " each, %llu others %.2f ms;  %llu status, %llu progress reports (%.1f ms)",
               dialog.calls / s, dialog.passes / s, dialog.passUs * 100.0 / (double)us, dialog.passMaxUs / 1000.0,
               (unsigned long long)dialog.drawnPasses,
               dialog.drawnPasses ? dialog.drawnUs / 1000.0 / dialog.drawnPasses : 0.0, (unsigned long long)quiet,
               quiet ? quietUs / 1000.0 / quiet : 0.0, (unsigned long long)dialog.statuses,
               (unsigned long long)dialog.progresses, dialog.reportUs / 1000.0);
    }
    printf("\n");
    fflush(stdout);
    return true;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2]
                              : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Min(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

}  // namespace

int main(int argc, char** argv)
{
    @autoreleasepool {
        // "-MiB N -runs K": a bare argument would be a file that GNUstep opens at launch.
        size_t mib = 512;
        int runs = 5;
        for (int i = 1; i + 1 < argc; i += 2) {
            if (strcmp(argv[i], "-MiB") == 0) mib = (size_t)atol(argv[i + 1]);
            if (strcmp(argv[i], "-runs") == 0) runs = atoi(argv[i + 1]);
        }
        if (mib == 0) mib = 512;
        if (runs < 1) runs = 5;
        LCocoaBackEndLinkAll();
        [LPlatformApplication sharedApplication];
        [NSApp finishLaunching];

        BenchmarkFtpServer server;
        if (!server.Start("vsftpd")) {
            fprintf(stderr, "vsftpd did not start\n");
            return 1;
        }
        if (!MakeFile(server.info["root"] + "/big.bin", mib)) {
            fprintf(stderr, "cannot write the file\n");
            return 1;
        }
        char folder[] = "/tmp/ravelin-progress-benchmark-XXXXXX";
        if (!mkdtemp(folder)) return 1;

        std::string address = server.info["host"] + ":" + server.info["port"];
        LFileTransferProtocol protocol;
        LProcessSecureFtpConnect login;
        login.protocol = &protocol;
        login.server = address.c_str();
        login.user = server.info["user"].c_str();
        login.password = server.info["password"].c_str();
        LProcessInterfaceVoid job;
        if (Process(job, login) != 0) {
            fprintf(stderr, "log-on failed\n");
            return 1;
        }
        const double mb = mib * 1048576.0 / 1e6;
        printf("file: %zu MiB (%.1f MB), vsftpd on 127.0.0.1\n", mib, mb);
        std::vector<double> speed[2], cpu[2];
        for (int run = 0; run < runs; run++)
            for (int turn = 0; turn < 2; turn++) {
                int window = (run + turn) % 2;  // the side that goes first changes every run
                RunFigures f;
                printf("run %d  ", run + 1);
                if (!Download(protocol, folder, window != 0, mb, f)) return 1;
                speed[window].push_back(f.mbps);
                cpu[window].push_back(f.cpuMsPerMb);
            }
        for (int window = 0; window < 2; window++)
            printf("%-17s MB/s min %.1f median %.1f;  CPU ms/MB min %.2f median %.2f\n",
                   window ? "progress window" : "no window (void)", Min(speed[window]), Median(speed[window]),
                   Min(cpu[window]), Median(cpu[window]));
        double v = Median(speed[0]), w = Median(speed[1]);
        printf("the window costs %.1f%% of the median throughput (%.1f%% of the minimum)\n",
               v > 0 ? (v - w) * 100.0 / v : 0.0,
               Min(speed[0]) > 0 ? (Min(speed[0]) - Min(speed[1])) * 100.0 / Min(speed[0]) : 0.0);
        rmdir(folder);
        protocol.CloseConnection();
        server.Stop();
        return 0;
    }
}
