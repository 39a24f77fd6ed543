// ftpjob [options] delete-tree REMOTE-FOLDER: deletes the remote folder with everything in it.
// Links are deleted, never followed; the first failure ends the job and is reported.
#include "FtpJobConnection.h"
#include "FtpJobVerbs.h"

#include "net/LFtpDeleteTree.h"

#include <cstdio>

int FtpJobDeleteTree(int optionCount, char** options, int argc, char** argv)
{
    FtpJobOptions o;
    if (!FtpJobParseOptions(optionCount, options, o, "delete-tree"))
        return 2;
    if (argc != 1 || !argv[0][0]) {
        fprintf(stderr, "usage: ftpjob [options] delete-tree REMOTE-FOLDER\n");
        return 2;
    }
    FtpJobLogCapture log;
    FtpJobConsoleJob job;
    LFileTransferProtocol protocol;
    int res = FtpJobLogOn(job, o, protocol, log);
    if (res != 0)
        return res;
    res = ProcessFtpDeleteDirectoryAndFiles(job, protocol, argv[0]);
    protocol.CloseConnection();
    return FtpJobReport("delete-tree", res, job.Error());
}
