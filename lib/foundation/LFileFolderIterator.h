// LFile::FolderIterator: walks the names of one folder, filtered by a wildcard pattern.
//
//   LFile::FolderIterator it;
//   for (bool more = it.Open(folder, "*.txt"); more; more = it.Next()) use(it.entry.d_name);
//
// The base iterator skips ".", ".." and names beginning "__MACOSX" and matches the pattern without
// case (both sides lower-cased byte by byte); FolderIteratorAllFiles yields every name, "." and
// ".." included. Entries come in the order the folder gives, unsorted. The folder handle is
// close-on-exec and is closed at the end of the walk, by the next Open, or by the destructor.
#pragma once

#include <dirent.h>

#include "foundation/LFile.h"

// True for ".", ".." and any name that begins with "__MACOSX".
bool IsDotFolderOrMetadata(const char* name);

class LFile::FolderIterator {
public:
    DIR* dir = nullptr;   // the open folder, or null when the walk has ended
    struct dirent entry;  // the current entry; entry.d_name is valid until the next step
    char folder[PathBufferSize];
    char pattern[PathBufferSize];

    FolderIterator();
    virtual ~FolderIterator();
    FolderIterator(const FolderIterator&) = delete;
    FolderIterator& operator=(const FolderIterator&) = delete;

    // Opens folder and stands on the first entry whose name matches pattern. False when folder does
    // not exist, is not a folder, cannot be read, has no matching entry, or folder or pattern is
    // longer than 259 characters (dir is then null).
    bool Open(const char* folder, const char* pattern);
    // An existing regular file (links followed) opens its folder with its name as the pattern;
    // anything else opens path itself with pattern "*". A wildcard in path therefore matches nothing.
    bool Open(const char* path);
    // Steps to the next matching entry; false (and dir null) when the folder is exhausted.
    bool Next();
    // Reads the next entry, whatever its name; false at the end, where the handle is closed.
    bool _GetNextFile();
    virtual bool _Matches(const char* name) const;

private:
    void Close();
};

class LFile::FolderIteratorAllFiles : public LFile::FolderIterator {
public:
    bool _Matches(const char* name) const override;
};
