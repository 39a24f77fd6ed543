// ftpjob: a command-line driver of the FTP engine's jobs, for tests, benchmarks and scripts.
//
//   ftpjob [options] VERB [arguments]
//
// Exit status: 0 done, 1 stopped, 2 failed (with the reason on standard error).
#include "FtpJobVerbs.h"

#include <cstdio>
#include <cstring>

namespace {

struct Verb {
    const char* name;
    const char* usage;
    int (*run)(int argc, char** argv);
};

const Verb kVerbs[] = {
    {"parse-listing",
     "parse-listing [--mlsd]   LIST (or MLSD) lines on standard input, one entry line each on output;\n"
     "                           lines not understood and unusable names are reported and give status 2",
     FtpJobParseListing},
};

void Usage(FILE* out)
{
    fprintf(out, "usage: ftpjob [options] VERB [arguments]\nverbs:\n");
    for (const Verb& verb : kVerbs)
        fprintf(out, "  %s\n", verb.usage);
    fprintf(out,
            "Entry lines are tab-separated: kind (d, f or l), size in bytes (-1 unknown), modified time\n"
            "YYYY-MM-DD HH:MM:SS in local time (- unknown), permissions, owner, group, name.\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        Usage(stderr);
        return 2;
    }
    if (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0) {
        Usage(stdout);
        return 0;
    }
    // Options of the connection verbs come before the verb; parse-listing takes none.
    int at = 1;
    if (argv[at][0] == '-') {
        fprintf(stderr, "ftpjob: unknown option \"%s\"\n", argv[at]);
        Usage(stderr);
        return 2;
    }
    for (const Verb& verb : kVerbs)
        if (strcmp(argv[at], verb.name) == 0)
            return verb.run(argc - at - 1, argv + at + 1);
    fprintf(stderr, "ftpjob: unknown verb \"%s\"\n", argv[at]);
    Usage(stderr);
    return 2;
}
