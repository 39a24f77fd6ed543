// listing_benchmark [lines]: parses a generated Unix listing (1,000,000 lines by default) with
// the listing reader and prints the lines per second on one core. Not a test.
#include "net/LFTPListInfoParser.h"
#include "net/LFtpListingReader.h"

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
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (size_t i = 0; i < count; ++i) {
        const uint32_t r = next();
        const char* type = (r % 10 == 0) ? "drwxr-xr-x" : (r % 37 == 0 ? "lrwxrwxrwx" : "-rw-r--r--");
        const char* owner = (r & 256) ? "1000" : "webuser";
        const char* group = (r & 512) ? "1000" : "www-data";
        const unsigned long long size = next() % 100000000ull;
        const char* month = kMonths[next() % 12];
        const unsigned day = 1 + next() % 28;
        char when[8];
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
    lineStarts.push_back(text.size());
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    const size_t count = argc > 1 ? (size_t)strtoull(argv[1], nullptr, 10) : 1000000;
    if (count == 0) {
        fprintf(stderr, "usage: listing_benchmark [lines]\n");
        return 2;
    }
    std::vector<size_t> starts;
    const std::string listing = MakeListing(count, starts);

    LFtpListingReader reader(false);
    LFTPListInfoParser::FTPNativeFileInfo info;
    uint64_t checksum = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (size_t i = 0; i < count; ++i) {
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
    return reader.GetRejectedCount() == 0 ? 0 : 2;
}
