// listing_benchmark [lines]: parses a generated Unix listing (1,000,000 lines by default) with
// the listing reader and prints the lines per second on one core.
// listing_benchmark --server KIND [--tls none|explicit|implicit] [--runs N] [entries]: starts
// that server on 127.0.0.1 (tests/support/ftpservers.py) with a folder of entries files (10,000
// by default) and times the engine's listing of it N times (5 by default; log-on not timed),
// printing files/s and CPU milliseconds of each run. Not a test.
#include "BenchmarkFtpServer.h"
#include "LTLSOpenSSL.h"
#include "net/LFTPListInfoParser.h"
#include "net/LFileTransferProtocol.h"
#include "net/LFileTransferProtocolDirIterator.h"
#include "net/LFtpListingReader.h"
#include "net/LFtpLogOn.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Lines in the shapes Unix servers send: files and folders, times and years, numeric and named
// owners, a link now and then, names of varying length with blanks.
std::string MakeListing(size_t count, std::vector<size_t>& lineStarts)
{
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string text;
    text.reserve(count * 72);
    char line[256];
    // A fixed seed, so every run of one build parses the same lines and their figures can be
    // compared.
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short cycles, so the lowest eight are
        // dropped.
        return seed >> 8;
    };
    for (size_t i = 0; i < count; ++i) {
        const uint32_t r = next();
        // The folder test comes first: 74 is a multiple of 37 only and gives a link, while 370 is
        // a multiple of both and gives a folder.
        const char* type = (r % 10 == 0) ? "drwxr-xr-x" : (r % 37 == 0 ? "lrwxrwxrwx" : "-rw-r--r--");
        const char* owner = (r & 256) ? "1000" : "webuser";
        const char* group = (r & 512) ? "1000" : "www-data";
        const unsigned long long size = next() % 100000000ull;
        const char* month = kMonths[next() % 12];
        const unsigned day = 1 + next() % 28;
        char when[8];
        // One bit of r picks the form of the date, as Unix listings show a time for recent files
        // and a year for old ones. Years run from 2000 to 2023.
        if (r & 1024)
            snprintf(when, sizeof when, "%02u:%02u", next() % 24, next() % 60);
        else
            snprintf(when, sizeof when, "%u", 2000 + next() % 24);
        int n = snprintf(line, sizeof line, "%s %3u %-8s %-8s %12llu %s %2u %5s file %zu of the listing%s\r\n", type,
                         1 + next() % 4, owner, group, size, month, day, when, i,
                         type[0] == 'l' ? " -> ../target" : ".txt");
        lineStarts.push_back(text.size());
        text.append(line, (size_t)n);
    }
    // One extra offset marks the end of the text, so line i spans starts[i] to starts[i + 1], its
    // line break included, and the last line needs no special case.
    lineStarts.push_back(text.size());
    return text;
}

// User and system time of this process alone. The test server is a process of its own, so its work
// is not in the figure.
double CpuMs()
{
    rusage use;
    getrusage(RUSAGE_SELF, &use);
    return (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000.0 + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000.0;
}

// Fills a folder of the running server, then logs on and lists it once per run. Returns 0 when
// every run found all the entries, otherwise 2.
int ServerListing(const char* kind, const char* tls, int runs, size_t entries)
{
    BenchmarkFtpServer server;
    if (!server.Start(kind, tls)) {
        fprintf(stderr, "%s (%s) did not start\n", kind, tls);
        // Needed after a failed start too, as the helper may have been forked and its pipe opened.
        server.Stop();
        return 2;
    }
    // The files are made directly on disk under the server's root, not uploaded, which is why the
    // server must have started and reported its root first.
    const std::string folder = server.info["root"] + "/" + server.info["upload"] + "/many";
    if (mkdir(folder.c_str(), 0755) != 0) {
        fprintf(stderr, "cannot make %s\n", folder.c_str());
        server.Stop();
        return 2;
    }
    for (size_t i = 0; i < entries; ++i) {
        const std::string path = folder + "/file number " + std::to_string(i) + " of the listing.txt";
        // The files stay empty, since a listing never reads their contents.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || close(fd) != 0) {
            fprintf(stderr, "cannot write %s\n", path.c_str());
            server.Stop();
            return 2;
        }
    }
    // Must come before the log-on, whose TLS handshake may need the test server's own authority.
    LTLSSetExtraCAFile(server.info["ca"].c_str());
    // For "explicit" only secured is true; for "implicit" both are.
    const bool secured = strcmp(tls, "none") != 0, implicit = strcmp(tls, "implicit") == 0;
    const std::string where = server.info["host"] + ":" + server.info["port"];
    const std::string remote = server.info["upload"] + "/many";
    printf("%s, TLS %s: listing of %zu entries\n", kind, tls, entries);
    int result = 0;
    for (int run = 1; run <= runs; ++run) {
        // A connection per run: a TLS data connection must resume the control connection's session.
        LFileTransferProtocol p;
        LProcessInterfaceVoid job;
        if (ProcessFtpLogOnServer(job, p, where.c_str(), server.info["user"].c_str(),
                                  server.info["password"].c_str(), secured, implicit) != 0 ||
            !p.SetCurrentDirectory(remote.c_str())) {
            fprintf(stderr, "log-on failed\n");
            result = 2;
            break;
        }
        LFileTransferProtocolDirIterator list;
        // Both clocks start after the log-on and the folder change, so only the listing is
        // measured.
        const double cpu = CpuMs();
        const auto begin = std::chrono::steady_clock::now();
        const int r = list._LoadList(job, p, "*");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        const double used = CpuMs() - cpu;
        p.CloseConnection();
        // A listing that misses entries would look fast, so its time is not printed. The remaining
        // runs still go ahead but the final result stays 2, whereas a failed log-on ends the loop.
        if (r != 0 || list.count != entries) {
            fprintf(stderr, "run %d: result %d, %zu entries\n", run, r, list.count);
            result = 2;
            continue;
        }
        printf("run %d: %.3f s, %.0f files/s, CPU %.1f ms\n", run, seconds, seconds > 0 ? entries / seconds : 0.0,
               used);
    }
    server.Stop();
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && strcmp(argv[1], "--server") == 0) {
        const char* kind = argv[2];
        const char* tls = "none";
        int runs = 5;
        size_t entries = 10000;
        // Whatever is not an option with a value is read as the entry count. A trailing "--tls"
        // without its value therefore reads as 0 and leads to the usage text.
        for (int i = 3; i < argc; ++i) {
            if (strcmp(argv[i], "--tls") == 0 && i + 1 < argc)
                tls = argv[++i];
            else if (strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
                runs = atoi(argv[++i]);
            else
                entries = (size_t)strtoull(argv[i], nullptr, 10);
        }
        if (runs <= 0 || entries == 0) {
            fprintf(stderr, "usage: listing_benchmark --server KIND [--tls MODE] [--runs N] [entries]\n");
            return 2;
        }
        return ServerListing(kind, tls, runs, entries);
    }
    const size_t count = argc > 1 ? (size_t)strtoull(argv[1], nullptr, 10) : 1000000;
    if (count == 0) {
        fprintf(stderr, "usage: listing_benchmark [lines]\n");
        return 2;
    }
    // The listing is built completely before the clock starts, so generating it does not count.
    std::vector<size_t> starts;
    const std::string listing = MakeListing(count, starts);

    LFtpListingReader reader(false);
    LFTPListInfoParser::FTPNativeFileInfo info;
    uint64_t checksum = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (size_t i = 0; i < count; ++i) {
        // The line is passed with its line break, as the offsets include it.
        if (reader.ParseLine(listing.data() + starts[i], starts[i + 1] - starts[i], info) ==
            LFtpListingReader::kEntry)
            checksum += info.size + (uint64_t)info.name[5];
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

    printf("lines: %zu\n", count);
    printf("bytes: %zu\n", listing.size());
    printf("entries: %zu\n", reader.GetEntryCount());
    printf("not understood: %zu\n", reader.GetRejectedCount());
    printf("seconds: %.3f\n", seconds);
    printf("lines per second: %.0f\n", seconds > 0 ? (double)count / seconds : 0.0);
    printf("checksum: %llu\n", (unsigned long long)checksum);
    // Each generated line should be understood, so a single rejected one makes the benchmark fail
    // with 2.
    return reader.GetRejectedCount() == 0 ? 0 : 2;
}
