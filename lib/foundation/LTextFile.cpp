// Whole-file text load and atomic save.
#include "foundation/LTextFile.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "foundation/LFile.h"
#include "foundation/LFileLock.h"
#include "foundation/LMemoryLargeArray.h"
#include "foundation/LSystemMemory.h"
#include "foundation/LUnicode.h"

namespace {

// Loads whole files into a string under a shared lock, and saves text by renaming a finished
// temporary file over the target. A load opens, locks, checks the size and then reads. The load
// that looks at byte-order marks starts from that result and, for UTF-16, builds a second string
// in ConvertUTF16 whose buffer TakeString moves into the caller's string. A save holds its lock on
// the file being replaced, from before the temporary file is created until after the rename.
const unsigned long long kLoadTextMaxBytes = 3000000000ull;
const unsigned kLoadLockMs = 5000;
const unsigned kSaveLockMs = 500;

// The result is false in every case, so callers can write "step || LoadFail(out)" and empty the
// string on the failing path alone.
bool LoadFail(LStringLongTemplate<char>& out)
{
    out.Clear();
    return false;
}

// Moves the buffer without copying. from must give up its pointer, or both strings would own the
// same memory.
void TakeString(LStringLongTemplate<char>& to, LStringLongTemplate<char>& from)
{
    to.Free();
    to.data = from.data;
    to.length = from.length;
    to.capacity = from.capacity;
    from.data = nullptr;
    from.length = from.capacity = 0;
}

// UTF-16 bytes after a mark, converted by byte count.
bool ConvertUTF16(LStringLongTemplate<char>& text, bool bigEndian)
{
    // The text must hold at least the two mark bytes, or the subtraction would wrap. A length of 7
    // gives 2 units, and the odd last byte is left out.
    size_t units = (text.length - 2) / 2;
    char16_t* utf16 = LMemoryLargeArrayNew<char16_t>(units + 1);
    if (!utf16) return false;
    const unsigned char* bytes = (const unsigned char*)text.data + 2;
    for (size_t i = 0; i < units; i++) {
        unsigned a = bytes[2 * i], b = bytes[2 * i + 1];
        utf16[i] = (char16_t)(bigEndian ? (a << 8 | b) : (b << 8 | a));
    }
    // LCopyFromUnicode finds the end by this 0, which is why one unit more than the text is
    // allocated.
    utf16[units] = 0;
    LStringLongTemplate<char> converted;
    bool ok = LCopyFromUnicode(converted, utf16);
    delete[] utf16;
    if (ok) TakeString(text, converted);
    return ok;
}

}  // namespace

bool LLoadText(const char* path, LStringLongTemplate<char>& out)
{
    out.Clear();
    if (!LFile::_PathFits(path) || !path[0]) return false;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = false;
    struct stat st;
    // The size is taken after the lock is held, so a writer that respects the lock cannot change
    // it before the read. The sign is checked before the cast to unsigned.
    if (flocktimed(fd, LOCK_SH, kLoadLockMs) == 0 && fstat(fd, &st) == 0 && st.st_size >= 0 &&
        (unsigned long long)st.st_size <= kLoadTextMaxBytes) {
        size_t size = (size_t)st.st_size;
        // The extra byte is for the terminator. Only sizes above the threshold are measured
        // against free memory, and they may use at most half of it.
        bool affordable = size + 1 <= kLMemoryLargeArrayThreshold || size + 1 <= LMemoryGetFreeHeapSize() / 2;
        if (affordable && out.GrowToSize(size + 1)) {
            size_t have = 0;
            // read may deliver less than asked, so the loop goes on from have. An interrupted call
            // is repeated; an error or an early end of file leaves have short, which fails the
            // load.
            while (have < size) {
                ssize_t n = read(fd, out.data + have, size - have);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                have += (size_t)n;
            }
            if (have == size) {
                out.length = size;
                out.data[size] = 0;
                ok = true;
            }
        }
    }
    close(fd);
    return ok ? true : LoadFail(out);
}

bool LLoadTextAutoChar(const char* path, LStringLongTemplate<char>& out)
{
    if (!LLoadText(path, out)) return false;
    const unsigned char* b = (const unsigned char*)out.data;
    if (out.length >= 2 && b[0] == 0xFF && b[1] == 0xFE) return ConvertUTF16(out, false) || LoadFail(out);
    if (out.length >= 2 && b[0] == 0xFE && b[1] == 0xFF) return ConvertUTF16(out, true) || LoadFail(out);
    if (out.length >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        // Moves the text and its terminator: EF BB BF 68 69 has length 5, so 3 bytes (68 69 00)
        // move and the length becomes 2.
        memmove(out.data, out.data + 3, out.length - 3 + 1);
        out.length -= 3;
    }
    return true;
}

bool LSaveText(const char* path, const char* text)
{
    if (!LFile::_PathFits(path) || !path[0]) return false;
    if (!text) text = "";

    // Save through a link to the file it names, so that the link stays.
    char target[PATH_MAX];
    struct stat st;
    // A link whose target does not exist makes realpath fail. The link's own path is then used,
    // and the O_NOFOLLOW open below refuses it, so the save fails and the link stays.
    bool resolved = lstat(path, &st) == 0 && S_ISLNK(st.st_mode) && realpath(path, target);
    if (!resolved) {
        if (strlen(path) >= sizeof target) return false;
        strcpy(target, path);
    }
    // name points into target, so cutting the string at the slash leaves name intact. For "/a" the
    // cut would leave an empty folder, hence the separate case for the root.
    char* slash = strrchr(target, '/');
    const char* name = slash ? slash + 1 : target;
    if (!name[0]) return false;
    int folderFd;
    if (!slash)
        folderFd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    else if (slash == target)
        folderFd = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    else {
        *slash = 0;
        folderFd = open(target, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (folderFd < 0) return false;

    // An existing target is locked against other savers and loaders for the whole save.
    int lockFd = openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // flock needs only a descriptor, not read access, so a file that may be written but not read
    // can still be locked.
    if (lockFd < 0 && errno == EACCES) lockFd = openat(folderFd, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    bool exists = lockFd >= 0 && fstat(lockFd, &st) == 0;
    // errno still comes from openat here, because fstat is skipped when lockFd is negative. ENOENT
    // alone means a new file.
    if (lockFd < 0 && errno != ENOENT) {
        close(folderFd);
        return false;
    }
    if (exists && (!S_ISREG(st.st_mode) || flocktimed(lockFd, LOCK_EX, kSaveLockMs) != 0)) {
        close(lockFd);
        close(folderFd);
        return false;
    }

    char temp[64];
    // The replacement for an existing file starts private to its owner, until fchmod below gives
    // it the old file's mode.
    int fd = LFile::_CreateTempFileAt(folderFd, temp, sizeof temp, exists ? 0600 : 0666);
    bool ok = fd >= 0;
    if (ok) {
        ok = (!exists || fchmod(fd, st.st_mode & 07777) == 0) && LFile::_WriteAll(fd, text, strlen(text));
        if (ok) fsetxattr(fd, LTEXTFILE_ENCODING_XATTR, LTEXTFILE_ENCODING_UTF8, strlen(LTEXTFILE_ENCODING_UTF8), 0);
        // The text must reach the disk before the rename, or a crash could leave the new name on
        // incomplete data.
        ok = ok && fsync(fd) == 0;
        // Closes on the failure path too, and an error reported by close counts as a failed save.
        if (close(fd) != 0) ok = false;
        ok = ok && renameat(folderFd, temp, folderFd, name) == 0;
        if (!ok)
            unlinkat(folderFd, temp, 0);
        else
            fsync(folderFd);
    }
    if (lockFd >= 0) close(lockFd);
    close(folderFd);
    return ok;
}

// LSaveText measures with strlen, so a 0 byte inside the string ends what is saved.
bool LSaveTextAsUTF8(const char* path, const LStringLongTemplate<char>& text) { return LSaveText(path, text.c_str()); }
