// The records of the remote list's own jobs: deleting the selected rows and sending one
// permission change.
#pragma once

#include <stdint.h>

#include "foundation/LProcessInterface.h"

class LFileTransferProtocol;
class LFtpList;

struct FtpDelete {
    LFtpList* list = nullptr;
};

// LFtpList::CmDelete(job) over the record's list.
int Process(LProcessInterface& job, FtpDelete& record);

struct ChangePermissionsData {
    LFileTransferProtocol* connection = nullptr;
    char command[520] = {};  // the whole command line
    char reply[260] = {};    // the reply's text
    uint16_t code = 0;       // the reply's code
};

// "Changing Permissions": sends the command and keeps the reply. A command longer than 259
// characters is refused (2), never cut. 0, 1 or 2.
int Process(LProcessInterface& job, ChangePermissionsData& record);
