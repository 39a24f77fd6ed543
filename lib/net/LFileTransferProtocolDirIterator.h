// LFileTransferProtocolDirIterator: a loaded listing of a connection's current remote folder
// (LFileTransferProtocol::DirIterator). The items keep the server's order and every fact the
// server gave, each with its has-flag; the accessors of the current item ask the server for a
// missing fact once (LFtpFileFacts.h) and remember the answer.
//
// Load (MLSD when offered and not failed on this connection, else LIST; see _LoadList):
// - the result is 0 only when the listing arrived whole: the data connection ended by the
//   server's orderly close and the final reply was 2xx. A refused data connection, a 4xx/5xx
//   answer, a lost connection or a cut listing is 2, with the server's reply given to the job's
//   SetError; the one exception is a 450/550 whose text says the folder holds no files, which is
//   an empty listing with 0.
// - entries whose names must never become local file names (empty, ".", "..", holding "/" or
//   NUL, cut to fit; see LFtpNameCheck.h) and the MLSD cdir/pdir entries are left out; unusable
//   names are logged as warnings ("." and ".." are not: every folder has them).
// - MLSD times are UTC instants; LIST times are the server's wall clock read as local time.
//   An entry without a time has hasModified false; a time that is unknown stays 0.
//
// Ownership: the iterator owns its items and frees them when it loads again, on Clear() and
// when destroyed. protocol and job are borrowed.
#pragma once

#include "foundation/LProcessInterface.h"
#include "net/LFtpListingReader.h"
#include "net/LFtpMLSDFacts.h"

#include <cstddef>
#include <cstdint>

class LFileTransferProtocol;

class LFileTransferProtocolDirIterator {
public:
    struct Item {
        Item* next;
        char name[260];
        int64_t modified;  // seconds since 1970 (a true instant); 0 when unknown
        bool hasModified;  // modified was given, or asked for (it may still be 0: unknown)
        uint64_t size;
        bool hasSize;
        bool isDir;   // a folder; a link counts as a folder (see isLink)
        bool isLink;  // a symbolic link: never to be entered by a tree walk
        bool hasType;
        char permissions[260];
        bool hasPermissions;
        char owner[260];
        bool hasOwner;
        char group[260];
        bool hasGroup;
    };

    LFileTransferProtocol* protocol;  // borrowed: the connection listed
    Item* head;                       // owned, singly linked in the server's order
    size_t count;
    Item* current;           // the cursor: first item after a load, null when empty
    bool passiveFailed;      // the passive data connection could not be made
    LProcessInterface* job;  // borrowed: asked during iteration; &defaultJob by default
    LProcessInterfaceVoid defaultJob;
    bool stopped;  // a load, step or fact query was stopped by the user
    bool loaded;   // the last load ended with 0

    LFileTransferProtocolDirIterator();
    ~LFileTransferProtocolDirIterator();
    LFileTransferProtocolDirIterator(const LFileTransferProtocolDirIterator&) = delete;
    LFileTransferProtocolDirIterator& operator=(const LFileTransferProtocolDirIterator&) = delete;

    // Lists the connection's current folder and keeps the entries whose lower-cased names match
    // the lower-cased wildcard ('*' and '?'; null is "*"). Returns 0, 1 or 2 (see above); the
    // iteration's job becomes jobToUse. The remote current folder is not changed.
    int _LoadList(LProcessInterface& jobToUse, LFileTransferProtocol& connection, const char* wildcard);

    // Frees every item; the cursor is reset.
    void Clear();

    // Iteration: start at current, move with Next(). Next() asks job->IsToStop() first: a stop
    // sets stopped and ends the iteration (false); otherwise moves on, false at the end.
    Item* GetCurrent() const { return current; }
    bool Next();
    void Rewind() { current = head; }

    // Facts of the current item (none: false, 0 or ""). A missing folder flag, time or size is
    // asked of the server once through job and protocol and stored with its flag set, also when
    // the query failed; a query that was stopped sets stopped. Without a connection a missing
    // fact stays missing.
    const char* GetName() const { return current ? current->name : ""; }
    bool IsDirectory();  // folder or link
    bool IsLink();
    int64_t GetModifiedTime();  // 0 unknown
    uint64_t GetSize();         // 0 for folders and when unknown
    const char* GetPermissions() const { return current && current->hasPermissions ? current->permissions : ""; }
    const char* GetOwner() const { return current && current->hasOwner ? current->owner : ""; }
    const char* GetGroup() const { return current && current->hasGroup ? current->group : ""; }

    // One listing line (length bytes, a CR LF at the end allowed) in MLSD or LIST form: the entry
    // is appended when it is usable and matches wildcard (lower-cased by the caller; null: all).
    // True when an entry was appended. LIST lines go through reader, which logs lines no reader
    // understands and unusable names.
    bool AddListingLine(LFtpListingReader& reader, bool mlsd, const char* lowerWildcard, const char* line,
                        size_t length);
    // Appends an item made by the caller (owned from now on); a null item is ignored.
    void Append(Item* item);
    // A new item with every field empty (free with delete, or give it to Append).
    static Item* NewItem();

private:
    Item* tail;
};

// Whether a listing refused with this reply is an empty folder (450/550 whose text says the
// folder has no files: "No files found", "Directory is empty") rather than a failure.
bool LFtpIsEmptyFolderReply(unsigned code, const char* text);
