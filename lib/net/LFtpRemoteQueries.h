// Single-entry queries of the current remote folder: permission text, owner and group of an entry,
// whether the folder holds a name, and the never-stopping forms of the time and size queries.
// Each Process... returns 0 done, 1 stopped, 2 failed; names are compared exactly.
#pragma once

#include "foundation/LProcessInterface.h"

#include <cstdint>

class LFileTransferProtocol;

// out (260 bytes) emptied first: the "mode" fact of the first MLSD line that has one when MLSD is
// offered ("MLSD name"), otherwise the permissions of the LIST line named name. The data
// command's result (0 also when nothing matched).
int ProcessFtpGetFileAttribute(LProcessInterface& job, LFileTransferProtocol& protocol, const char* name,
                               char* out);
// The owner (or group) of the LIST line named name; out (260 bytes) unchanged when none matches.
int ProcessFtpGetFileOwner(LProcessInterface& job, LFileTransferProtocol& protocol, const char* name, char* out);
int ProcessFtpGetFileOwnerGroup(LProcessInterface& job, LFileTransferProtocol& protocol, const char* name,
                                char* out);

// LFileTransferProtocol::ContainDirectory: a fresh listing ("*", never stopped) holds an entry named
// exactly name, whatever its type. False for a null or empty name and when the listing failed.
bool LFileTransferProtocolContainDirectory(LFileTransferProtocol& protocol, const char* name);
// LFileTransferProtocol::GetFileDate: ProcessFtpGetFileModifiedTime, never stopped; 0 unknown.
int64_t LFileTransferProtocolGetFileDate(LFileTransferProtocol& protocol, const char* path);
// LFileTransferProtocol::GetFileSizeBytes64: ProcessFtpGetFileSize, never stopped; 0 when unknown.
uint64_t LFileTransferProtocolGetFileSizeBytes64(LFileTransferProtocol& protocol, const char* path);
