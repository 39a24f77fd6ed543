// ftpjob: a command-line driver of the FTP engine's jobs, for tests, benchmarks and scripts.
//
//   ftpjob [options] VERB [arguments]
//
// Exit status: 0 done, 1 stopped, 2 failed (with the reason on standard error).
#include "FtpJobConnection.h"
#include "FtpJobVerbs.h"

#include <cstdio>
#include <cstring>

namespace {

// Each row sets exactly one of run and runRemote and leaves the other null; main relies on this to
// choose the call.
struct Verb {
    const char* name;
    const char* usage;
    int (*run)(int argc, char** argv);
    int (*runRemote)(int optionCount, char** options, int argc, char** argv);  // verbs that take options
};

// Both the dispatch in main and the help text read this table, so a new row is callable and listed
// at once.
const Verb kVerbs[] = {
    {"parse-listing",
     "parse-listing [--mlsd]   LIST (or MLSD) lines on standard input, one entry line each on output;\n"
     "                           lines not understood and unusable names are reported and give status 2",
     FtpJobParseListing, nullptr},
    {"list", "[options] list REMOTE-FOLDER   one entry line per entry of the remote folder", nullptr, FtpJobList},
    {"delete-tree", "[options] delete-tree REMOTE-FOLDER   the remote folder and everything in it (links are\n"
                    "                           deleted, never followed)",
     nullptr, FtpJobDeleteTree},
    {"get", "[options] get REMOTE-FILE LOCAL-PATH   download one file; an existing local file is replaced\n"
            "                           only by a complete download",
     nullptr, FtpJobGet},
    {"put", "[options] put LOCAL-PATH REMOTE-FILE   upload one file", nullptr, FtpJobPut},
};

// The stream is the caller's choice: asked-for help goes to standard output with status 0, help
// after a mistake to standard error with status 2.
void Usage(FILE* out)
{
    fprintf(out, "usage: ftpjob [options] VERB [arguments]\nverbs:\n");
    for (const Verb& verb : kVerbs)
        fprintf(out, "  %s\n", verb.usage);
    fprintf(out,
            "Entry lines are tab-separated: kind (d, f or l), size in bytes (-1 unknown), modified time\n"
            "YYYY-MM-DD HH:MM:SS in local time (- unknown), permissions, owner, group, name.\n"
            "Options of list, delete-tree, get and put: --host HOST, --port N, --user NAME (anonymous),\n"
            "  --tls none|explicit|implicit, --ca FILE, --log-dir DIR, --proxy-host HOST[:PORT],\n"
            "  --proxy-user NAME, --proxy-type 0-4 (none, SITE, OPEN, USER user@host, proxy log-on then\n"
            "  USER user@host). Passwords: RAVELIN_FTP_PASSWORD and RAVELIN_FTP_PROXY_PASSWORD.\n"
            "  get and put also take --progress: status and progress lines on standard error.\n"
            "  Ctrl-C (SIGINT) or SIGTERM stops the job (status 1).\n");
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
    // Options of the connection verbs come before the verb (each with its value, but for the
    // flags); parse-listing takes none.
    int at = 1;
    // Finds the verb without checking the options. For "--port 21 list /pub", at goes from 1 to 3,
    // where "list" stands. A value is stepped over unseen, so it may itself begin with a dash.
    while (at < argc && argv[at][0] == '-')
        at += FtpJobIsFlagOption(argv[at]) ? 1 : 2;
    // An option at the very end without its value moves at beyond argc, not just up to it, hence
    // >=.
    if (at >= argc) {
        fprintf(stderr, "ftpjob: no verb given\n");
        Usage(stderr);
        return 2;
    }
    for (const Verb& verb : kVerbs) {
        if (strcmp(argv[at], verb.name) != 0)
            continue;
        // Splits argv around the verb. With at 3 and argc 5, the verb gets 2 option entries from
        // argv[1] and 1 argument from argv[4].
        if (verb.runRemote)
            return verb.runRemote(at - 1, argv + 1, argc - at - 1, argv + at + 1);
        // Anything before a verb that takes no options is refused rather than ignored. The verb's
        // own flags, such as --mlsd, come after its name and are passed on in the call below.
        if (at > 1) {
            fprintf(stderr, "ftpjob: %s takes no connection options (\"%s\")\n", verb.name, argv[1]);
            Usage(stderr);
            return 2;
        }
        return verb.run(argc - at - 1, argv + at + 1);
    }
    fprintf(stderr, "ftpjob: unknown verb \"%s\"\n", argv[at]);
    Usage(stderr);
    return 2;
}
