// Where the per-user folders live on this platform: the XDG base and user directories.
#pragma once
#include <stddef.h>

// Directory kinds the library asks for, in the user's domain.
enum LPlatformDirectory {
    LPlatformDirectoryApplicationSupport,  // $XDG_DATA_HOME, else ~/.local/share
    LPlatformDirectoryCaches,              // $XDG_CACHE_HOME, else ~/.cache
    LPlatformDirectoryDocuments,           // XDG_DOCUMENTS_DIR of user-dirs.dirs, else none
    LPlatformDirectoryDownloads,           // XDG_DOWNLOAD_DIR of user-dirs.dirs, else none
    LPlatformDirectoryApplications,        // ~/Applications
};

// The user's home folder: $HOME when it is an absolute path, else the password database entry.
// False (out "") when there is none or it does not fit in size - 1 bytes.
bool LPlatformGetHomeFolder(char* out, size_t size);

// The folder the platform names for kind, with no trailing '/' (the root excepted). Nothing is
// created. False (out "") when the platform names none or the path does not fit in size - 1 bytes.
// Environment values that are not absolute paths are ignored, as the XDG rules require; a user
// directory that is the home folder itself counts as none (that is how a user disables it).
bool LPlatformGetUserDirectory(LPlatformDirectory kind, char* out, size_t size);

// The machine-wide applications folder: "/opt" unless replaced.
bool LPlatformGetMachineApplicationsDirectory(char* out, size_t size);
// Replaces the machine-wide applications folder for this process (tests); null or a relative path
// restores "/opt".
void LPlatformSetMachineApplicationsDirectory(const char* path);
