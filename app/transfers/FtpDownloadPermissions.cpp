// The read test of a remote file and the one-file download job.
#include <stdio.h>
#include <string.h>

#include "FtpDownloadFileList.h"
#include "RemoteFilePermissions.h"
#include "foundation/LLog.h"
#include "net/LFtpFileFacts.h"
#include "net/LFtpRemoteQueries.h"
#include "net/LFileTransferProtocol.h"
#include "net/LFtpTransfer.h"

int Process(LProcessInterface& job, GetPermissionsData& record)
{
    // The text buffer starts zeroed, so a record without a connection ends with empty permissions
    // and result 2.
    job.SetStatus("Getting Permissions", 0);
    job.SetStatus("Setting Data", 1);
    job.SetProgressIndeterminateOn();
    job.SetStatus("Sending Command", 1);
    char text[260] = {};
    int result = record.connection ? ProcessFtpGetFileAttribute(job, *record.connection, record.name, text) : 2;
    memcpy(record.permissions, text, sizeof record.permissions);
    job.SetProgressIndeterminateOff();
    return result;
}

bool FTPTestUserHasReadPermissions(LProcessInterface& job, LFileTransferProtocol& connection, const char* remotePath)
{
    char folder[260], name[260];
    if (!LFtpSplitRemotePath(remotePath, folder, name)) return false;
    // The query names only the last part of the path, so the connection must stand in its folder
    // first. It stays there afterwards: a caller that needs its former folder has to change back
    // itself.
    if (folder[0]) {
        char command[600];
        if (LFtpFormatCommand(command, sizeof command, "CWD %s\r\n", folder))
            ProcessFtpSendAndWaitForReply(job, connection, command);
    }
    GetPermissionsData record;
    snprintf(record.name, sizeof record.name, "%s", name);
    record.connection = &connection;
    // The result is not looked at; the permission text alone decides.
    Process(job, record);
    return LFtpTextAllowsRead(remotePath, record.permissions);
}

bool LFtpTextAllowsRead(const char* remotePath, const char* permissions)
{
    if (LFtpPermissionsAllowRead(permissions)) return true;
    // Only the last component is logged: "/pub/a.txt" appears as "a.txt".
    const char* slash = strrchr(remotePath, '/');
    LOGERRORF("You do not have permission to view/download \"%s\" with the current user.", slash ? slash + 1 : remotePath);
    return false;
}

int Process(LProcessInterface& job, DownloadFile& record)
{
    // Cleared first, so a record used again does not keep an earlier failure's text. When the read
    // test refuses, it stays empty and the reason stands only in the log.
    record.errorText[0] = 0;
    if (!record.connection || !FTPTestUserHasReadPermissions(job, *record.connection, record.remotePath)) return 2;
    return ProcessFtpDownload(job, *record.connection, record.remotePath, record.localPath, record.errorText);
}
