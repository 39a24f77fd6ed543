/*
 * Obtains the installation's cipher key from a cached copy, from the key file, or by making a new
 * one. LSettingGetCipherKey holds g_keyMutex while it uses the cache, the file helpers and the
 * report state, so the helpers take no lock themselves. A new key is never handed out directly: it
 * is written, then read back through KeyFileRead, so callers get what the file holds whichever
 * process made it.
 */
#include "foundation/LSettingCipherKey.h"

#include "foundation/LFile.h"
#include "foundation/LLog.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

namespace {

const char kLSettingKeyFileName[] = "SettingsKey";
const char kLSettingKeyAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";

// The last key read, with the file it came from (the environment may name another folder later).
std::mutex g_keyMutex;
// A nonzero g_keyCached[0] marks the cache as filled. Being static, the path buffers start zeroed,
// and the strncpy calls never write their last byte, so they stay terminated.
char g_keyCachedPath[LFile::PathBufferSize];
char g_keyCached[LSETTING_CIPHER_KEY_LENGTH + 1];
char g_keyReportedPath[LFile::PathBufferSize];

// Writes through a volatile pointer, since the compiler may drop a plain memset on a buffer that
// is not read again.
void KeyWipe(void* p, size_t n)
{
    volatile unsigned char* b = static_cast<volatile unsigned char*>(p);
    while (n--)
        *b++ = 0;
}

// Accepts 17 characters, or 18 when the last is the newline that KeyFileCreate writes.
bool KeyTextValid(const char* text, size_t length)
{
    if (length == LSETTING_CIPHER_KEY_LENGTH + 1 && text[LSETTING_CIPHER_KEY_LENGTH] == '\n')
        length--;
    if (length != LSETTING_CIPHER_KEY_LENGTH)
        return false;
    // strchr also finds the alphabet's terminating zero, so a zero byte needs its own test.
    for (size_t i = 0; i < length; i++)
        if (!strchr(kLSettingKeyAlphabet, text[i]) || text[i] == 0)
            return false;
    return true;
}

// Remembers only the last path reported: repeated failures on one file log once, even when the
// reason differs. The caller must hold g_keyMutex.
void KeyReportOnce(const char* path, const char* what)
{
    if (strcmp(g_keyReportedPath, path) == 0)
        return;
    strncpy(g_keyReportedPath, path, sizeof(g_keyReportedPath) - 1);
    LOGERRORF("The settings key file \"%s\" %s; remembered passwords cannot be read or stored.", path, what);
}

// 0: key read; 1: no file; 2: file unusable.
int KeyFileRead(const char* path, char* out)
{
    // With O_NOFOLLOW a symbolic link in place of the file fails with an error other than ENOENT,
    // so it counts as unusable and no key is created.
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT ? 1 : 2;
    // Larger than the 18 bytes of a valid file, so that an overlong file is seen as such and
    // refused instead of being cut to a key.
    char text[64];
    size_t length = 0;
    for (;;) {
        ssize_t n = read(fd, text + length, sizeof(text) - length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        length += static_cast<size_t>(n);
        if (length == sizeof(text))
            break;
    }
    close(fd);
    int result = 2;
    if (KeyTextValid(text, length)) {
        memcpy(out, text, LSETTING_CIPHER_KEY_LENGTH);
        out[LSETTING_CIPHER_KEY_LENGTH] = 0;
        result = 0;
    }
    KeyWipe(text, sizeof(text));
    return result;
}

bool KeyTextMake(char* out)
{
    // Rejection sampling keeps every letter equally likely: 252 = 7 * 36.
    size_t made = 0;
    unsigned char random[64];
    while (made < LSETTING_CIPHER_KEY_LENGTH) {
        if (!_LSettingGetRandomBytes(random, sizeof(random)))
            return false;
        // Byte 251 gives 251 % 36 = 35, the letter '9'; bytes 252 to 255 are skipped, as they
        // would favour 'a' to 'd'.
        for (size_t i = 0; i < sizeof(random) && made < LSETTING_CIPHER_KEY_LENGTH; i++)
            if (random[i] < 252)
                out[made++] = kLSettingKeyAlphabet[random[i] % 36];
    }
    out[LSETTING_CIPHER_KEY_LENGTH] = 0;
    KeyWipe(random, sizeof(random));
    return true;
}

// Writes a new key to a temporary file and links it to path, so that a reader never sees a part
// of it and a second process creating it at the same time loses cleanly. 0 made, 1 someone else
// made it first, 2 failed.
int KeyFileCreate(const char* path, const char* key)
{
    char folder[LFile::PathBufferSize];
    if (!LFile::_GetFolderFromPath(folder, path))
        return 2;
    char temp[LFile::PathBufferSize];
    // The temporary file lies in the key's own folder because link cannot cross file systems.
    // mkostemp replaces the X's in temp, so link and unlink below use the real name.
    if (LFile::_MakeFilePath(temp, folder, ".SettingsKey-XXXXXX", nullptr) < 0)
        return 2;
    int fd = mkostemp(temp, O_CLOEXEC);
    if (fd < 0)
        return 2;
    fchmod(fd, 0600);
    char line[LSETTING_CIPHER_KEY_LENGTH + 1];
    memcpy(line, key, LSETTING_CIPHER_KEY_LENGTH);
    line[LSETTING_CIPHER_KEY_LENGTH] = '\n';
    // A short write or a failed fsync counts as failure, so an incomplete key is never linked to
    // path.
    bool written = write(fd, line, sizeof(line)) == static_cast<ssize_t>(sizeof(line)) && fsync(fd) == 0;
    KeyWipe(line, sizeof(line));
    close(fd);
    int result = 2;
    if (written) {
        // Unlike rename, link does not replace an existing file, so a key made meanwhile by
        // another process survives.
        if (link(temp, path) == 0)
            result = 0;
        else if (errno == EEXIST)
            result = 1;
    }
    // Removes just the temporary name; after a successful link the data stays reachable through
    // path.
    unlink(temp);
    if (result == 0) {
        // The fsync above covers the file's content; this one covers its new directory entry. A
        // failure here does not change the result.
        int dirFd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            fsync(dirFd);
            close(dirFd);
        }
    }
    return result;
}

}  // namespace

bool _LSettingGetRandomBytes(void* out, size_t length)
{
    unsigned char* p = static_cast<unsigned char*>(out);
    size_t done = 0;
    while (done < length) {
        // getrandom may deliver fewer bytes than asked; done carries the progress over further
        // calls and into the fallback below.
        ssize_t n = getrandom(p + done, length - done, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (done == length)
        return true;
    int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    while (done < length) {
        ssize_t n = read(fd, p + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    close(fd);
    return done == length;
}

bool _LSettingGetCipherKeyFilePath(char* out)
{
    char folder[LFile::PathBufferSize];
    out[0] = 0;
    if (!LFile::GetUserDataFolderApp(folder))
        return false;
    return LFile::_MakeFilePath(out, folder, kLSettingKeyFileName, nullptr) >= 0;
}

const char* _LSettingGetLegacyCipherKey() { return "commonsecretkey47"; }

bool LSettingGetCipherKey(char* out)
{
    out[0] = 0;
    char path[LFile::PathBufferSize];
    if (!_LSettingGetCipherKeyFilePath(path))
        return false;
    std::lock_guard<std::mutex> guard(g_keyMutex);
    // The cached key counts only while its file still exists; once the file is deleted, the loop
    // below makes a new key.
    if (g_keyCached[0] && strcmp(g_keyCachedPath, path) == 0) {
        struct stat st;
        if (stat(path, &st) == 0) {
            memcpy(out, g_keyCached, sizeof(g_keyCached));
            return true;
        }
    }
    KeyWipe(g_keyCached, sizeof(g_keyCached));
    // On first use, attempt 0 finds no file and creates it, and attempt 1 reads it. The third
    // covers a file that vanishes in between.
    for (int attempt = 0; attempt < 3; attempt++) {
        char key[LSETTING_CIPHER_KEY_LENGTH + 1];
        int read = KeyFileRead(path, key);
        if (read == 0) {
            memcpy(g_keyCached, key, sizeof(key));
            strncpy(g_keyCachedPath, path, sizeof(g_keyCachedPath) - 1);
            memcpy(out, key, sizeof(key));
            KeyWipe(key, sizeof(key));
            return true;
        }
        if (read == 2) {
            KeyReportOnce(path, "cannot be read or holds no key");
            return false;
        }
        if (!KeyTextMake(key)) {
            KeyReportOnce(path, "cannot be made: the system gives no random bytes");
            return false;
        }
        int made = KeyFileCreate(path, key);
        KeyWipe(key, sizeof(key));
        if (made == 2) {
            KeyReportOnce(path, "cannot be written");
            return false;
        }
        // Made, or made by another process first: read back what the file holds.
    }
    return false;
}
