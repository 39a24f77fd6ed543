// The comparison of the connection's current remote folder with a local folder, looking into
// the folders both sides have: which remote entries are newer than their local copies or missing
// locally, and which local items are newer than their remote copies or missing remotely.
//
// A remote entry is entered only when it is a real folder (MLSD checked against LIST, or the
// folder test; never a link), a local one only by lstat; the walk is bounded in depth. An unknown
// remote time counts as the current time. The connection ends in the folder it started in.
#pragma once

#include <string>
#include <vector>

#include "foundation/LProcessInterface.h"
#include "foundation/LStringListTemplate.h"

class LFileTransferProtocol;

struct LCompareResult {
    std::vector<std::string> remoteNewer;        // names of remote entries (missing locally or newer)
    LStringListTemplate<char> localDifferences;  // names of local items
};

// 0 compared, 1 stopped (nothing marked), 2 the remote folder could not be listed.
int LCompareFolders(LProcessInterface& job, LFileTransferProtocol& connection, const char* localFolder,
                    LCompareResult& result);

// The flags of one sub-tree: the connection's current remote folder against localFolder. Flags
// are only ever set, never cleared. 0, or 1 when stopped.
int LCompareTestDifferences(LProcessInterface& job, LFileTransferProtocol& connection, const char* localFolder,
                            bool recurse, bool& localDiffers, bool& remoteDiffers, int depth = 0);
