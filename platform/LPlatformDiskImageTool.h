// The disk-image tool that stands in for the system's one (attach and detach): the build's
// setting (RAVELIN_DISK_IMAGE_TOOL), replaceable by tests.
#pragma once

const char* LPlatformDiskImageToolPath();
// Null or "" restores the build's setting.
void LPlatformDiskImageToolSetPath(const char* path);
