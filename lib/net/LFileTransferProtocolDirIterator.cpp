// The items of a remote listing: how one MLSD or LIST line becomes an item, the list itself, and
// the facts of the current item asked of the server on demand. Loading is in
// LFileTransferProtocolDirIteratorLoad.cpp.
#include "net/LFileTransferProtocolDirIterator.h"

#include "foundation/LDateTime.h"
#include "foundation/LFile.h"
#include "foundation/LLog.h"
#include "net/LFtpFileFacts.h"

#include <cctype>
#include <cstring>
#include <strings.h>

// Turns listing lines into a linked list of fixed-size items and walks it with a cursor.
// AddListingLine parses and filters a line, fills an item and hands it to Append, which sets the
// cursor on the first item. The accessors read the item under the cursor; where a has-flag is
// unset they can ask the server through job and protocol, then store the answer in the item. Both
// borrowed pointers must therefore stay valid while facts are being read, not just during a load.
LFileTransferProtocolDirIterator::LFileTransferProtocolDirIterator()
    : protocol(nullptr), head(nullptr), count(0), current(nullptr), passiveFailed(false), job(&defaultJob), stopped(false), loaded(false), tail(nullptr)
{
}

LFileTransferProtocolDirIterator::~LFileTransferProtocolDirIterator() { Clear(); }

// Pointers obtained from GetCurrent dangle after this. The stopped and loaded flags, protocol and
// job are left as they were.
void LFileTransferProtocolDirIterator::Clear()
{
    Item* item = head;
    while (item) {
        Item* next = item->next;
        delete item;
        item = next;
    }
    head = tail = current = nullptr;
    count = 0;
}

LFileTransferProtocolDirIterator::Item* LFileTransferProtocolDirIterator::NewItem()
{
    Item* item = new Item;
    // Zeroing clears every has-flag and text at once. It relies on Item holding plain data only; a
    // member with a constructor must not be wiped this way.
    memset(item, 0, sizeof *item);
    return item;
}

void LFileTransferProtocolDirIterator::Append(Item* item)
{
    if (!item)
        return;
    item->next = nullptr;
    // A null tail means an empty list. Later appends leave the cursor alone, so one that has
    // already run off the end stays null until Rewind.
    if (tail)
        tail->next = item;
    else
        head = current = item;
    tail = item;
    ++count;
}

bool LFileTransferProtocolDirIterator::Next()
{
    if (!current)
        return false;
    // On a stop the cursor stays on its item, while at the end of the list it becomes null;
    // stopped tells the two false results apart.
    if (job && job->IsToStop()) {
        stopped = true;
        return false;
    }
    current = current->next;
    return current != nullptr;
}

static void DirItemCopyText(char* out, const char* text)
{
    size_t n = strlen(text);
    // 259 bytes and the terminator fill the 260-byte fields. The cut counts bytes, so it can split
    // a multi-byte character.
    if (n > 259)
        n = 259;
    memcpy(out, text, n);
    out[n] = 0;
}

// Only the name is lowered here, in a copy: "Readme.TXT" is matched as "readme.txt", and the item
// keeps the server's spelling.
static bool NameMatches(const char* lowerWildcard, const char* name)
{
    if (!lowerWildcard || strcmp(lowerWildcard, "*") == 0)
        return true;
    char lower[260];
    DirItemCopyText(lower, name);
    for (char* p = lower; *p; ++p)
        *p = (char)tolower((unsigned char)*p);
    return LFile::IsMatch(lowerWildcard, lower);
}

static void LogUnusableName(uint8_t problem, const char* line, size_t length)
{
    if (problem == kLFTPNameDot || problem == kLFTPNameDotDot)
        return;
    char shown[240];
    LFtpListingLineForLog(shown, sizeof shown, line, length);
    LOGWARNF("Listing entry with an unusable name (%s): %s", LFtpNameProblemText(problem), shown);
}

bool LFileTransferProtocolDirIterator::AddListingLine(LFtpListingReader& reader, bool mlsd,
                                                      const char* lowerWildcard, const char* line, size_t length)
{
    if (!line)
        return false;
    if (mlsd) {
        LFtpMLSDFacts facts;
        if (!LFtpParseMLSDLine(line, length, facts))
            return false;
        // The listed folder and its parent are not entries (a cdir may be named by its full path).
        if (facts.type == kLFTPMLSDTypeCurrentDir || facts.type == kLFTPMLSDTypeParentDir)
            return false;
        // Tested after the cdir and pdir entries, so that a cdir given as a full path is dropped
        // without a warning about its "/".
        if (facts.nameProblem != kLFTPNameOk) {
            LogUnusableName(facts.nameProblem, line, length);
            return false;
        }
        if (!NameMatches(lowerWildcard, facts.name))
            return false;
        // Allocated only once no rejection can follow, so no early return has an item to free.
        Item* item = NewItem();
        DirItemCopyText(item->name, facts.name);
        if (facts.hasModified) {
            item->modified = (int64_t)facts.modified;
            item->hasModified = true;
        }
        // Without a type fact hasType stays false, and IsDirectory asks the server later.
        if (facts.type != kLFTPMLSDTypeNone) {
            item->isDir = facts.isDir;
            item->isLink = facts.isLink;
            item->hasType = true;
        }
        if (facts.hasSize) {
            item->size = facts.size;
            item->hasSize = true;
        }
        if (facts.hasPermissions)
            DirItemCopyText(item->permissions, facts.permissions);
        // Set even when no permissions came: the text is then empty, and no accessor queries for
        // them.
        item->hasPermissions = true;
        strcpy(item->owner, "-");
        strcpy(item->group, "-");
        item->hasOwner = item->hasGroup = true;
        Append(item);
        return true;
    }

    LFTPListInfoParser::FTPNativeFileInfo info;
    if (reader.ParseLine(line, length, info) != LFtpListingReader::kEntry)
        return false;
    if (!info.IsNameSafe())  // the reader logged it
        return false;
    if (!NameMatches(lowerWildcard, info.name))
        return false;
    Item* item = NewItem();
    DirItemCopyText(item->name, info.name);
    item->isDir = info.isDir;
    item->isLink = info.isLink;
    // A LIST item always has its type and size set, so only its time can still lead to a query.
    item->hasType = true;
    if (info.LastModified.hasDate) {
        // The server's wall clock: read as local time, the only zone known.
        time_t t = 0;
        const LFTPListInfoParser::FTPNativeFileDate& d = info.LastModified;
        LDateTime::SetDateTime(t, d.year, d.month, d.day, d.hour, d.minute, 0);
        // A t still at 0 counts as no usable time; hasModified stays false and GetModifiedTime may
        // ask the server.
        if (t != 0) {
            item->modified = (int64_t)t;
            item->hasModified = true;
        }
    }
    item->size = info.size;
    item->hasSize = true;
    DirItemCopyText(item->permissions, info.permissions);
    DirItemCopyText(item->owner, info.owner);
    DirItemCopyText(item->group, info.group);
    item->hasPermissions = item->hasOwner = item->hasGroup = true;
    Append(item);
    return true;
}

bool LFileTransferProtocolDirIterator::IsDirectory()
{
    if (!current)
        return false;
    if (!current->hasType && protocol) {
        signed char answer = kLFTPIsDirectoryUnknown;
        if (ProcessFtpIsDirectory(*job, *protocol, current->name, answer) == 1)
            stopped = true;
        // An answer left unknown by a failed query makes the item neither folder nor link, and
        // hasType keeps it so. A link sets both flags.
        current->isDir = answer == kLFTPIsDirectoryFolder || answer == kLFTPIsDirectoryLink;
        current->isLink = answer == kLFTPIsDirectoryLink;
        current->hasType = true;
    }
    return current->isDir;
}

bool LFileTransferProtocolDirIterator::IsLink()
{
    if (!current)
        return false;
    // Called for its side effect: it fills isLink when the type is missing.
    IsDirectory();
    return current->isLink;
}

int64_t LFileTransferProtocolDirIterator::GetModifiedTime()
{
    if (!current)
        return 0;
    if (!current->hasModified && protocol) {
        int64_t t = 0;
        int res = ProcessFtpGetFileModifiedTime(*job, *protocol, current->name, t);
        if (res == 1)
            stopped = true;
        // t counts only on result 0. After a stop or failure the stored 0 stands, since the flag
        // prevents another query.
        current->modified = res == 0 ? t : 0;
        current->hasModified = true;
    }
    return current->modified;
}

uint64_t LFileTransferProtocolDirIterator::GetSize()
{
    if (!current)
        return 0;
    // IsDirectory may itself query, so one call can cost two exchanges: type, then size. An item
    // found to be a folder is not asked for its size.
    if (!current->hasSize && protocol && !IsDirectory()) {
        uint64_t size = 0;
        int res = ProcessFtpGetFileSize(*job, *protocol, current->name, size);
        if (res == 1)
            stopped = true;
        current->size = res == 0 ? size : 0;
        current->hasSize = true;
    }
    return current->hasSize ? current->size : 0;
}

// "550 No files found" is lowered and contains "no files", so it is true; "550 Directory not
// empty" contains none of the phrases and is false. On true, _LoadList reports a successful empty
// listing.
bool LFtpIsEmptyFolderReply(unsigned code, const char* text)
{
    if (code != 450 && code != 550)
        return false;
    // What servers say when a folder simply has nothing in it; "not found" and the like may name
    // a missing folder, which is a failure.
    static const char* const kEmptyTexts[] = {"no files", "is empty", "folder empty", "directory empty"};
    if (!text)
        return false;
    char lower[260];
    // Only the first 259 bytes of the reply are searched, and phrases added to the table must be
    // lower case.
    DirItemCopyText(lower, text);
    for (char* p = lower; *p; ++p)
        *p = (char)tolower((unsigned char)*p);
    for (const char* t : kEmptyTexts)
        if (strstr(lower, t))
            return true;
    return false;
}
