// transfer_benchmark [MiB]: starts vsftpd on 127.0.0.1 (tests/support/ftpservers.py), makes a
// file of MiB mebibytes (512 by default) and times its download and upload with the engine
// (log-on included) and with curl, plain and with explicit TLS. Prints MB/s, CPU milliseconds
// per MB and the ratio engine/curl for each. Not a test.
#include "BenchmarkFtpServer.h"
#include "LTLSOpenSSL.h"
#include "net/LFileTransferProtocol.h"
#include "net/LFtpLogOn.h"
#include "net/LFtpTransfer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// For each security mode, main starts a server, places one generated file in its tree, then runs
// four transfers in turn: engine download, curl download, engine upload, curl upload. RunEngine
// works inside this process and RunCurl in a child, yet both return a Figure, so Print can set
// them side by side. The generated file serves both modes and is deleted only at the end.
extern char** environ;

namespace {

// The steady clock ignores changes to the system time, so only differences between two calls mean
// anything.
double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double CpuSeconds(const rusage& u)
{
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Starts out as failed with zero times, so an early return needs no further setup.
struct Figure {
    double seconds = 0, cpu = 0;
    bool ok = false;
};

Figure RunCurl(const std::vector<std::string>& args)
{
    // Holds pointers into args, which must stay unchanged until the spawn; the list must end in a
    // null pointer.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Figure f;
    // Taken before the spawn, so curl's process start counts in its time.
    const double start = Now();
    pid_t pid = 0;
    if (posix_spawn(&pid, "/usr/bin/curl", nullptr, nullptr, argv.data(), environ) != 0)
        return f;
    int status = 0;
    rusage usage = {};
    // Reaps the child and yields the CPU time of that process, not a total over earlier curl runs.
    wait4(pid, &status, 0, &usage);
    f.seconds = Now() - start;
    f.cpu = CpuSeconds(usage);
    f.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return f;
}

Figure RunEngine(BenchmarkFtpServer& s, bool tls, bool download, const std::string& remote, const std::string& local)
{
    Figure f;
    // RUSAGE_SELF totals the whole process with its threads, so the cost of one run is the
    // difference of two readings.
    rusage before, after;
    getrusage(RUSAGE_SELF, &before);
    const double start = Now();
    LFileTransferProtocol p;
    LProcessInterfaceVoid job;
    const std::string where = s.info["host"] + ":" + s.info["port"];
    if (ProcessFtpLogOnServer(job, p, where.c_str(), s.info["user"].c_str(), s.info["password"].c_str(), tls,
                              false) == 0) {
        char error[260];
        f.ok = (download ? ProcessFtpDownload(job, p, remote.c_str(), local.c_str(), error)
                         : ProcessFtpUpload(job, p, remote.c_str(), local.c_str(), error, false)) == 0;
        if (!f.ok)
            fprintf(stderr, "transfer failed: %s\n", error);
    }
    // Runs after a failed log-on too, and before the clock is read, so closing is part of the
    // measured time.
    p.CloseConnection();
    f.seconds = Now() - start;
    getrusage(RUSAGE_SELF, &after);
    f.cpu = CpuSeconds(after) - CpuSeconds(before);
    return f;
}

bool MakeFile(const std::string& path, size_t mib)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::vector<unsigned char> block(1 << 20);
    // The fixed non-zero start value gives the same bytes on each run; from zero, the shifts and
    // XORs would stay at zero forever. The state carries on from block to block.
    uint32_t x = 88172645u;
    for (size_t m = 0; m < mib; ++m) {
        for (unsigned char& b : block) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b = (unsigned char)x;
        }
        if (fwrite(block.data(), 1, block.size(), f) != block.size()) {
            fclose(f);
            return false;
        }
    }
    // Buffered bytes may reach the disk only here, so a failed close counts as a failed write.
    return fclose(f) == 0;
}

void Print(const char* what, const Figure& engine, const Figure& curl, double mb)
{
    // Leaves before the divisions, since a failed run may have zero seconds.
    if (!engine.ok || !curl.ok) {
        printf("%-22s engine %s, curl %s\n", what, engine.ok ? "ok" : "FAILED", curl.ok ? "ok" : "FAILED");
        return;
    }
    // With 536.87 MB, 2 s for the engine and 2.5 s for curl give 268.4 and 214.7 MB/s, ratio 1.25:
    // above 1 the engine is faster.
    const double e = mb / engine.seconds, c = mb / curl.seconds;
    printf("%-22s engine %8.1f MB/s %6.2f cpu ms/MB | curl %8.1f MB/s %6.2f cpu ms/MB | ratio %.2f\n", what, e,
           engine.cpu * 1000 / mb, c, curl.cpu * 1000 / mb, e / c);
}

}  // namespace

int main(int argc, char** argv)
{
    const size_t mib = argc > 1 ? strtoul(argv[1], nullptr, 10) : 512;
    const double mb = mib * 1048576.0 / 1e6;
    // Writing to a connection the server has closed then returns an error instead of ending the
    // benchmark.
    signal(SIGPIPE, SIG_IGN);
    char work[] = "/tmp/ravelin-transfer-bench-XXXXXX";
    if (!mkdtemp(work))
        return 2;
    const std::string local = std::string(work) + "/local.bin", back = std::string(work) + "/back.bin";
    if (!MakeFile(local, mib)) {
        fprintf(stderr, "cannot write %s\n", local.c_str());
        return 2;
    }
    printf("file: %zu MiB (%.1f MB), vsftpd on 127.0.0.1\n", mib, mb);
    int result = 0;
    for (const char* tls : {"none", "explicit"}) {
        BenchmarkFtpServer s;
        if (!s.Start("vsftpd", tls)) {
            fprintf(stderr, "vsftpd (%s) did not start\n", tls);
            s.Stop();
            result = 2;
            continue;
        }
        const bool secured = strcmp(tls, "none") != 0;
        // Must precede RunEngine, which takes no CA argument; curl gets the same file through
        // --cacert.
        LTLSSetExtraCAFile(s.info["ca"].c_str());
        const std::string url = "ftp://" + s.info["host"] + ":" + s.info["port"] + "/upload/";
        const std::string user = s.info["user"] + ":" + s.info["password"];
        std::vector<std::string> curlBase = {"curl", "-s", "-S", "--user", user};
        if (secured) {
            // Makes curl fail rather than fall back to an unencrypted transfer.
            curlBase.push_back("--ssl-reqd");
            curlBase.push_back("--cacert");
            curlBase.push_back(s.info["ca"]);
        }
        // The file to download, put straight into the server's tree.
        const std::string served = s.info["root"] + "/upload/served.bin";
        // A hard link avoids a copy but cannot cross file systems; the symbolic link covers that
        // case.
        if (link(local.c_str(), served.c_str()) != 0 && symlink(local.c_str(), served.c_str()) != 0) {
            fprintf(stderr, "cannot place the file in the server's tree\n");
            s.Stop();
            return 2;
        }
        chmod(local.c_str(), 0644);
        // mkdtemp creates the directory for its owner only; a server under another account must
        // pass through it to follow a symbolic link.
        chmod(work, 0755);

        Figure ed = RunEngine(s, secured, true, "upload/served.bin", back);
        // Lets curl create its output file anew, as the engine did.
        unlink(back.c_str());
        std::vector<std::string> cd = curlBase;
        cd.insert(cd.end(), {"-o", back, url + "served.bin"});
        Figure fd = RunCurl(cd);
        unlink(back.c_str());
        Figure eu = RunEngine(s, secured, false, "upload/engine-up.bin", local);
        std::vector<std::string> cu = curlBase;
        cu.insert(cu.end(), {"-T", local, url + "curl-up.bin"});
        Figure fu = RunCurl(cu);
        unlink((s.info["root"] + "/upload/engine-up.bin").c_str());
        unlink((s.info["root"] + "/upload/curl-up.bin").c_str());
        unlink(served.c_str());

        Print(secured ? "download, explicit TLS" : "download, plain", ed, fd, mb);
        Print(secured ? "upload, explicit TLS" : "upload, plain", eu, fu, mb);
        LTLSSetExtraCAFile(nullptr);
        s.Stop();
    }
    // rmdir removes only an empty directory, so the file goes first.
    unlink(local.c_str());
    rmdir(work);
    return result;
}
