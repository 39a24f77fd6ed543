// ftpjob [options] get REMOTE-FILE LOCAL-PATH and ftpjob [options] put LOCAL-PATH REMOTE-FILE:
// one file over a fresh log-on (ProcessFtpDownload / ProcessFtpUpload). A download replaces
// LOCAL-PATH only when it completed; a failed or stopped one leaves an existing file as it was.
// With --progress the job's status and progress reports go to standard error, one line each:
//   status N: TEXT      (SetStatus, N the status line: 0 the phase, 1 the file)
//   progress F          (SetProgress, F the fraction done, 0.000 to 1.000)
#include "FtpJobConnection.h"
#include "FtpJobVerbs.h"

#include "net/LFtpNameCheck.h"
#include "net/LFtpTransfer.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The console job that also prints what the transfer reports.
class FtpJobProgressJob : public FtpJobConsoleJob {
public:
    explicit FtpJobProgressJob(bool show) : show_(show) {}

    void SetStatus(const char* text, int line) override
    {
        if (show_)
            fprintf(stderr, "status %d: %s\n", line, text ? text : "");
    }
    void SetProgress(double fraction) override
    {
        if (show_)
            fprintf(stderr, "progress %.3f\n", fraction);
    }

private:
    bool show_;
};

// path as an absolute path (relative ones are taken from the working folder).
bool AbsolutePath(const char* path, std::string& out)
{
    if (path[0] == '/') {
        out = path;
        return true;
    }
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd))
        return false;
    out = std::string(cwd) + "/" + path;
    return true;
}

// The target of a download: an absolute path whose folder exists and whose last part is a file
// name (not ".", "..", not a folder). False with the reason on standard error.
bool CheckDownloadTarget(const char* given, std::string& out)
{
    if (!given[0] || !AbsolutePath(given, out)) {
        fprintf(stderr, "ftpjob get: cannot use the local path \"%s\"\n", given);
        return false;
    }
    const size_t slash = out.rfind('/');
    const std::string name = out.substr(slash + 1);
    const std::string folder = slash == 0 ? std::string("/") : out.substr(0, slash);
    if (LFtpCheckName(name.c_str(), name.size()) != kLFTPNameOk) {
        fprintf(stderr, "ftpjob get: the local path \"%s\" does not end in a file name\n", given);
        return false;
    }
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        fprintf(stderr, "ftpjob get: the folder %s does not exist\n", folder.c_str());
        return false;
    }
    if (stat(out.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        fprintf(stderr, "ftpjob get: %s is a folder; give the path of the file to write\n", given);
        return false;
    }
    return true;
}

// The source of an upload: an absolute path of a readable regular file.
bool CheckUploadSource(const char* given, std::string& out)
{
    struct stat st;
    if (!given[0] || !AbsolutePath(given, out) || stat(out.c_str(), &st) != 0) {
        fprintf(stderr, "ftpjob put: cannot find the local file \"%s\"\n", given);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        fprintf(stderr, "ftpjob put: \"%s\" is not a file\n", given);
        return false;
    }
    if (access(out.c_str(), R_OK) != 0) {
        fprintf(stderr, "ftpjob put: cannot read \"%s\": %s\n", given, strerror(errno));
        return false;
    }
    return true;
}

// The message of a failed transfer: the server's refusing reply, else what the job or the log
// said during the transfer.
std::string FailureText(const char* remote, const char* serverText, const FtpJobConsoleJob& job,
                        const FtpJobLogCapture& log)
{
    std::string why = serverText[0]              ? std::string(serverText)
                      : !job.Error().empty()     ? job.Error()
                      : !log.LastError().empty() ? log.LastError()
                                                 : std::string("the transfer failed (see the log)");
    return std::string(remote) + ": " + why;
}

int RunTransfer(bool download, int optionCount, char** options, int argc, char** argv)
{
    const char* verb = download ? "get" : "put";
    FtpJobOptions o;
    if (!FtpJobParseOptions(optionCount, options, o, verb, true))
        return 2;
    if (argc != 2) {
        fprintf(stderr, download ? "usage: ftpjob [options] get REMOTE-FILE LOCAL-PATH\n"
                                 : "usage: ftpjob [options] put LOCAL-PATH REMOTE-FILE\n");
        return 2;
    }
    const char* remote = download ? argv[0] : argv[1];
    if (!remote[0] || strlen(remote) > 259) {
        fprintf(stderr, "ftpjob %s: the remote name must have 1 to 259 characters\n", verb);
        return 2;
    }
    if (strpbrk(remote, "\r\n")) {
        fprintf(stderr, "ftpjob %s: the remote name holds a line break; it cannot be sent\n", verb);
        return 2;
    }
    std::string local;
    if (download ? !CheckDownloadTarget(argv[1], local) : !CheckUploadSource(argv[0], local))
        return 2;

    FtpJobLogCapture log;
    FtpJobProgressJob job(o.progress);
    LFileTransferProtocol protocol;
    int res = FtpJobLogOn(job, o, protocol, log);
    if (res != 0)
        return res;
    log.ClearLastError();  // log-on noise is not the reason of a failed transfer

    char serverText[260] = "";
    res = download ? ProcessFtpDownload(job, protocol, remote, local.c_str(), serverText)
                   : ProcessFtpUpload(job, protocol, remote, local.c_str(), serverText, false);
    protocol.CloseConnection();
    if (res == 2)
        return FtpJobReport(verb, 2, FailureText(remote, serverText, job, log));
    return FtpJobReport(verb, res, "");
}

}  // namespace

int FtpJobGet(int optionCount, char** options, int argc, char** argv)
{
    return RunTransfer(true, optionCount, options, argc, argv);
}

int FtpJobPut(int optionCount, char** options, int argc, char** argv)
{
    return RunTransfer(false, optionCount, options, argc, argv);
}
