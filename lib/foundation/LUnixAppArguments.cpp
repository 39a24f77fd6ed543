/*
 * Holds a heap copy of the command line; a new copy is stored only after the old strings and
 * vector are freed.
 */
#include "foundation/LUnixAppArguments.h"

#include <stdlib.h>
#include <string.h>

int gargc = 0;
char** gargv = nullptr;

static void FreeArguments()
{
    if (!gargv) return;
    for (int i = 0; gargv[i]; ++i)
        free(gargv[i]);
    free(gargv);
    gargv = nullptr;
    gargc = 0;
}

void LUnixAppCopyCommandLineArguments(int argc, const char* const* argv)
{
    FreeArguments();
    if (argc < 0 || !argv) argc = 0;
    // The extra zeroed slot holds the ending null, which FreeArguments relies on to stop.
    char** copy = (char**)calloc((size_t)argc + 1, sizeof(char*));
    if (!copy) return;
    int n = 0;
    for (int i = 0; i < argc && argv[i]; ++i) {
        if (i == 1 && strncmp(argv[i], "-psn", 4) == 0) continue;
        char* item = strdup(argv[i]);
        if (!item) break;
        copy[n++] = item;
    }
    copy[n] = nullptr;
    gargv = copy;
    gargc = n;
}
