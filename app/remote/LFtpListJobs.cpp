/*
 * Runs the remote list's jobs: deletion is handed to the list itself, while a permission change
 * goes through the protocol's send-and-wait call.
 */
#include "LFtpListJobs.h"

#include <string.h>

#include "LFtpList.h"
#include "foundation/LLog.h"
#include "net/LFileTransferProtocol.h"

int Process(LProcessInterface& job, FtpDelete& record)
{
    if (!record.list) return 2;
    return record.list->CmDelete(job);
}

int Process(LProcessInterface& job, ChangePermissionsData& record)
{
    job.SetStatus("Changing Permissions", 0);
    job.SetStatus("Setting Data", 1);
    // Cleared before the checks, so a refused command leaves no reply of an earlier run in the
    // record.
    record.reply[0] = 0;
    record.code = 0;
    if (!record.connection || strlen(record.command) > 259) {
        LOGERROR("The permission command is too long.");
        return 2;
    }
    job.SetStatus("Sending Command", 1);
    job.SetProgressIndeterminateOn();
    int result = ProcessFtpSendAndWaitForReply(job, *record.connection, record.command, &record.code, record.reply);
    job.SetProgressIndeterminateOff();
    return result;
}
