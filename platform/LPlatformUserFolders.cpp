// XDG base directories come from the environment; the user directories (Documents, Downloads)
// from $XDG_CONFIG_HOME/user-dirs.dirs, lines of the form XDG_DOWNLOAD_DIR="$HOME/Downloads",
// read the way xdg-user-dir reads them (only "$HOME/..." and absolute values count).
#include "LPlatformUserFolders.h"

#include <mutex>
#include <string>

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

// Joins a and b into out, which must not overlap them. The result is whole or empty, never cut
// short: "/opt" needs a size of 5, and with 4 the call returns false.
bool CopyOut(char* out, size_t size, const char* a, const char* b = "")
{
    if (!out || size == 0) return false;
    out[0] = 0;
    size_t la = strlen(a), lb = strlen(b);
    if (la + lb + 1 > size) return false;
    memcpy(out, a, la);
    memcpy(out + la, b, lb);
    out[la + lb] = 0;
    // No trailing separator except for the root.
    size_t n = la + lb;
    // "/home/u//" becomes "/home/u", so paths can be compared as strings and joined with a "/..."
    // suffix.
    while (n > 1 && out[n - 1] == '/')
        out[--n] = 0;
    return true;
}

bool AbsoluteEnv(const char* name, char* out, size_t size)
{
    const char* v = getenv(name);
    // An unset, empty or relative value counts as absent, and out is left untouched.
    if (!v || v[0] != '/') return false;
    return CopyOut(out, size, v);
}

bool FromHome(const char* rest, char* out, size_t size)
{
    char home[4096];
    if (!LPlatformGetHomeFolder(home, sizeof home)) {
        if (out && size) out[0] = 0;
        return false;
    }
    // rest is empty or starts with a slash. With "/" as home, "/.cache" stays "/.cache" instead of
    // "//.cache", and an empty rest gives "/".
    if (strcmp(home, "/") == 0) return CopyOut(out, size, rest[0] ? "" : "/", rest);
    return CopyOut(out, size, home, rest);
}

// Reads key's value from the user-dirs file into value; false when it is absent or malformed.
bool ReadUserDirsValue(const char* key, char* value, size_t size)
{
    char path[4096];
    const char* config = getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') {
        // A configured path that is too long fails here; it does not fall back to ~/.config.
        if (!CopyOut(path, sizeof path, config, "/user-dirs.dirs")) return false;
    } else if (!FromHome("/.config/user-dirs.dirs", path, sizeof path)) {
        return false;
    }
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // From here the stream owns fd, and fclose closes both; only a failed fdopen leaves fd to be
    // closed by hand.
    FILE* f = fdopen(fd, "r");
    if (!f) {
        close(fd);
        return false;
    }
    bool found = false;
    char line[8192];
    size_t keyLength = strlen(key);
    while (fgets(line, sizeof line, f)) {
        const char* p = line;
        while (*p == ' ' || *p == '\t')
            p++;
        // The '=' check stops a key from matching a longer name that begins with it. Lines skipped
        // here or below leave an earlier result standing.
        if (strncmp(p, key, keyLength) != 0 || p[keyLength] != '=') continue;
        p += keyLength + 1;
        if (*p != '"') continue;
        p++;
        // Shell double-quote rules: a backslash escapes the next byte; the closing quote ends it.
        char raw[4096];
        size_t n = 0;
        bool closed = false;
        // One byte is kept for the terminator. A value that fills raw before its closing quote
        // counts as unclosed, and its line is skipped.
        while (*p && n + 1 < sizeof raw) {
            if (*p == '\\' && p[1]) {
                raw[n++] = p[1];
                p += 2;
            } else if (*p == '"') {
                closed = true;
                break;
            } else {
                raw[n++] = *p++;
            }
        }
        raw[n] = 0;
        if (!closed) continue;
        // The last assignment wins, as when the file is sourced by a shell.
        if (strncmp(raw, "$HOME", 5) == 0 && (raw[5] == '/' || raw[5] == 0)) {
            found = FromHome(raw + 5, value, size);
        } else if (raw[0] == '/') {
            found = CopyOut(value, size, raw);
        } else {
            // A later relative value cancels an earlier good one. value may still hold the old
            // text, which UserDir clears on failure.
            found = false;
        }
    }
    fclose(f);
    return found;
}

bool UserDir(const char* key, char* out, size_t size)
{
    char home[4096];
    if (!ReadUserDirsValue(key, out, size)) {
        out[0] = 0;
        return false;
    }
    // A user directory equal to the home folder counts as not set. Both strings had trailing
    // slashes trimmed by CopyOut, so strcmp is enough.
    if (LPlatformGetHomeFolder(home, sizeof home) && strcmp(home, out) == 0) {
        out[0] = 0;
        return false;
    }
    return true;
}

}  // namespace

bool LPlatformGetHomeFolder(char* out, size_t size)
{
    // HOME wins over the password database, which is asked when HOME is unset, relative or too
    // long for out.
    if (AbsoluteEnv("HOME", out, size)) return true;
    struct passwd pw;
    struct passwd* result = nullptr;
    char buffer[16384];
    // The _r form writes into this stack buffer instead of shared static storage, so concurrent
    // calls do not disturb each other.
    if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &result) == 0 && result && result->pw_dir &&
        result->pw_dir[0] == '/')
        return CopyOut(out, size, result->pw_dir);
    if (out && size) out[0] = 0;
    return false;
}

bool LPlatformGetUserDirectory(LPlatformDirectory kind, char* out, size_t size)
{
    if (!out || size == 0) return false;
    out[0] = 0;
    switch (kind) {
    case LPlatformDirectoryApplicationSupport:
        // The fallback runs when the variable is unusable or its value does not fit.
        return AbsoluteEnv("XDG_DATA_HOME", out, size) || FromHome("/.local/share", out, size);
    case LPlatformDirectoryCaches:
        return AbsoluteEnv("XDG_CACHE_HOME", out, size) || FromHome("/.cache", out, size);
    case LPlatformDirectoryDocuments:
        return UserDir("XDG_DOCUMENTS_DIR", out, size);
    case LPlatformDirectoryDownloads:
        return UserDir("XDG_DOWNLOAD_DIR", out, size);
    case LPlatformDirectoryApplications:
        return FromHome("/Applications", out, size);
    }
    return false;
}

namespace {
// Guards the string below. The getter copies it out under the lock, so no caller keeps a pointer
// that a later set could invalidate.
std::mutex gMachineApplicationsLock;
std::string gMachineApplications = "/opt";
}  // namespace

bool LPlatformGetMachineApplicationsDirectory(char* out, size_t size)
{
    std::lock_guard<std::mutex> hold(gMachineApplicationsLock);
    return CopyOut(out, size, gMachineApplications.c_str());
}

void LPlatformSetMachineApplicationsDirectory(const char* path)
{
    std::lock_guard<std::mutex> hold(gMachineApplicationsLock);
    // Null, empty and relative paths restore the default.
    gMachineApplications = path && path[0] == '/' ? path : "/opt";
}
