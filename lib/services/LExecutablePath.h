// The absolute path of the running program's executable (/proc/self/exe), never argv[0].
#pragma once

#include <stddef.h>

// False (out "") when it cannot be read or does not fit in size - 1 bytes.
bool LGetExecutablePath(char* out, size_t size);
