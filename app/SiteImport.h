// The site import: reads a site export file record by record and stores each complete record
// under FTPAccounts/<label>/<server>/<n>/.
//
// A record is complete when its label, server and user name are not empty and its label and server
// can each name one key component (no '/' or '\\'); other records are not stored and make the
// import incomplete. A record of the same label, server and user replaces the old one only when
// the caller's question says so.
#pragma once

// One record as read.
struct LSiteImportRecord {
    char label[260], server[260], userName[260], password[260], remP[260], directory[260];
    char localDirectory[260], useExplicitSSL[260], useImplicitSSL[260], useSFTP[260];
    char useRecentLocal[260], useRecentRemote[260], domain[260];

    void Clear();
    // Takes one line's key and value; unknown keys are ignored.
    void Take(const char* key, const char* value);
    bool IsComplete() const;
};

// The questions an import asks; the dialog answers them.
class LSiteImportQuestions {
public:
    // "Record "%s" already exists. Do you wish to overwrite it?": true for "Overwrite".
    virtual bool AskOverwrite(const char* label) = 0;

protected:
    ~LSiteImportQuestions() {}
};

struct LSiteImportResult {
    bool complete = true;  // false: "One or more records could not be read!"
    bool foundLabel = false;
    int stored = 0;  // !foundLabel && stored == 0: "No Ftp sites were found in the file."
};

// Stores one record by the rules above. 1 stored, 0 skipped at the user's word, -1 not stored
// (incomplete, or the store refused it; nothing of it stays behind).
int SiteImportStoreRecord(const LSiteImportRecord& record, LSiteImportQuestions& questions);

// Reads the regular file at path (shared lock, not waiting) and stores its records. A file that
// cannot be opened or locked, or is not a regular file (a named pipe never blocks), reads as empty.
LSiteImportResult SiteImportFile(const char* path, LSiteImportQuestions& questions);
// The same from an open descriptor (borrowed), from its current position.
LSiteImportResult SiteImportRead(int fd, LSiteImportQuestions& questions);
