// The change-directory job of the remote pane: CWD to a folder (none when it is empty), then PWD;
// the folder becomes the server's answer.
#pragma once

#include "foundation/LProcessInterface.h"

class LFileTransferProtocol;

struct LProcessSecureFtpChangeDirectory {
    LFileTransferProtocol* protocol = nullptr;  // borrowed, logged on
    char folder[260] = {};                      // in: where to go; out: the folder PWD reported
};

// 0 changed (folder holds the server's current folder), 1 stopped, 2 failed (folder unchanged).
int Process(LProcessInterface& job, LProcessSecureFtpChangeDirectory& record);
