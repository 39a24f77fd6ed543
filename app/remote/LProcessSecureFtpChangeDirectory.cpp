#include "LProcessSecureFtpChangeDirectory.h"

#include <stdio.h>
#include <string.h>

#include "net/LFileTransferProtocol.h"

int Process(LProcessInterface& job, LProcessSecureFtpChangeDirectory& record)
{
    if (!record.protocol)
        return 2;
    char status[300];
    snprintf(status, sizeof status, "Changing directory to %s", record.folder);
    job.SetStatus(status, 0);
    if (record.folder[0]) {
        char command[280];
        if (!LFtpFormatCommand(command, sizeof command, "CWD %s\r\n", record.folder))
            return 2;
        int res = ProcessFtpSendAndWaitForReply(job, *record.protocol, command);
        if (res != 0)
            return res == 1 ? 1 : 2;
    }
    // The engine's reader: a doubled quote inside the name stays one quote, a name that does not
    // fit is refused rather than cut.
    char path[260];
    int res = ProcessFtpGetCurrentDirectory(job, *record.protocol, path);
    if (res != 0)
        return res == 1 ? 1 : 2;
    memcpy(record.folder, path, sizeof record.folder);
    return 0;
}
