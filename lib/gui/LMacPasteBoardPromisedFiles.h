// The receiving job of promised files: watches the folder a source application writes the promised
// files into until they are complete, then optionally moves them to a chosen folder.
//
// Only regular files and folders are taken (links are never followed, other kinds never opened);
// a file still held under an exclusive lock, or whose size or modification time changed since the
// last pass, keeps the job waiting.
#pragma once

#include <stdint.h>
#include <time.h>

#include "foundation/LFile.h"
#include "foundation/LProcessInterface.h"

struct LMacPasteBoardPromisedFile {
    LMacPasteBoardPromisedFile* next;
    char path[LFile::PathBufferSize];
    uint64_t size;
    struct timespec mtime;  // last modification seen
};

class LMacPasteBoardGetPromisedFilePathsData {
public:
    LMacPasteBoardPromisedFile* found = nullptr;  // newest first; owned
    char receivingFolder[LFile::PathBufferSize];
    char moveToFolder[LFile::PathBufferSize];  // "" leaves the files where they are
    uint64_t expected;

    // The list reference is not kept. A null or empty moveTo leaves moveToFolder empty; a folder
    // path over 259 characters is stored as "".
    LMacPasteBoardGetPromisedFilePathsData(LMacPasteBoardPromisedFile*& list, const char* receiving, uint64_t expectedCount,
                                           const char* moveTo);
    ~LMacPasteBoardGetPromisedFilePathsData();
    LMacPasteBoardGetPromisedFilePathsData(const LMacPasteBoardGetPromisedFilePathsData&) = delete;
    LMacPasteBoardGetPromisedFilePathsData& operator=(const LMacPasteBoardGetPromisedFilePathsData&) = delete;

    void FreeFound();
    uint64_t CountFound() const;
};

// 0: the files are complete (and moved when a move-to folder is set); 1: stopped, the receiving
// folder and everything in it deleted.
LProcessResult Process(LProcessInterface& job, LMacPasteBoardGetPromisedFilePathsData& data);
