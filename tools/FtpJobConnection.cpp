/*
 * Turns command-line options into a settings struct, then applies them and logs on to the server.
 * Parsing fills only the struct; the log-on sets the log folder, the CA file and the proxy before
 * it connects. Failures are explained on standard error, and the log-on result is 0 for success, 1
 * for stopped and 2 for failed. A signal only sets a flag, which the job object reads when asked
 * whether to stop.
 */
#include "FtpJobConnection.h"

#include "LTLSOpenSSL.h"
#include "foundation/LFile.h"
#include "net/LFtpLogOn.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// This type may be written by a signal handler while other code reads it. It is not set back to 0,
// so one signal also stops later jobs of the same run.
volatile sig_atomic_t gStopRequested = 0;

void OnSignal(int) { gStopRequested = 1; }

bool ReadNumber(const char* text, int low, int high, int& out)
{
    char* end = nullptr;
    long v = strtol(text, &end, 10);
    // Empty text fails the first test and "21x" the second, as end then points at the x. A number
    // too large for long comes back as its limit and falls outside the range. On failure out keeps
    // its old value.
    if (!*text || *end || v < low || v > high)
        return false;
    out = (int)v;
    return true;
}

std::string gPrivateSettings;  // the private settings folder of this run, removed at exit

void RemovePrivateSettings()
{
    if (!gPrivateSettings.empty() && !LFile::DeleteFolderTree(gPrivateSettings.c_str()))
        fprintf(stderr, "ftpjob: could not remove %s\n", gPrivateSettings.c_str());
}

}  // namespace

bool FtpJobIsFlagOption(const char* name) { return strcmp(name, "--progress") == 0; }

bool FtpJobParseOptions(int count, char** options, FtpJobOptions& out, const char* verb, bool takesProgress)
{
    // Options come in pairs, so i moves by 2, and a flag takes one step back. For "--progress
    // --port 21", i goes from 0 to -1 and then to 1, where "--port" finds its value at 2.
    for (int i = 0; i < count; i += 2) {
        const char* name = options[i];
        if (FtpJobIsFlagOption(name)) {
            if (!takesProgress) {
                fprintf(stderr, "ftpjob %s: unknown option \"%s\"\n", verb, name);
                return false;
            }
            out.progress = true;
            --i;  // no value
            continue;
        }
        const char* value = i + 1 < count ? options[i + 1] : nullptr;
        if (!value) {
            fprintf(stderr, "ftpjob %s: option %s needs a value\n", verb, name);
            return false;
        }
        if (strcmp(name, "--host") == 0) {
            out.host = value;
        } else if (strcmp(name, "--port") == 0) {
            if (!ReadNumber(value, 1, 65535, out.port)) {
                fprintf(stderr, "ftpjob %s: --port needs a number from 1 to 65535\n", verb);
                return false;
            }
        } else if (strcmp(name, "--user") == 0) {
            out.user = value;
        } else if (strcmp(name, "--tls") == 0) {
            if (strcmp(value, "none") == 0) {
                // Each mode sets both fields, so a later --tls fully replaces an earlier one:
                // implicit followed by explicit leaves useTLS true and implicitTLS false.
                out.useTLS = out.implicitTLS = false;
            } else if (strcmp(value, "explicit") == 0) {
                out.useTLS = true;
                out.implicitTLS = false;
            } else if (strcmp(value, "implicit") == 0) {
                out.useTLS = out.implicitTLS = true;
            } else {
                fprintf(stderr, "ftpjob %s: --tls is none, explicit or implicit\n", verb);
                return false;
            }
        } else if (strcmp(name, "--ca") == 0) {
            out.ca = value;
        } else if (strcmp(name, "--log-dir") == 0) {
            out.logDir = value;
        } else if (strcmp(name, "--proxy-host") == 0) {
            out.proxyHost = value;
            // Set even when the value is empty, so an empty --proxy-host still selects the private
            // settings instead of the stored ones.
            out.proxyGiven = true;
        } else if (strcmp(name, "--proxy-user") == 0) {
            out.proxyUser = value;
            out.proxyGiven = true;
        } else if (strcmp(name, "--proxy-type") == 0) {
            if (!ReadNumber(value, 0, 4, out.proxyType)) {
                fprintf(stderr, "ftpjob %s: --proxy-type is 0 (none) to 4\n", verb);
                return false;
            }
            out.proxyGiven = true;
        } else if (strcmp(name, "--password") == 0 || strcmp(name, "--proxy-password") == 0) {
            // The message names the variable to set and does not repeat the password.
            fprintf(stderr, "ftpjob %s: passwords are not taken from the command line; set %s\n", verb,
                    strcmp(name, "--password") == 0 ? "RAVELIN_FTP_PASSWORD" : "RAVELIN_FTP_PROXY_PASSWORD");
            return false;
        } else {
            fprintf(stderr, "ftpjob %s: unknown option \"%s\"\n", verb, name);
            return false;
        }
    }
    if (out.host.empty()) {
        fprintf(stderr, "ftpjob %s: --host is required\n", verb);
        return false;
    }
    // FtpJobLogOn joins the port on with a colon, so "host:21" with --port 2121 would become
    // "host:21:2121".
    if (out.host.find_first_of(": \r\n") != std::string::npos) {
        fprintf(stderr, "ftpjob %s: --host takes a host name or address; give the port with --port\n", verb);
        return false;
    }
    return true;
}

FtpJobConsoleJob::FtpJobConsoleJob()
{
    // Zeroed flags mean no SA_RESTART: a blocking call such as poll returns with EINTR instead of
    // carrying on, which gives the job a chance to notice the stop.
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool FtpJobConsoleJob::IsToStop() { return gStopRequested != 0; }

void FtpJobConsoleJob::SetError(const char* text) { error = text ? text : ""; }

void FtpJobLogCapture::DisplayStatus(const char*, const char* text, unsigned char level)
{
    // The newest line wins, so a warning replaces an earlier error. Other levels leave the kept
    // text alone.
    if (text && (level == LLOG_LEVEL_ERROR || level == LLOG_LEVEL_WARNING))
        lastError = text;
}

int FtpJobLogOn(FtpJobConsoleJob& job, const FtpJobOptions& options, LFileTransferProtocol& protocol,
                FtpJobLogCapture& log)
{
    if (!options.logDir.empty())
        gLLog.SetFolder(options.logDir.c_str());
    if (!options.ca.empty()) {
        // Checked here so that an unreadable file is reported by name before any connection is
        // tried.
        if (access(options.ca.c_str(), R_OK) != 0) {
            fprintf(stderr, "ftpjob: cannot read the CA file %s\n", options.ca.c_str());
            return 2;
        }
        LTLSSetExtraCAFile(options.ca.c_str());
    }
    if (options.proxyGiven) {
        // mkdtemp writes the final name into this array, so it cannot be a pointer to a literal.
        char folder[] = "/tmp/ftpjob-settings-XXXXXX";
        if (!mkdtemp(folder)) {
            fprintf(stderr, "ftpjob: cannot make a private settings folder\n");
            return 2;
        }
        gPrivateSettings = folder;
        // gPrivateSettings was built before this call, so the handler runs before that string is
        // destroyed.
        atexit(RemovePrivateSettings);
        // This must come before the proxy settings are applied, or they would not go to the
        // private folder. setenv copies the text, so the local array may go away afterwards.
        setenv("XDG_CONFIG_HOME", folder, 1);
        const char* proxyPassword = getenv("RAVELIN_FTP_PROXY_PASSWORD");
        if (!LNetSetFtpProxySettings(options.proxyHost.c_str(), options.proxyUser.c_str(),
                                     proxyPassword ? proxyPassword : "", options.proxyType)) {
            fprintf(stderr, "ftpjob: cannot apply the proxy settings\n");
            return 2;
        }
    }
    const char* password = getenv("RAVELIN_FTP_PASSWORD");
    std::string server = options.host;
    // Port 0 adds nothing to the name; "host" with 2121 gives "host:2121".
    if (options.port)
        server += ":" + std::to_string(options.port);
    int res = ProcessFtpLogOnServer(job, protocol, server.c_str(), options.user.c_str(), password ? password : "",
                                    options.useTLS, options.implicitTLS);
    if (res == 2) {
        // The reason is the last error or warning that the log capture kept, so log must exist
        // before the log-on starts.
        std::string why = log.LastError().empty() ? std::string("the server refused the log-on") : log.LastError();
        fprintf(stderr, "ftpjob: could not log on to %s: %s\n", server.c_str(), why.c_str());
    } else if (res == 1) {
        fprintf(stderr, "ftpjob: stopped\n");
    }
    return res;
}

// A result of 0 prints nothing and is passed through, so a verb can end by returning this call.
int FtpJobReport(const char* verb, int result, const std::string& text)
{
    if (result == 1)
        fprintf(stderr, "ftpjob %s: stopped\n", verb);
    else if (result == 2)
        fprintf(stderr, "ftpjob %s: %s\n", verb, text.empty() ? "failed (see the log)" : text.c_str());
    return result;
}
