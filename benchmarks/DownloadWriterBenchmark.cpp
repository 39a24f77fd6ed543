// download_writer_benchmark [N]: N files (5,000 by default) of 4 KiB downloaded one after the other
// through LDownloadFileWriter into one flat local folder (a new one under /tmp). Prints files/s of
// the whole run and of its first and last thousand: a writer that rereads the folder per file
// slows down as the folder fills. Not a test.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "foundation/LDownloadFileWriter.h"

namespace {

double NowSeconds()
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

}  // namespace

int main(int argc, char** argv)
{
    const int files = argc > 1 && atoi(argv[1]) > 0 ? atoi(argv[1]) : 5000;
    const int slice = files < 3000 ? files / 3 : 1000;
    char folder[] = "/tmp/ravelin-writer-benchmark-XXXXXX";
    if (!mkdtemp(folder)) {
        perror("mkdtemp");
        return 1;
    }
    char data[4096];
    memset(data, 'x', sizeof data);
    double start = NowSeconds(), firstSlice = 0, lastSliceStart = 0;
    for (int i = 0; i < files; i++) {
        if (i == files - slice) lastSliceStart = NowSeconds();
        char path[260];
        snprintf(path, sizeof path, "%s/file%05d.dat", folder, i);
        LDownloadFileWriter writer;
        if (!writer.Open(path, 1000) || !writer.Write(data, sizeof data) || !writer.Commit()) {
            fprintf(stderr, "%s: %s\n", path, writer.ErrorText());
            return 1;
        }
        if (i == slice - 1) firstSlice = NowSeconds() - start;
    }
    const double total = NowSeconds() - start, lastSlice = NowSeconds() - lastSliceStart;
    printf("%d files of 4 KiB into one folder: %.0f files/s; first %d: %.0f files/s; last %d: %.0f files/s\n",
           files, files / total, slice, slice / firstSlice, slice, slice / lastSlice);
    std::string rm = std::string("rm -rf '") + folder + "'";
    return system(rm.c_str()) == 0 ? 0 : 1;
}
