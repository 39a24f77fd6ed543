// The program lookup runs /usr/bin/which with the name as its only argument.
#include "services/LUnixExecutableGetAbsolutePath.h"

#include <string.h>

#include "foundation/LRunCommandOutput.h"

void LUnixExecutableGetAbsolutePath(char* out, const char* name)
{
    out[0] = 0;
    if (!name || !*name) return;
    if (name[0] == '/') {
        if (strlen(name) <= 259) strcpy(out, name);  // a cut path would name another program
        return;
    }
    LStringLongTemplate<char> answer;
    const char* argv[] = {"/usr/bin/which", name, nullptr};
    LRunCommandAndGetOutputAsString(answer, argv[0], argv);
    const char* text = answer.c_str();
    const size_t n = strcspn(text, "\r\n");
    if (n > 259) return;
    memcpy(out, text, n);
    out[n] = 0;
}
