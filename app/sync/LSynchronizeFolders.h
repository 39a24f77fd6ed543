// The synchronisation of a local folder with a remote one over a connected control connection:
// what is newer or missing locally is downloaded, what is newer locally or missing remotely is
// uploaded, nothing is deleted on either side.
//
// Folders on both sides are compared entry by entry (their own times say nothing of their
// files); a folder on one side is handed whole to the transfers' queue builders. A remote entry
// is a folder only when the listing (MLSD checked against LIST) or the folder test says so and
// it is no link; a local one by lstat. Remote times are the engine's instants (MDTM, MLST);
// an unknown one counts as the current time. After each uploaded file the remote time is read
// back and, when the server kept its own, given to the local file (only while its size and time
// are those it was sent with), so the next run finds both equal.
//
// Runs on the main thread: the overwrite questions are the transfers' alerts.
#pragma once

#include "foundation/LProcessInterface.h"
#include "foundation/LStringLongTemplate.h"
#include "foundation/LVector.h"

class LFileTransferProtocol;
class LWindow;
struct LFtpTransferSession;

// Folder walks end this deep (a backstop to the link rules).
enum { kLSyncMaxDepth = 32 };

struct LSyncRequest {
    LFileTransferProtocol* connection = nullptr;
    const LFtpTransferSession* session = nullptr;  // the silent reconnects' values
    const char* localFolder = "";
    const char* remoteFolder = "";
    // The local items compared at the top (the local pane's rows); null: every entry of the folder.
    const LVector<LStringLongTemplate<char>>* localPaths = nullptr;
    LWindow* awakeWindow = nullptr;  // asked to keep the computer awake during the transfers; may be null
};

// Steps from the comparison pass to "Synchronize completed.": 0 done (also after failed
// transfers, which are logged per item), 1 stopped, 2 a queue builder refused or the local or
// remote base could not be used. gbSynchronizing is set for the run and cleared on every end.
int LSynchronizeFolders(LProcessInterface& job, const LSyncRequest& request);

// The time of a local item (0 when it does not exist or cannot be read).
long long LSyncLocalTime(const char* path);
