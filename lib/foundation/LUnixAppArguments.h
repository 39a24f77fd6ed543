// The process's copy of its command line.
#pragma once

// Argument count and null-terminated vector, copied at start-up (0 and null before). The copy
// is owned by the library and lives until the process ends.
extern int gargc;
extern char** gargv;

// Stores a copy of argv in gargc/gargv, leaving out argv[1] when it begins with "-psn" (the
// process-serial argument a launcher may add). A second call replaces the copy.
void LUnixAppCopyCommandLineArguments(int argc, const char* const* argv);
