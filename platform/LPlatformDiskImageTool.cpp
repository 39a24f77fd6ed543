// The disk-image tool's path.
#include "LPlatformDiskImageTool.h"

#include <mutex>
#include <string>

#ifndef RAVELIN_DISK_IMAGE_TOOL
#define RAVELIN_DISK_IMAGE_TOOL "/usr/bin/hdiutil"
#endif

static std::mutex gLPlatformDiskImageToolMutex;
static std::string gLPlatformDiskImageTool = RAVELIN_DISK_IMAGE_TOOL;
// Each thread has its own copy, so a pointer already handed out survives another thread's
// LPlatformDiskImageToolSetPath. The same thread's next LPlatformDiskImageToolPath call overwrites
// it.
static thread_local std::string gLPlatformDiskImageToolCopy;

const char* LPlatformDiskImageToolPath()
{
    std::lock_guard<std::mutex> lock(gLPlatformDiskImageToolMutex);
    gLPlatformDiskImageToolCopy = gLPlatformDiskImageTool;
    return gLPlatformDiskImageToolCopy.c_str();
}

void LPlatformDiskImageToolSetPath(const char* path)
{
    std::lock_guard<std::mutex> lock(gLPlatformDiskImageToolMutex);
    // The first character is read only once path is known not to be null.
    gLPlatformDiskImageTool = path && *path ? path : RAVELIN_DISK_IMAGE_TOOL;
}
