// Path texts: joining and splitting paths in 260-byte buffers. A result that does not fit is
// refused (out ""), never cut.
#include "foundation/LFile.h"

#include <stdio.h>
#include <string.h>

namespace {

// Two rules are in use: text helpers also split at a backslash, while _SplitFileSystemPath uses
// IsSlash, because on Linux a backslash is an ordinary character in a file name.
bool IsSeparator(char c) { return c == '/' || c == '\\'; }
bool IsSlash(char c) { return c == '/'; }

// Copies length bytes of text (which may overlap out) into out and terminates it.
bool SetPathOut(char* out, const char* text, size_t length)
{
    if (!out) return false;
    if (length > (size_t)LFile::PathMaxChars) {
        out[0] = 0;
        return false;
    }
    // memmove, since callers may pass a part of out itself, as when a path is cut down in place.
    memmove(out, text, length);
    out[length] = 0;
    return true;
}

bool RefusePath(char* out)
{
    out[0] = 0;
    return false;
}

// Index just past the last separator, or 0 when there is none.
size_t FilePartStart(const char* path)
{
    size_t start = 0;
    for (size_t i = 0; path[i]; i++)
        if (IsSeparator(path[i])) start = i + 1;
    return start;
}

// Keeps what stands before the last separator, without that separator: "/a/b" gives "/a" and
// "a/b/" gives "a/b". The caller's predicate decides which characters separate.
bool FolderFromPath(char* out, const char* path, bool (*separator)(char))
{
    if (!out) return false;
    if (!path) path = "";
    size_t last = 0;
    bool found = false;
    for (size_t i = 0; path[i]; i++)
        if (separator(path[i])) {
            last = i;
            found = true;
        }
    // Nothing stands before the separator, or there is none: "/a" gives "/", while "a" gives "".
    if (!found || last == 0) return SetPathOut(out, "/", path[0] == '/' ? 1 : 0);
    return SetPathOut(out, path, last);
}

}  // namespace

// strnlen stops after PathBufferSize bytes, so an overlong text is not scanned to its end. Null
// does not fit, which lets callers use this as their null test as well.
bool LFile::_PathFits(const char* path) { return path && strnlen(path, PathBufferSize) <= (size_t)PathMaxChars; }

// Returns the number of characters added after folder, or -1 with out "" when the result is too
// long. "/tmp", "a" and ".txt" give "/tmp/a.txt" and 6. An empty folder gets no separator, but an
// empty name still does: "/tmp" with "" gives "/tmp/" and 1.
int LFile::_MakeFilePath(char* out, const char* folder, const char* name, const char* ext)
{
    if (!out) return -1;
    if (!folder) folder = "";
    if (!name) name = "";
    if (!ext) ext = "";
    size_t folderLength = strlen(folder);
    size_t nameLength = strlen(name);
    size_t extLength = strlen(ext);
    bool separator = folderLength > 0 && !IsSeparator(folder[folderLength - 1]);
    size_t appended = (separator ? 1 : 0) + nameLength + extLength;
    // This check also guarantees that name and ext fit into tail below.
    if (folderLength + appended > (size_t)PathMaxChars) {
        out[0] = 0;
        return -1;
    }
    // name or ext may lie in out (when out is the folder buffer): place them before moving.
    char tail[PathBufferSize];
    memcpy(tail, name, nameLength);
    memcpy(tail + nameLength, ext, extLength);
    if (out != folder) memmove(out, folder, folderLength);
    size_t at = folderLength;
    if (separator) out[at++] = '/';
    memcpy(out + at, tail, nameLength + extLength);
    out[at + nameLength + extLength] = 0;
    return (int)appended;
}

bool LFile::_GetFolderFromPath(char* out, const char* path) { return FolderFromPath(out, path, IsSeparator); }

bool LFile::_SplitFileSystemPath(const char* path, char* folderOut, char* fileOut)
{
    if (!path) path = "";
    const char* slash = strrchr(path, '/');
    const char* file = slash ? slash + 1 : path;
    char fileCopy[PathBufferSize];
    bool ok = SetPathOut(fileCopy, file, strlen(file));  // before folderOut, which may be path
    if (folderOut && !FolderFromPath(folderOut, path, IsSlash)) ok = false;
    // Written last, because fileOut may be the path buffer that FolderFromPath has just read.
    // "/a/b.txt" ends as "/a" and "b.txt"; when either part is refused, fileOut is "".
    if (fileOut) {
        if (ok)
            SetPathOut(fileOut, fileCopy, strlen(fileCopy));
        else
            fileOut[0] = 0;
    }
    return ok;
}

bool LFile::_GetBaseFolderFromPath(char* out, const char* path)
{
    if (!out) return false;
    if (!path) path = "";
    // A leading separator belongs to the first component: "/usr/lib" gives "/usr", "a/b" gives "a"
    // and "/" stays "/".
    size_t i = IsSeparator(path[0]) ? 1 : 0;
    while (path[i] && !IsSeparator(path[i]))
        i++;
    return SetPathOut(out, path, i);
}

bool LFile::_GetFileFromPath(char* out, const char* path)
{
    if (!out) return false;
    if (!path) path = "";
    size_t start = FilePartStart(path);
    // A path that ends in a separator has an empty file part, which is a success with out "".
    return SetPathOut(out, path + start, strlen(path + start));
}

bool LFile::_GetFileNameFromPath(char* out, const char* path)
{
    if (!out) return false;
    if (!path) path = "";
    const char* file = path + FilePartStart(path);
    size_t length = strlen(file);
    const char* dot = strrchr(file, '.');
    // The last dot cuts, so "a.tar.gz" gives "a.tar"; a dot in first place does not, so ".profile"
    // stays whole.
    if (dot && dot != file) length = (size_t)(dot - file);
    return SetPathOut(out, file, length);
}

bool LFile::_GetFileExtensionFromPath(char* out, const char* path)
{
    if (!out) return false;
    if (!path) path = "";
    const char* file = path + FilePartStart(path);
    const char* dot = strrchr(file, '.');
    if (!dot) return SetPathOut(out, "", 0);
    // The dot is part of the result, ready to be passed to _MakeFilePath as ext: "a.tar.gz" gives
    // ".gz".
    return SetPathOut(out, dot, strlen(dot));
}

// Drops the start that both paths share, writes one "../" for each component left in base and
// appends the rest of path. From "/a/b" to "/a/c/d" the shared start is "/a/", "b/" becomes "../"
// and the result is "../c/d". This is pure text work: links and ".." are not resolved.
bool LFile::MakeRelativeFolder(char* out, const char* base, const char* path)
{
    if (!out) return false;
    if (!base) base = "";
    if (!path) path = "";
    size_t baseLength = strlen(base);
    // base is read as if it ended in '/', without changing the caller's text, so that each of its
    // components is closed by a slash that can be counted. An empty base acts as "/".
    bool addSlash = baseLength == 0 || base[baseLength - 1] != '/';
    auto b = [&](size_t i) -> char { return i < baseLength ? base[i] : (i == baseLength && addSlash ? '/' : 0); };
    size_t fullBase = baseLength + (addSlash ? 1 : 0);

    // Shared start, cut back to the last whole component of both.
    size_t i = 0, boundary = 0;
    while (i < fullBase && path[i] && b(i) == path[i]) {
        if (path[i] == '/') boundary = i + 1;
        i++;
    }
    size_t basePos = boundary, pathPos = boundary;
    if (i == fullBase) {
        basePos = pathPos = i;  // all of base matched (it ends in '/')
    } else if (path[i] == 0 && b(i) == '/') {
        // With base "/a/b" and path "/a", the texts agree up to index 2; only "b/" is left to
        // climb, giving "../" rather than "../../a".
        basePos = i + 1;  // path ended at the end of one of base's components
        pathPos = i;
    }

    // Built apart from out, which may be the buffer of base or path.
    char result[PathBufferSize];
    size_t n = 0;
    for (size_t k = basePos; k < fullBase; k++) {
        if (b(k) != '/') continue;
        if (n + 3 > (size_t)PathMaxChars) return RefusePath(out);
        memcpy(result + n, "../", 3);
        n += 3;
    }
    const char* rest = path + pathPos;
    // A leading slash left over from path would make a result without "../" absolute.
    while (*rest == '/')
        rest++;
    size_t restLength = strlen(rest);
    if (n + restLength > (size_t)PathMaxChars) return RefusePath(out);
    memcpy(result + n, rest, restLength);
    return SetPathOut(out, result, n + restLength);
}

char* LFile::MakeUniqueOrderedFilePath(char* out, const char* folder, const char* name, const char* ext)
{
    if (!out) return out;
    // out may be the folder buffer and is overwritten by each try, so every candidate starts from
    // this copy.
    char folderCopy[PathBufferSize];
    if (!_PathFits(folder ? folder : "")) {
        out[0] = 0;
        return out;
    }
    snprintf(folderCopy, sizeof folderCopy, "%s", folder ? folder : "");
    if (_MakeFilePath(out, folderCopy, name, ext) < 0) return out;
    if (!TestFileExists(out)) return out;
    char numbered[PathBufferSize];
    // A bound that no real folder reaches: give up rather than walk forever.
    for (unsigned k = 0; k < 1000000u; k++) {
        // The number goes between name and extension: when "a.txt" exists, "a_0.txt" is tried,
        // then "a_1.txt". Failure shows only as an empty out, since the pointer is returned either
        // way.
        int written = snprintf(numbered, sizeof numbered, "%s_%u", name ? name : "", k);
        if (written < 0 || written > PathMaxChars || _MakeFilePath(out, folderCopy, numbered, ext) < 0) {
            out[0] = 0;
            return out;
        }
        if (!TestFileExists(out)) return out;
    }
    out[0] = 0;
    return out;
}

char* LFile::GetSizeFormattedBytes(uint64_t n, char* out)
{
    if (!out) return out;
    unsigned long long v = (unsigned long long)n;
    // Each limit is the last value below its unit, and the shift drops the fraction: 1536 gives "1
    // KB", 1048575 gives "1023 KB" and 1048576 gives "1 MB".
    if (v > 0xFFFFFFFFFFull)
        snprintf(out, PathBufferSize, "%llu TB", v >> 40);
    else if (v > 0x3FFFFFFFull)
        snprintf(out, PathBufferSize, "%llu GB", v >> 30);
    else if (v > 0xFFFFFull)
        snprintf(out, PathBufferSize, "%llu MB", v >> 20);
    else if (v < 1024)
        snprintf(out, PathBufferSize, "%llu Bytes", v);
    else
        snprintf(out, PathBufferSize, "%llu KB", v >> 10);
    return out;
}
