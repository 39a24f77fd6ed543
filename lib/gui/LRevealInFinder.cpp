// xdg-open on a folder.
#include "gui/LRevealInFinder.h"

#include <spawn.h>
#include <sys/types.h>

extern char** environ;

bool LRevealInFinder(const char* folder) {
  if (folder == nullptr || folder[0] == 0) return false;
  // "--" is not understood by xdg-open; a folder path here is always absolute.
  if (folder[0] != '/') return false;
  char* const argv[] = {(char*)"xdg-open", (char*)folder, nullptr};
  pid_t pid;
  return posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0;
}
