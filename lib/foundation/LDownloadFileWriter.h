// LDownloadFileWriter: the local side of a download. The bytes go to a new temporary file in the
// target's folder, which replaces the target only once the download is complete; a download that
// fails or is stopped removes its temporary file, so an existing target is never truncated or
// changed by it.
//
// An existing target must be a regular file that can be opened for writing; it is locked
// (exclusive) while the download runs, and its replacement takes its permissions. A commit over
// an existing file syncs the new file before the rename and the folder after it, so that a crash
// right after success leaves the old or the new file, never an empty one; a download to a new
// name is not synced.
//
// Temporary files are named ".ltmp-download-" + 12 hex digits and are locked for as long as
// their download runs. The first download into a folder in a process removes the temporary files
// there that belong to this user and are no longer locked: they were left by a process that was
// killed. Later downloads into the same folder do not read it again.
#pragma once

#include <stddef.h>

#include "foundation/LFile.h"

class LDownloadFileWriter {
public:
    enum { TempNameSize = 32 };

    LDownloadFileWriter();
    ~LDownloadFileWriter();  // Discard()
    LDownloadFileWriter(const LDownloadFileWriter&) = delete;
    LDownloadFileWriter& operator=(const LDownloadFileWriter&) = delete;

    // Prepares a download into localPath (at most 259 characters, its folder existing), waiting at
    // most lockMs for each lock. False with ErrorText() set; nothing was left behind then.
    bool Open(const char* localPath, unsigned lockMs);
    // Appends size bytes to the temporary file. False (ErrorText() set) when the disk refused them.
    bool Write(const void* data, size_t size);
    // Puts the complete file in place of the target. False (ErrorText() set) when it could not;
    // the temporary file is gone then and the target is as it was.
    bool Commit();
    // Removes the temporary file and releases the target. Done by the destructor too.
    void Discard();

    // Why the last operation failed, "" when none did.
    const char* ErrorText() const { return error_; }
    // The temporary file's name in the target's folder ("" when there is none).
    const char* TempName() const { return temp_; }

private:
    bool Fail(const char* text);

    int folderFd_;
    int targetFd_;
    int fd_;
    const char* error_;
    char name_[LFile::PathBufferSize];
    char temp_[TempNameSize];
};
