// The connect, single-download and site-test jobs. The host is looked up before the log-on so
// that a misspelt server name is reported as such, except behind an FTP proxy, which resolves the
// target itself (the client often cannot).
#include "net/LFtpJobs.h"

#include "foundation/LFile.h"
#include "foundation/LTextFile.h"
#include "net/LFtpFileFacts.h"
#include "net/LFileTransferProtocol.h"
#include "net/LFileTransferProtocolDirIterator.h"
#include "net/LFtpLogOn.h"
#include "net/LFtpTransfer.h"
#include "net/LIPAddress.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef RAVELIN_HELP_HOST
// The fallback for a build that defines no host. A replacement must be a string literal too,
// because the address below is joined from adjacent literals at compile time.
#define RAVELIN_HELP_HOST "help.ravelin-ftp.invalid"
#endif

const char kLFtpPassiveHelpAddress[] = "https://" RAVELIN_HELP_HOST "/passive-connections";

namespace {

const char kTestFileName[] = "_ftptest";
const int kTestListedItems = 20;

// True when the settings select a proxy type. LNetGetFtpProxySettings fills every buffer it is
// given, so host, user and password need room here although only the type counts. A stored type
// that the proxy log-on would turn down still counts as a proxy.
bool UsesProxy()
{
    char host[260], user[260], password[260];
    LFtpProxyType type = kLFtpProxyNone;
    LNetGetFtpProxySettings(host, user, password, type);
    memset(password, 0, sizeof password);
    return type != kLFtpProxyNone;
}

// The host part of server resolves to an address other than 0.0.0.0 (or a proxy will resolve it).
bool ServerFound(const char* server)
{
    if (UsesProxy())
        return true;
    // Only the host matters here: the port that SplitPortFromAddr returns is dropped, and 21 is
    // merely the default it asks for. "host:2121" is therefore looked up as "host".
    char host[260];
    SplitPortFromAddr(server ? server : "", host, 21);
    LIPAddressMultiHomed addresses;
    addresses.Resolve(host);
    return addresses.count > 0 && addresses.address[0] != 0;
}

// Steps 7 to 10 of the read-only test: the names of the current folder into the report and the
// lists; every further name only into names. 1 when stopped.
int ListFolder(LProcessInterface& job, LFileTransferProtocol& p, ProcessSecureFtpTestReadOnly& r)
{
    r.report.Append("Contains:");
    LFileTransferProtocolDirIterator listing;
    // Only a stop ends the function here. Other results go on with whatever entries arrived and
    // are remembered for listedWhole below.
    const int loaded = listing._LoadList(job, p, "*");
    if (loaded == 1)
        return 1;
    int listed = 0;
    for (bool more = listing.GetCurrent() != nullptr; more; more = listing.Next()) {
        const char* name = listing.GetName();
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
            continue;
        // Added before the display limit applies, because ChooseTestFileName must see the names
        // beyond it to avoid a file that is already there.
        r.names.Add(name);
        if (listed > kTestListedItems)
            continue;
        // With a limit of 20, items 1 to 20 are shown while listed runs from 0 to 19. Item 21
        // finds listed at 20, adds the marker and raises it to 21, so from item 22 on the test
        // above skips the rest and the marker appears once.
        if (listed == kTestListedItems) {
            r.files.Add("[More...]");
            ++listed;
            continue;
        }
        // Placed after the limit, so that in a long listing without types at most 20 items lead to
        // questions to the server.
        const bool folder = listing.IsDirectory();  // asked of the server when the listing had no type
        (folder ? r.folders : r.files).Add(name);
        r.report.tsprintfappend(" %s", name);
        ++listed;
        if (listing.stopped)
            return 1;  // stopped while the server was asked: this item is the last
    }
    if (listing.stopped)
        return 1;
    if (listed == 0)
        r.report.Append(" [no files]");
    r.report.Append("\r\n");
    // UploadAndDelete uploads nothing without this flag, so a listing that broke off cannot pass
    // as proof that a name is free.
    r.listedWhole = loaded == 0 && !listing.passiveFailed;
    if (listing.passiveFailed) {
        r.report.Append("Passive Connection Failed!\r\n");
        r.report.tsprintfappend("see %s\r\n", kLFtpPassiveHelpAddress);
        r.listingState = kLFtpTestStepFailed;
    } else {
        r.listingState = kLFtpTestStepPassed;
    }
    return 0;
}

// r.testFileName = "_ftptest", or the first of "_ftptest1", "_ftptest2", ... that the listing
// lacks (compared without regard to case, as some servers name files). False when all are taken.
bool ChooseTestFileName(ProcessSecureFtpTestReadOnly& r)
{
    // Tries at most 1000 names, "_ftptest" and then "_ftptest1" to "_ftptest999". If the folder
    // holds "_FTPTEST" and "_ftptest1", n = 0 and n = 1 are taken and "_ftptest2" is chosen.
    for (int n = 0; n < 1000; ++n) {
        char name[sizeof r.testFileName];
        if (n == 0)
            snprintf(name, sizeof name, "%s", kTestFileName);
        else
            snprintf(name, sizeof name, "%s%d", kTestFileName, n);
        bool taken = false;
        for (size_t i = 0; i < r.names.GetCount() && !taken; ++i)
            taken = strcasecmp(r.names[i], name) == 0;
        if (!taken) {
            memcpy(r.testFileName, name, sizeof name);
            return true;
        }
    }
    return false;
}

// Steps 2 and 3 of the read-write test. 1 when stopped.
int UploadAndDelete(LProcessInterface& job, LFileTransferProtocol& p, ProcessSecureFtpTestReadOnly& r)
{
    job.SetProgress(0.8);
    job.SetStatus("Upload test...", 1);
    r.testFileName[0] = 0;
    // The flag is tested first: a search of an incomplete list could return the name of an
    // existing file, which the upload would then replace. Being unable to upload is a test result,
    // so the job function still returns 0.
    if (!r.listedWhole || !ChooseTestFileName(r)) {
        r.report.Append(" Unable to upload to the server: the folder could not be listed whole.");
        r.stage = kLFtpTestUploadRefused;
        r.uploadState = kLFtpTestStepFailed;
        return 0;
    }
    char folder[LFile::PathBufferSize], path[LFile::PathBufferSize];
    // Stays 2 unless the upload itself runs, so a failed temporary folder, path, file or write
    // ends in the same report as an upload that failed on the server.
    int res = 2;
    if (LFile::GetTempFolder(folder) && LFile::_MakeFilePath(path, folder, "0XXXXXX", "") >= 0) {
        // mkstemp needs the six X at the very end of the path, hence the empty extension, and
        // writes the name it created back into path for the calls below.
        int fd = mkstemp(path);
        if (fd >= 0) {
            fchmod(fd, 0666);
            close(fd);
            if (LSaveText(path, "Test"))
                res = ProcessFtpUpload(job, p, r.testFileName, path, nullptr, false);
            // Runs whether the upload passed, failed or was stopped, because res is examined only
            // afterwards; a return placed before it would leave the temporary file behind.
            unlink(path);
        }
    }
    if (res == 1)
        return 1;
    if (res != 0) {
        r.report.Append(" Unable to upload to the server.");
        r.stage = kLFtpTestUploadRefused;
        r.uploadState = kLFtpTestStepFailed;
        return 0;
    }
    r.report.Append("File uploaded OK.\r\n");
    r.uploadState = kLFtpTestStepPassed;
    job.SetProgress(0.9);
    job.SetStatus("Deleting file...", 1);
    char command[280];
    res = LFtpFormatCommand(command, sizeof command, "DELE %s\r\n", r.testFileName)
              ? ProcessFtpSendAndWaitForReply(job, p, command)
              : 2;
    if (res == 1)
        return 1;
    if (res != 0) {
        r.report.Append("Unable to delete from server.");
        r.stage = kLFtpTestDeleteRefused;
        r.deleteState = kLFtpTestStepFailed;
        return 0;
    }
    r.report.Append("File deleted OK.\r\n");
    r.deleteState = kLFtpTestStepPassed;
    job.SetProgress(1.0);
    return 0;
}

}  // namespace

int Process(LProcessInterface& job, LProcessSecureFtpConnect& record)
{
    record.logOnRefused = false;
    job.SetStatus("Connecting...", 0);
    job.SetProgress(0.1);
    job.SetStatus("Connecting...", 1);
    job.SetProgress(0.33);
    if (!record.protocol || !ServerFound(record.server)) {
        job.SetError("Unable to connect to server.");
        return 2;
    }
    job.SetStatus("Logon...", 1);
    job.SetProgress(0.66);
    int res = ProcessFtpLogOnServer(job, *record.protocol, record.server, record.user, record.password,
                                    record.useTLS, record.implicitTLS, &record.logOnRefused);
    // Only 2 gets an error text. A stop (1) passes through to the return below unchanged, so
    // stopping is not reported as a failed log-on.
    if (res == 2) {
        job.SetError("Unable to log onto server.");
        return 2;
    }
    job.SetProgress(1.0);
    return res;
}

int Process(LProcessInterface& job, LProcessSecureFtpDownloadFile& record)
{
    if (!record.protocol)
        return 2;
    return ProcessFtpDownload(job, *record.protocol, record.remoteName, record.localPath, record.error);
}

int ProcessTestReadOnly(LProcessInterface& job, LFileTransferProtocol& p, ProcessSecureFtpTestReadOnly& r)
{
    // Clears the results of an earlier run, so the record can be used again and a step that is not
    // reached keeps state 0 (kLFtpTestStepNotReached).
    r.stage = kLFtpTestNotFinished;
    r.report.Clear();
    r.serverState = r.logonState = r.folderState = r.pwdState = 0;
    r.listingState = r.uploadState = r.deleteState = 0;
    r.currentFolder[0] = 0;
    r.folders.Clear();
    r.files.Clear();
    r.names.Clear();
    r.listedWhole = false;
    r.testFileName[0] = 0;
    const char* server = r.server ? r.server : "";

    job.SetProgress(0.01);
    job.SetStatus("Testing FTP...", 0);
    job.SetProgress(0.1);
    job.SetStatus("Testing Server...", 1);
    if (!ServerFound(server)) {
        r.report.tsprintfappend("Unable to connect to server \"%s\".", server);
        r.stage = kLFtpTestServerNotFound;
        r.serverState = kLFtpTestStepFailed;
        return 0;
    }
    r.report.tsprintfappend("Server \"%s\" is OK.\r\n", server);
    r.serverState = kLFtpTestStepPassed;

    job.SetProgress(0.2);
    job.SetStatus("Logon...", 1);
    // Covers the connection and TLS as well as USER and PASS, so a failure in any of them gives
    // the log-on stage; the server stage above only tells whether the host was found.
    int res = ProcessFtpLogOnServer(job, p, server, r.user, r.password, r.useTLS, r.implicitTLS);
    if (res == 1)
        return 1;
    if (res != 0) {
        r.report.tsprintfappend("Unable to logon with username \"%s\" or entered password.", r.user ? r.user : "");
        r.stage = kLFtpTestLogOnRefused;
        r.logonState = kLFtpTestStepFailed;
        return 0;
    }
    r.report.Append("Logon details are OK.\r\n");
    r.logonState = kLFtpTestStepPassed;

    job.SetProgress(0.3);
    if (r.folder && r.folder[0]) {
        job.SetStatus("Change directory...", 1);
        char command[280];
        res = LFtpFormatCommand(command, sizeof command, "CWD %s\r\n", r.folder)
                  ? ProcessFtpSendAndWaitForReply(job, p, command)
                  : 2;
        if (res == 1)
            return 1;
        if (res != 0) {
            r.report.tsprintfappend("Unable to change to the directory \"%s\".", r.folder);
            r.stage = kLFtpTestFolderRefused;
            r.folderState = kLFtpTestStepFailed;
            return 0;
        }
        r.report.Append("Directory changed OK.\r\n");
    }
    r.folderState = kLFtpTestStepPassed;

    job.SetProgress(0.4);
    job.SetStatus("Get directory...", 1);
    char path[260];
    res = ProcessFtpGetCurrentDirectory(job, p, path);
    if (res == 1)
        return 1;
    if (res != 0) {
        r.report.Append("Unable to get the current directory.\r\n");
        r.stage = kLFtpTestFolderUnreadable;
        r.pwdState = kLFtpTestStepFailed;
        return 0;
    }
    memcpy(r.currentFolder, path, sizeof r.currentFolder);
    r.report.tsprintfappend("Current directory is: %s\r\n", path);
    r.pwdState = kLFtpTestStepPassed;

    job.SetProgress(0.5);
    job.SetStatus("Get listing...", 1);
    if (ListFolder(job, p, r) == 1)
        return 1;
    r.stage = kLFtpTestPassed;
    return 0;
}

int Process(LProcessInterface& job, ProcessSecureFtpTestReadWrite& record)
{
    LFileTransferProtocol connection;
    int res = ProcessTestReadOnly(job, connection, record);
    // The upload needs a connection that is logged on and in the right folder, and a filled names
    // list, so it runs only after the passed stage. A step the server refuses leaves res at 0,
    // with stage telling which one it was.
    if (res == 0 && record.stage == kLFtpTestPassed && UploadAndDelete(job, connection, record) == 1)
        res = 1;  // the user stopped the upload or delete: not a passed test
    connection.CloseConnection();
    return res;
}
