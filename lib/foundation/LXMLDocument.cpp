// LXMLDocument::LoadFromFile: the checks before a file is parsed.
#include "foundation/LXMLDocument.h"

#include <stdio.h>
#include <sys/stat.h>

#include "foundation/LFile.h"
#include "foundation/LSystemMemory.h"
#include "foundation/LTextFile.h"

LProcessResult LXMLDocument::LoadFromFile(LProcessInterface& job, const char* path, char* errorOut)
{
    char ignored[260];
    // With the local buffer in place, the code below can write messages without testing for null;
    // its 260 bytes match the snprintf limits.
    if (!errorOut)
        errorOut = ignored;
    errorOut[0] = 0;
    if (!path || !LFile::TestFileExists(path)) {
        snprintf(errorOut, 260, "File does not exist: %s", path ? path : "");
        return 2;
    }
    struct stat st;
    const unsigned long long size = stat(path, &st) == 0 ? (unsigned long long)st.st_size : 0;
    // Loading needs free heap above 20 times the file size: a 1,000,000-byte file is refused
    // unless more than 20,000,000 bytes are free. When stat fails, size is 0, the test is skipped
    // and the load below decides.
    if (size > 0 && size * 20 >= (unsigned long long)LMemoryGetFreeHeapSize()) {
        snprintf(errorOut, 260, "Not enough memory available to load %s", path);
        return 2;
    }
    if (job.IsToStop())
        return 1;
    LStringLongTemplate<char> text;
    if (!LLoadTextAutoChar(path, text)) {
        snprintf(errorOut, 260, "Cannot open xml file: %s", path);
        return 2;
    }
    if (job.IsToStop())
        return 1;
    return LoadFromText(job, text.c_str(), text.length, errorOut);
}
