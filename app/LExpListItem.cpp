/*
 * Reads a folder into sorted items, and supplies the name filter and the date text for showing
 * them. Each item is built from one directory entry, whose attributes are looked up relative to
 * the open folder instead of through a joined path. Filter and formatter need nothing but their
 * arguments.
 */
#include "LExpListItem.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "foundation/LFile.h"

namespace {

// The extension of a name: the text after its last '.', unless that dot is its first character.
void NameExtension(const char* name, char* out)
{
    // "a.tar.gz" gives "gz"; ".profile" and "name." both give "".
    const char* dot = strrchr(name, '.');
    if (!dot || dot == name) {
        out[0] = 0;
        return;
    }
    snprintf(out, 260, "%s", dot + 1);
}

// ASCII lower case, byte by byte; other bytes as they are.
unsigned char Lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

}  // namespace

bool LExplorerReadFolder(const char* folder, std::vector<LExpListItem>& items)
{
    items.clear();
    if (!folder || !folder[0] || !LFile::_PathFits(folder)) return false;
    int dfd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return false;
    // On success the stream owns dfd and closedir closes it; only the failure path closes it by
    // hand.
    DIR* dir = fdopendir(dfd);
    if (!dir) {
        close(dfd);
        return false;
    }
    while (struct dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        // A shortened name would point at another file or at none, so the entry is left out
        // instead.
        if (strlen(e->d_name) > LFile::PathMaxChars) continue;
        LExpListItem item;
        snprintf(item.name, sizeof item.name, "%s", e->d_name);
        NameExtension(item.name, item.extension);
        struct stat st;
        // The first call follows a link; the second describes the link itself, which keeps a
        // dangling one listed. If both fail, the item keeps its defaults: a file of size 0 with
        // unknown time.
        if (fstatat(dfd, e->d_name, &st, 0) == 0 || fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            item.isFolder = S_ISDIR(st.st_mode);
            item.size = S_ISREG(st.st_mode) ? (unsigned long long)st.st_size : 0;
            item.modified = st.st_mtime;
        }
        items.push_back(item);
    }
    closedir(dir);
    std::sort(items.begin(), items.end(), [](const LExpListItem& a, const LExpListItem& b) {
        if (a.isFolder != b.isFolder) return a.isFolder;
        return strcmp(a.name, b.name) < 0;
    });
    return true;
}

bool LExplorerFilterKeeps(const LExpListItem& item, const char* filter)
{
    if (item.isFolder || !filter || !filter[0]) return true;
    size_t n = strlen(filter);
    // Tries the filter at each start in the name. The test of p[i] stops a match at the name's
    // end, before it could read past the terminator.
    for (const char* p = item.name; *p; p++) {
        size_t i = 0;
        while (i < n && p[i] && Lower((unsigned char)p[i]) == Lower((unsigned char)filter[i]))
            i++;
        if (i == n) return true;
    }
    return false;
}

char* LExplorerFormatModified(char* out, time_t modified)
{
    out[0] = 0;
    if (modified == 0) return out;
    struct tm t;
    if (!localtime_r(&modified, &t)) return out;
    snprintf(out, 260, "%.4d-%.2d-%.2d %.2d:%.2d:%.2d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
             t.tm_sec);
    return out;
}
