// The shared settings file. A change holds the file's exclusive lock from the read to the
// rename of the new text over it; the lock is checked to be on the file that the path names
// now (another program may have renamed a new file over it while we waited).
#include "foundation/LSharedSettings.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

#include "foundation/LFile.h"
#include "foundation/LFileLock.h"
#include "foundation/LLog.h"
#include "foundation/LStringHelpers.h"
#include "foundation/LSystemMemory.h"
#include "foundation/LUnicode.h"

namespace {

// Reads single values from a shared XML file and changes them so that programs running side by
// side do not lose each other's entries. A get loads the file by its path, looks up the section,
// then the entry, and copies the attribute. A change goes through LSharedSettingsLockedFile in a
// fixed order: Open takes the lock, Read parses through the locked descriptor, the caller edits
// the document, and Write puts the new text in place. The object must live until Write has
// returned, because its destructor gives up the lock.
const char kLSharedSettingsFileName[] = "SharedSettings.xml";

// The text of a file's bytes by its byte-order mark (UTF-16 either way, UTF-8 mark dropped).
bool LSharedSettingsDecode(const LStringLongTemplate<char>& bytes, LStringLongTemplate<char>& out)
{
    const unsigned char* b = (const unsigned char*)bytes.c_str();
    const size_t n = bytes.length;
    if (n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) {
        const bool bigEndian = b[0] == 0xFE;
        // The two mark bytes are not text, and an odd last byte is dropped: 7 bytes give 2 units.
        const size_t units = (n - 2) / 2;
        char16_t* utf16 = new (std::nothrow) char16_t[units + 1];
        if (!utf16)
            return false;
        for (size_t i = 0; i < units; ++i) {
            // The mark decides which byte of a pair is the low one. 'A' is 41 00 after FF FE and
            // 00 41 after FE FF; both give 0x0041.
            const unsigned char lo = b[2 + 2 * i + (bigEndian ? 1 : 0)];
            const unsigned char hi = b[2 + 2 * i + (bigEndian ? 0 : 1)];
            utf16[i] = (char16_t)(lo | (hi << 8));
        }
        utf16[units] = 0;
        const bool ok = LCopyFromUnicode(out, utf16);
        delete[] utf16;
        return ok;
    }
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return out.Append(bytes.c_str() + 3, n - 3);
    return out.Append(bytes.c_str(), n);
}

// The shared file opened and exclusively locked for a change; closed (and unlocked) when it
// goes.
class LSharedSettingsLockedFile {
public:
    int fd = -1;
    char path[LFile::PathBufferSize];
    char folder[LFile::PathBufferSize];

    LSharedSettingsLockedFile() { path[0] = folder[0] = 0; }
    ~LSharedSettingsLockedFile()
    {
        if (fd != -1)
            close(fd);
    }
    LSharedSettingsLockedFile(const LSharedSettingsLockedFile&) = delete;
    LSharedSettingsLockedFile& operator=(const LSharedSettingsLockedFile&) = delete;

    // Opens (creating it empty when missing) and locks the file the path names.
    bool Open()
    {
        // The folder is taken from the path itself, so Write's temporary file lies beside the
        // shared file, where a rename can replace it in one step.
        if (!GetSharedFileWithinSharedFolder(path) || !LFile::_GetFolderFromPath(folder, path))
            return false;
        for (int attempt = 0; attempt < 5; ++attempt) {
            // There is no O_TRUNC: at this point the lock is not held yet, and existing text must
            // survive the open.
            fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            if (fd < 0)
                return false;
            if (flocktimed(fd, LOCK_EX, kLSharedSettingsLockMs) != 0) {
                close(fd);
                fd = -1;
                return false;
            }
            struct stat locked, named;
            // A lock belongs to the opened file, not to its name. Only when device and inode agree
            // does the lock guard what others will open; a name that has vanished also leads to
            // another attempt. Each attempt may wait the full lock time again.
            if (fstat(fd, &locked) == 0 && stat(path, &named) == 0 && locked.st_dev == named.st_dev &&
                locked.st_ino == named.st_ino)
                return true;
            close(fd);  // replaced while we waited: lock the new one
            fd = -1;
        }
        return false;
    }

    // Parses the locked file into document. False with error set when it cannot be read or
    // parsed.
    bool Read(LXMLDocument& document, char* error)
    {
        error[0] = 0;
        struct stat st;
        if (fstat(fd, &st) != 0) {
            snprintf(error, 260, "Cannot open xml file: %s", path);
            return false;
        }
        // Loading needs free heap of more than twenty times the file size: a file of 1 MB is
        // refused unless over 20 MB are free.
        if (st.st_size > 0 && (size_t)st.st_size * 20 >= LMemoryGetFreeHeapSize()) {
            snprintf(error, 260, "Not enough memory available to load %s", path);
            return false;
        }
        LStringLongTemplate<char> bytes;
        if (st.st_size > 0 && !bytes.GrowToSize((size_t)st.st_size + 1)) {
            snprintf(error, 260, "Not enough memory available to load %s", path);
            return false;
        }
        size_t got = 0;
        while (got < (size_t)st.st_size) {
            // Reading at explicit offsets keeps the result independent of the descriptor's
            // position, and a short read continues where the last one ended.
            const ssize_t n = pread(fd, bytes.data + got, (size_t)st.st_size - got, (off_t)got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += (size_t)n;
        }
        // A partial text must not reach the parser: the caller would write the shortened document
        // back over the whole file.
        if (got < (size_t)st.st_size) {
            snprintf(error, 260, "Cannot open xml file: %s", path);
            return false;
        }
        if (bytes.data) {
            // The buffer was grown by one byte more than the file size, which leaves room for this
            // ending zero.
            bytes.length = got;
            bytes.data[got] = 0;
        }
        LStringLongTemplate<char> text;
        if (!LSharedSettingsDecode(bytes, text)) {
            snprintf(error, 260, "Not enough memory available to load %s", path);
            return false;
        }
        LProcessInterfaceVoid job;
        document.LoadFromText(job, text.c_str(), text.length, error);
        // The error text is the success flag here, which is why it is emptied at the start of the
        // method.
        return error[0] == 0;
    }

    // Writes document to a temporary file next to the shared one and renames it over it.
    bool Write(const LXMLDocument& document)
    {
        LStringLongTemplate<char> out;
        // The text is built completely in memory before a file is created. Top-level children
        // without a name are left out of it.
        for (const LXMLElement* child = document.children.head; child; child = child->next)
            if (child->name)
                child->SaveToBuffer(out, 0);
        const int folderFd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd < 0)
            return false;
        struct stat st;
        // The new file takes over the permission bits of the locked one, since the rename would
        // otherwise replace them with those of the temporary file.
        const unsigned mode = fstat(fd, &st) == 0 ? (unsigned)(st.st_mode & 0777) : 0666;
        char temp[64];
        const int tempFd = LFile::_CreateTempFileAt(folderFd, temp, sizeof(temp), 0600);
        if (tempFd < 0) {
            close(folderFd);
            return false;
        }
        // The temporary file starts out private to the user. Setting the mode explicitly also
        // avoids the umask, which would narrow a mode given at creation.
        bool ok = fchmod(tempFd, mode) == 0;
        const char* p = out.c_str();
        size_t left = out.length;
        while (ok && left > 0) {
            const ssize_t n = write(tempFd, p, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = false;
                break;
            }
            p += n;
            left -= (size_t)n;
        }
        // The data must reach the disk before the rename does; otherwise a crash could leave the
        // shared name on an empty or incomplete file.
        if (ok && fsync(tempFd) != 0)
            ok = false;
        if (close(tempFd) != 0)
            ok = false;
        char name[LFile::PathBufferSize];
        // Readers opening the path get either the old file or the new one. From here on fd holds
        // the lock of the replaced file, so a program waiting for that lock finds another inode
        // under the name and opens again.
        if (ok && (!LFile::_GetFileFromPath(name, path) || renameat(folderFd, temp, folderFd, name) != 0))
            ok = false;
        // A failure removes the temporary file. After success the folder is synced so that the
        // rename itself lasts; that result is not checked, as the new file is already in place.
        if (!ok)
            unlinkat(folderFd, temp, 0);
        else
            fsync(folderFd);
        close(folderFd);
        return ok;
    }
};

// The first element named name among element's children that is an element.
LXMLElement* LSharedSettingsFind(const LXMLElement& element, const char* name)
{
    return element.GetElement(name ? name : "");
}

// A section or entry name the file can hold and give back: not empty, not a comment or
// processing-instruction kind, no control characters (line ends would not read back).
bool LSharedSettingsNameIsValid(const char* name)
{
    if (!name || !*name || name[0] == '!' || name[0] == '?')
        return false;
    // Bytes of 128 and above pass, so UTF-8 names are accepted.
    for (const unsigned char* p = (const unsigned char*)name; *p; ++p)
        if (*p < 32 || *p == 127)
            return false;
    return strlen(name) <= 259;
}

}  // namespace

bool GetSharedFileWithinSharedFolder(char* out)
{
    char folder[LFile::PathBufferSize];
    if (!LFile::GetUserDataFolderAppSubFolder("Shared", folder)) {
        out[0] = 0;
        return false;
    }
    return LFile::_MakeFilePath(out, folder, kLSharedSettingsFileName, nullptr) >= 0;
}

bool _LSharedSettingGetString(const char* section, const char* name, const char* defaultValue, char* out)
{
    // The default goes in first, so each early return below leaves it in out. A missing file is an
    // ordinary case and is not logged.
    utf8strlcpy(out, defaultValue ? defaultValue : "", 260);
    char path[LFile::PathBufferSize];
    if (!GetSharedFileWithinSharedFolder(path) || !LFile::TestFileExists(path))
        return false;
    LProcessInterfaceVoid job;
    LXMLDocument document(true);
    char error[260];
    if (document.LoadFromFile(job, path, error) != 0 || error[0]) {
        LOGERRORF("The shared settings file cannot be read: %s", error);
        return false;
    }
    const LXMLElement* sectionElement = LSharedSettingsFind(document, section);
    const LXMLElement* entry = sectionElement ? LSharedSettingsFind(*sectionElement, name) : nullptr;
    const char* value = entry ? entry->GetAttribute("value") : nullptr;
    // An entry without the attribute counts as missing, while one with an empty value counts as
    // found and replaces the default by "".
    if (!value)
        return false;
    utf8strlcpy(out, value, 260);
    return true;
}

bool LSharedSettingSetString(const char* section, const char* name, const char* value)
{
    // Names are checked before the file is opened, so a refused name neither creates the file nor
    // waits for the lock.
    if (!LSharedSettingsNameIsValid(section) || !LSharedSettingsNameIsValid(name)) {
        LOGERRORF("A shared setting cannot be named \"%s/%s\".", section ? section : "", name ? name : "");
        return false;
    }
    LSharedSettingsLockedFile file;
    if (!file.Open()) {
        LOGWARNF("The shared settings file is in use; %s/%s was not saved.", section ? section : "", name ? name : "");
        return false;
    }
    LXMLDocument document(true);
    char error[260];
    if (!file.Read(document, error)) {
        LOGERRORF("The shared settings file cannot be read, %s/%s was not saved: %s", section ? section : "",
                  name ? name : "", error);
        return false;
    }
    // The lookup runs on the text read under the lock, so entries saved by others before it are
    // kept. Section and entry are added only when absent; adding without looking would make
    // duplicates, of which a get sees only the first.
    LXMLElement* sectionElement = LSharedSettingsFind(document, section);
    if (!sectionElement)
        sectionElement = document.AddElement(section ? section : "");
    LXMLElement* entry = sectionElement ? LSharedSettingsFind(*sectionElement, name) : nullptr;
    if (!entry && sectionElement)
        entry = sectionElement->AddElement(name ? name : "");
    if (!entry || !entry->SetAttribute("value", value ? value : ""))
        return false;
    return file.Write(document);
}

// Nothing is read under the lock, so entries that others stored after document was loaded are
// replaced along with the rest.
bool LSharedSettingsSave(const LXMLDocument& document)
{
    LSharedSettingsLockedFile file;
    return file.Open() && file.Write(document);
}

template <>
int LSharedSettingGet<int>(const char* section, const char* name, int defaultValue)
{
    char value[260];
    // Passing "" as the default lets one test cover both a missing and an empty value.
    if (!_LSharedSettingGetString(section, name, "", value) || !value[0])
        return defaultValue;
    // Going through unsigned types keeps the low 32 bits: "4294967297" gives 1 and "-1" stays -1.
    return (int)(uint32_t)(uint64_t)ttoi64template(value);
}
