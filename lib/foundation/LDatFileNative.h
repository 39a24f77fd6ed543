// A small writer of INI-style data files ("[section]" lines, "key=value" lines, CR LF ends).
//
// LDatFileNativeSystem holds the process's files; when it is destroyed at exit, every changed
// file is saved. Deleting a file (from the list) first saves it when it is changed. The caller
// fills sections and entries, marks the file changed, and registers it with the system.
#pragma once

#include <stddef.h>
#include <sys/types.h>
#include <time.h>

#include "foundation/LList.h"
#include "foundation/LLockObject.h"

struct LDatFileNativeEntry {
    LDatFileNativeEntry* next = nullptr;
    char* key = nullptr;    // owned
    char* value = nullptr;  // owned
};

class LDatFileNativeSection {
public:
    LDatFileNativeSection* next = nullptr;
    char name[260];
    LDatFileNativeEntry* entries = nullptr;  // owned chain, in file order

    explicit LDatFileNativeSection(const char* sectionName);  // cut at 259 bytes
    ~LDatFileNativeSection();
    LDatFileNativeSection(const LDatFileNativeSection&) = delete;
    LDatFileNativeSection& operator=(const LDatFileNativeSection&) = delete;

    // Appends key=value (copies). False when out of memory.
    bool Add(const char* key, const char* value);
};

class LDatFileNativeFile {
public:
    LDatFileNativeFile* next = nullptr;
    char path[260];
    mutable bool changed = false;
    mutable time_t modificationTime = 0;  // after the last save
    mutable off_t size = 0;
    LList<LDatFileNativeSection> sections;

    explicit LDatFileNativeFile(const char* filePath);  // cut at 259 bytes
    ~LDatFileNativeFile();                              // Save() when changed
    LDatFileNativeFile(const LDatFileNativeFile&) = delete;
    LDatFileNativeFile& operator=(const LDatFileNativeFile&) = delete;

    // Appends a section and returns it (owned by the file); null when out of memory.
    LDatFileNativeSection* AddSection(const char* name);
    // Writes the file under an exclusive lock (within 1000 ms): each section as "[name]\r\n", its
    // entries as "key=value\r\n" and "\r\n" after it; each line formatted into 552 bytes (a longer
    // line is cut but keeps its CR LF). Records modification time and size and clears changed.
    // False when the file cannot be opened, locked or written (changed then stays set).
    bool Save() const;
};

class LDatFileNativeSystem {
public:
    LLockObject mutex;
    LList<LDatFileNativeFile> files;

    ~LDatFileNativeSystem();  // saves the changed files
};

// The process's data-file system.
extern LDatFileNativeSystem gLDatFileNativeSystem;
