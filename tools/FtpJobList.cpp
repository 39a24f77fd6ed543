// ftpjob [options] list REMOTE-FOLDER: one entry line per entry of the remote folder (see
// FtpJobOutput.h). Facts the listing lacks are asked of the server (folder test, MDTM, SIZE).
// A listing that fails is a failure with the server's reply, never an empty folder.
#include "FtpJobConnection.h"
#include "FtpJobOutput.h"
#include "FtpJobVerbs.h"

#include "net/LFtpFileFacts.h"
#include "net/LFileTransferProtocolDirIterator.h"

#include <cstdio>
#include <cstring>

int FtpJobList(int optionCount, char** options, int argc, char** argv)
{
    // Parsing and the argument count both come before the log-on, so a usage error returns 2
    // without contacting a server.
    FtpJobOptions o;
    if (!FtpJobParseOptions(optionCount, options, o, "list"))
        return 2;
    if (argc != 1) {
        fprintf(stderr, "usage: ftpjob [options] list REMOTE-FOLDER\n");
        return 2;
    }
    FtpJobLogCapture log;
    FtpJobConsoleJob job;
    LFileTransferProtocol protocol;
    int res = FtpJobLogOn(job, o, protocol, log);
    if (res != 0)
        return res;

    char command[300];
    // A folder name the formatter refuses ends the job here, before any CWD goes out.
    if (!LFtpFormatCommand(command, sizeof command, "CWD %s\r\n", argv[0]))
        return FtpJobReport("list", 2, "the folder name cannot be sent");
    uint16_t code = 0;
    char text[260] = "";
    res = ProcessFtpSendAndWaitForReply(job, protocol, command, &code, text);
    // The reply is quoted only when code is nonzero: 550 gives "cannot open the remote folder /a:
    // 550 ...", while a failure that left code at 0 gives the first part alone.
    if (res != 0)
        return FtpJobReport("list", res,
                            std::string("cannot open the remote folder ") + argv[0] +
                                (code ? ": " + std::to_string(code) + " " + text : std::string()));

    LFileTransferProtocolDirIterator list;
    res = list._LoadList(job, protocol, "*");
    if (res != 0)
        return FtpJobReport("list", res, job.Error());
    // An empty folder has no current item, so the loop is skipped and the job ends with status 0.
    for (bool more = list.GetCurrent() != nullptr; more; more = list.Next()) {
        bool folder = list.IsDirectory();
        bool link = list.IsLink();
        int64_t modified = list.GetModifiedTime();
        const LFileTransferProtocolDirIterator::Item* item = list.GetCurrent();
        int64_t size = item->hasSize ? (int64_t)item->size : -1;
        // SIZE is asked only for non-folders the listing gave no size for. Result 1 means stopped;
        // other failures leave -1, so the entry is still printed, with its size unknown.
        if (!item->hasSize && !folder && !list.stopped) {
            uint64_t asked = 0;
            res = ProcessFtpGetFileSize(job, protocol, item->name, asked);
            if (res == 1)
                list.stopped = true;
            else if (res == 0)
                size = (int64_t)asked;
        }
        // Tested after the questions about this entry, so an entry whose facts were cut short is
        // not printed; earlier ones stay printed.
        if (list.stopped)
            break;
        // The link test comes first: a link that also counts as a folder prints as l.
        FtpJobPrintEntry(stdout, link ? 'l' : folder ? 'd'
                                                     : 'f',
                         size, (time_t)modified, list.GetPermissions(),
                         list.GetOwner(), list.GetGroup(), list.GetName());
    }
    if (list.stopped)
        return FtpJobReport("list", 1, "");
    protocol.CloseConnection();
    // Output is buffered, so a full disk may show only at the flush.
    if (fflush(stdout) != 0 || ferror(stdout))
        return FtpJobReport("list", 2, "cannot write the entries");
    return 0;
}
