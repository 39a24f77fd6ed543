// progress_download_benchmark [-MiB N]: starts vsftpd on 127.0.0.1 (tests/support/ftpservers.py),
// makes a file of N mebibytes (512 by default) and times its download with the job run
// without a window (LProcessInterfaceVoid) and in the modal progress window (the binding),
// three times each. Prints MB/s and the window's cost in percent. Run under
// tests/support/with-xvfb. Not a test.
#import <AppKit/AppKit.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>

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

// One download of big.bin into folder; its MB/s, 0 when it failed.
double Download(LFileTransferProtocol& protocol, const std::string& folder, bool window, double mb)
{
    LProcessSecureFtpDownloadFile record;
    record.protocol = &protocol;
    snprintf(record.localPath, sizeof record.localPath, "%s/big.bin", folder.c_str());
    strcpy(record.remoteName, "big.bin");
    unlink(record.localPath);
    uint64_t start = LPlatformMonotonicMilliseconds();
    int result = 2;
    if (window) {
        LProcessDialogSecureFtpDownloadFile dialog("Downloading", record);
        dialog.Open(nil);
        result = dialog.iResult;
    } else {
        LProcessInterfaceVoid job;
        result = Process(job, record);
    }
    uint64_t ms = LPlatformMonotonicMilliseconds() - start;
    unlink(record.localPath);
    if (result != 0) {
        fprintf(stderr, "download failed (%d): %s\n", result, record.error);
        return 0;
    }
    return ms ? mb * 1000.0 / (double)ms : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    @autoreleasepool {
        // "-MiB N": a bare argument would be a file that GNUstep opens at launch.
        size_t mib = argc > 2 && strcmp(argv[1], "-MiB") == 0 ? (size_t)atol(argv[2]) : 512;
        if (mib == 0) mib = 512;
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
        double best[2] = {0, 0};
        for (int run = 0; run < 3; run++)
            for (int window = 0; window < 2; window++) {
                double speed = Download(protocol, folder, window != 0, mb);
                if (speed == 0) return 1;
                printf("run %d %-22s %8.1f MB/s\n", run + 1, window ? "progress window" : "no window (void)", speed);
                best[window] = std::max(best[window], speed);
            }
        printf("best: no window %.1f MB/s, progress window %.1f MB/s, the window costs %.1f%%\n", best[0], best[1],
               best[0] > 0 ? (best[0] - best[1]) * 100.0 / best[0] : 0.0);
        rmdir(folder);
        protocol.CloseConnection();
        server.Stop();
        return 0;
    }
}
