// The FTP jobs the application runs in its modal progress window: connect and log on, fetch one
// file for the remote browser, and test a site's settings. Each is a record and a job function
// Process...(job, record) that returns 0 done, 1 stopped, 2 failed.
//
// The tests do not fail as jobs when the server fails a step: they write a report for the user,
// set stage to the step that failed and return 0; only a stop gives 1.
#pragma once

#include "foundation/LProcessInterface.h"
#include "foundation/LStringListTemplate.h"
#include "foundation/LStringLongTemplate.h"

class LFileTransferProtocol;

// Connects protocol and logs on. The texts are borrowed from the caller. After 0 the connection
// stays open and logged on; its owner keeps it.
struct LProcessSecureFtpConnect {
    LFileTransferProtocol* protocol = nullptr;
    const char* server = "";  // "host" or "host:port"
    const char* user = "";
    const char* password = "";
    bool useTLS = false;
    bool implicitTLS = false;
    bool logOnRefused = false;  // set by the job: the server refused USER or PASS (4xx/5xx)
};

// Downloads remoteName from the current folder of a logged-on protocol to localPath.
struct LProcessSecureFtpDownloadFile {
    LFileTransferProtocol* protocol = nullptr;
    char localPath[260] = {};
    char remoteName[260] = {};
    char error[260] = {};  // the server's refusal text
};

// Step states of the tests.
enum : int {
    kLFtpTestStepNotReached = 0,
    kLFtpTestStepFailed = 1,
    kLFtpTestStepPassed = 2,
};

// Outcome of a test (stage).
enum : int {
    kLFtpTestNotFinished = 0,
    kLFtpTestPassed = 1,
    kLFtpTestServerNotFound = 2,
    kLFtpTestLogOnRefused = 3,
    kLFtpTestFolderRefused = 4,
    kLFtpTestFolderUnreadable = 5,
    kLFtpTestUploadRefused = 6,
    kLFtpTestDeleteRefused = 7,
};

struct ProcessSecureFtpTestReadOnly {
    const char* server = "";
    const char* user = "";
    const char* password = "";
    const char* folder = "";  // the start folder; empty: the log-on folder
    bool useTLS = false;
    bool implicitTLS = false;
    int stage = kLFtpTestNotFinished;
    LStringLongTemplate<char> report;  // lines end in CR LF
    int serverState = 0;
    int logonState = 0;
    int folderState = 0;
    int pwdState = 0;
    int listingState = 0;  // 1: the passive data connection failed
    int uploadState = 0;
    int deleteState = 0;
    char currentFolder[260] = {};
    LStringListTemplate<char> folders;
    LStringListTemplate<char> files;  // ends with "[More...]" when more than 20 items were listed
    LStringListTemplate<char> names;  // every name of the listing, the 20 shown and the rest
    bool listedWhole = false;         // the listing arrived whole: names is the folder's content
    char testFileName[260] = {};      // the read-write test's upload: a name the listing lacked
};

// The read-only test, then an upload of a small file and its delete. The file is "_ftptest" when
// the listing holds no such name, else "_ftptest1", "_ftptest2", ...: the test never replaces a
// file, and deletes only the one it uploaded. Without a whole listing nothing is uploaded.
struct ProcessSecureFtpTestReadWrite : ProcessSecureFtpTestReadOnly {
};

// Resolves the host (unless a proxy is set: the proxy resolves it), then logs on. Failures go to
// SetError: "Unable to connect to server." or "Unable to log onto server.".
int Process(LProcessInterface& job, LProcessSecureFtpConnect& record);

// ProcessFtpDownload with the record's fields.
int Process(LProcessInterface& job, LProcessSecureFtpDownloadFile& record);

// The read-only test on protocol (which it logs on); the connection stays as the test left it.
int ProcessTestReadOnly(LProcessInterface& job, LFileTransferProtocol& protocol,
                        ProcessSecureFtpTestReadOnly& record);

// The read-only test on a connection of its own, then the upload and the delete; the connection
// is closed at the end. 1 when any part was stopped, else 0.
int Process(LProcessInterface& job, ProcessSecureFtpTestReadWrite& record);

// The address of the help article named after "Passive Connection Failed!".
extern const char kLFtpPassiveHelpAddress[];
