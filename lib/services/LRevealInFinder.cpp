// Reveal: ShowItems over the session bus, else xdg-open on the folder.
#include "services/LRevealInFinder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LPlatformRunWaited.h"

namespace {
// The entries of folder that are neither folders nor links, in name order.
std::vector<std::string> RevealCandidates(const char* folder)
{
    // The folder must not be an empty string, because its last character is read to decide whether
    // a slash is needed. The callers here pass only paths that RevealIsFolder accepted.
    std::vector<std::string> names;
    DIR* dir = opendir(folder);
    // A folder that cannot be opened gives the same empty list as one without files, and the
    // callers then fall back to the path itself.
    if (!dir) return names;
    while (struct dirent* entry = readdir(dir)) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
        std::string full = std::string(folder) + (folder[strlen(folder) - 1] == '/' ? "" : "/") + entry->d_name;
        struct stat st;
        // lstat looks at the entry and not at its target; with stat a link to a file would pass as
        // a plain file.
        if (lstat(full.c_str(), &st) != 0 || S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode)) continue;
        // 259 bytes and the terminator just fill the 260-byte buffer of LRevealChooseItem, so a
        // listed name is never cut short there.
        if (full.size() > 259) continue;
        names.push_back(full);
    }
    closedir(dir);
    // Case is ignored, so "a.txt" comes before "B.txt", which plain byte order would put first.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    return names;
}

// stat follows links, so a link to a folder counts as a folder here, unlike in RevealCandidates.
bool RevealIsFolder(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// name looked up on PATH as the shell would.
bool RevealFindTool(const char* name, std::string& out)
{
    const char* path = getenv("PATH");
    std::string list = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // The last entry has no colon after it, so end becomes the list's size and start moves one
    // past it, which ends the loop. For "/a:/b" (5 characters) start goes 0, 3, 6.
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        std::string dir = list.substr(start, end - start);
        start = end + 1;
        // Empty and relative entries are skipped, so a tool is not taken from the current
        // directory.
        if (dir.empty() || dir[0] != '/') continue;
        std::string candidate = dir + "/" + name;
        struct stat st;
        // The regular-file test is needed because directories usually pass X_OK as well.
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0) {
            out = candidate;
            return true;
        }
    }
    return false;
}

bool RevealShowItem(const char* item)
{
    std::string gdbus;
    if (!RevealFindTool("gdbus", gdbus)) return false;
    char uri[1024];
    LRevealFileURI(item, uri, sizeof uri);
    // The URI is empty when item is not an absolute path or its encoded form does not fit in 1024
    // bytes.
    if (!uri[0]) return false;
    // The quotes around the URI cannot be closed early by the path, since LRevealFileURI turns a
    // single quote into %27.
    const std::string items = std::string("['") + uri + "']";
    const char* argv[] = {gdbus.c_str(), "call", "--session", "--timeout", "5",
                          "--dest", "org.freedesktop.FileManager1", "--object-path", "/org/freedesktop/FileManager1",
                          "--method", "org.freedesktop.FileManager1.ShowItems", items.c_str(), "", nullptr};
    const int input = open("/dev/null", O_RDWR | O_CLOEXEC);
    int code = -1;
    const bool ran = LPlatformRunWaited(argv, input, input, code);
    if (input >= 0) close(input);
    // Success needs both a completed run and exit status 0; any other outcome lets LRevealInFinder
    // go on to its next attempt.
    return ran && code == 0;
}

void RevealOpenFolder(const char* folder)
{
    std::string opener;
    if (!RevealFindTool("xdg-open", opener)) return;
    const char* argv[] = {opener.c_str(), folder, nullptr};
    const int input = open("/dev/null", O_RDWR | O_CLOEXEC);
    LPlatformSpawnDetached(argv, input, input);
    if (input >= 0) close(input);
}
}  // namespace

void LRevealFileURI(const char* path, char* out, unsigned long size)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const unsigned char* p = (const unsigned char*)path; *p; ++p) {
        const unsigned char c = *p;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~' || c == '/') {
            uri += (char)c;
        } else {
            uri += '%';
            // The high and low halves of the byte each pick one digit: a space (0x20) becomes %20.
            // Reading the path as unsigned char keeps both indexes within 0-15 for bytes above
            // 127.
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    if (size == 0) return;
    out[0] = 0;
    // The terminator needs a byte too, so a URI as long as size is refused. The result is then the
    // empty string, never a shortened URI.
    if (!path || path[0] != '/' || uri.size() >= size) return;
    memcpy(out, uri.c_str(), uri.size() + 1);
}

void LRevealChooseItem(const char* path, char* out)
{
    out[0] = 0;
    if (!path) return;
    if (RevealIsFolder(path)) {
        const std::vector<std::string> names = RevealCandidates(path);
        if (!names.empty()) {
            snprintf(out, 260, "%s", names.front().c_str());
            return;
        }
    }
    snprintf(out, 260, "%s", path);
}

// Goes from the most exact view to the least: each candidate file of a folder until one is shown,
// then the path itself, then the folder through xdg-open. LRevealChooseItem names only the first
// of these attempts.
void LRevealInFinder(const char* path)
{
    if (!path || !*path) return;
    if (RevealIsFolder(path))
        for (const std::string& name : RevealCandidates(path))
            if (RevealShowItem(name.c_str())) return;
    if (RevealShowItem(path)) return;
    if (RevealIsFolder(path)) {
        RevealOpenFolder(path);
        return;
    }
    // The folder is the part before the last slash: "/tmp/a.txt" gives "/tmp", "/a.txt" gives "/"
    // and "a.txt" gives ".".
    std::string folder = path;
    const size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/"
                                                           : folder.substr(0, slash);
    RevealOpenFolder(folder.c_str());
}
