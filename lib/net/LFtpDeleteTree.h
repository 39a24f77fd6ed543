// The recursive delete of a remote folder tree: every file of the folder is deleted (DELE), every
// sub-folder the same way from the deepest up, then the folder itself (RMD).
//
// Safety rules of the walk:
// - a symbolic link is deleted as an entry and never entered, whatever it points to (a link to
//   a folder outside the tree leaves that folder whole);
// - ".", ".." and entries with unusable names never reach the walk (the listing leaves them out);
// - an entry of unknown type is entered only when the server says it is a folder
//   (ProcessFtpIsDirectory answers 1); anything else is deleted as a file, and a refusal of
//   that delete ends the walk;
// - the first failure ends the walk with 2 (the server's reply through the job's SetError);
//   a stop ends it with 1. Either way the connection is taken back to the folder that was
//   current when the delete started (also when the folder cannot be entered at all: 2).
#pragma once

#include "foundation/LProcessInterface.h"
#include "net/LFileTransferProtocolDirIterator.h"

class LFileTransferProtocol;

// What the walk asks of a connection, each answering 0 done, 1 stopped, 2 failed (failures
// with the server's reply given to job.SetError). LFtpTreeDeleteConnection is the real one;
// tests give a fake.
class LFtpTreeDeleteSite {
public:
    virtual int GetCurrentDirectory(LProcessInterface& job, char folder[260]) = 0;
    virtual int SetCurrentDirectory(LProcessInterface& job, const char* path) = 0;
    // The entries of the current folder ("*").
    virtual int List(LProcessInterface& job, LFileTransferProtocolDirIterator& list) = 0;
    virtual int IsDirectory(LProcessInterface& job, const char* name, signed char& result) = 0;
    virtual int DeleteFile(LProcessInterface& job, const char* name) = 0;
    virtual int RemoveDirectory(LProcessInterface& job, const char* name) = 0;

protected:
    ~LFtpTreeDeleteSite() {}
};

// The site over a real connection (borrowed).
class LFtpTreeDeleteConnection : public LFtpTreeDeleteSite {
public:
    explicit LFtpTreeDeleteConnection(LFileTransferProtocol& connection) : protocol(connection) {}

    int GetCurrentDirectory(LProcessInterface& job, char folder[260]) override;
    int SetCurrentDirectory(LProcessInterface& job, const char* path) override;
    int List(LProcessInterface& job, LFileTransferProtocolDirIterator& list) override;
    int IsDirectory(LProcessInterface& job, const char* name, signed char& result) override;
    int DeleteFile(LProcessInterface& job, const char* name) override;
    int RemoveDirectory(LProcessInterface& job, const char* name) override;

private:
    LFileTransferProtocol& protocol;
};

// The walk over any site. folder: a name in the current folder or a path. Status lines go to
// line 1 ("Checking subfolders...", "Deleting %s/%s/%s"), progress is the share of entries
// done, a sub-folder's progress mapped into its entry's share.
int LFtpDeleteTree(LProcessInterface& job, LFtpTreeDeleteSite& site, const char* folder);

// The same over a connection.
int ProcessFtpDeleteDirectoryAndFiles(LProcessInterface& job, LFileTransferProtocol& protocol, const char* folder);
