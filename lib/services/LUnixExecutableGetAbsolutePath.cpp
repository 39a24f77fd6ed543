// The program lookup runs /usr/bin/which with the name as its only argument.
#include "services/LUnixExecutableGetAbsolutePath.h"

#include <stdio.h>
#include <string.h>

#include "foundation/LRunCommandOutput.h"

void LUnixExecutableGetAbsolutePath(char* out, const char* name) {
  out[0] = 0;
  if (!name || !*name) return;
  if (name[0] == '/') {
    snprintf(out, 260, "%s", name);
    return;
  }
  LStringLongTemplate<char> answer;
  const char* argv[] = {"/usr/bin/which", name, nullptr};
  LRunCommandAndGetOutputAsString(answer, argv[0], argv);
  const char* text = answer.c_str();
  size_t n = strcspn(text, "\r\n");
  if (n > 259) n = 259;
  memcpy(out, text, n);
  out[n] = 0;
}
