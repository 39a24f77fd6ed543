// Applications are launched and optionally watched until they quit; other programs run under
// the time limit or in the background.
#include "services/LProcessRunExternalExe.h"

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "LPlatformBundle.h"
#include "LPlatformRunWaited.h"
#include "foundation/LCommandLineArgumentStringExpander.h"
#include "foundation/LFile.h"
#include "foundation/LFileFolderIterator.h"
#include "foundation/LLaunchApplication.h"
#include "foundation/LProcessRunCommand.h"
#include "foundation/LStringListTemplate.h"
#include "services/LMacApplicationObserver.h"

// Both outputs are emptied first and program is cleared again on a late failure, so a false result
// leaves two empty strings.
bool LSplitExecutableAndArguments(char* outProgram, char* outArguments, const char* command)
{
    outProgram[0] = 0;
    outArguments[0] = 0;
    if (!command || !*command) return false;
    const char* start = command;
    const char* end;
    if (*command == '"') {
        start = command + 1;
        end = strchr(start, '"');
        if (!end) end = start + strlen(start);
    } else {
        end = strchr(command, ' ');
        if (!end) end = command + strlen(command);
    }
    const size_t length = (size_t)(end - start);
    if (length == 0 || length > 259) return false;
    memcpy(outProgram, start, length);
    outProgram[length] = 0;
    // Exactly one separator is skipped. Unquoted "/bin/ls -l" gives "-l", while "/a b" in quotes
    // followed by -x gives " -x", with the blank kept.
    const char* rest = *end ? end + 1 : end;
    if (strlen(rest) > 259) {
        outProgram[0] = 0;
        return false;
    }
    strcpy(outArguments, rest);
    return true;
}

// out is written once the whole path is known to fit, so a path that is too long also leaves "".
void LExpandDotAppToPointToExecutable(char* out, const char* appPath)
{
    out[0] = 0;
    char folder[LFile::PathBufferSize];
    if (!appPath || snprintf(folder, sizeof folder, "%s/Contents/MacOS", appPath) >= (int)sizeof folder) return;
    LFile::FolderIterator it;
    if (!it.Open(folder, "*")) return;
    char path[LFile::PathBufferSize];
    if (snprintf(path, sizeof path, "%s/%s", folder, it.entry.d_name) < (int)sizeof path) strcpy(out, path);
}

static const char* ExternalFileName(const char* path)
{
    const char* name = path;
    // A slash counts just when something follows it, so "/Applications/Foo.app/" gives "Foo.app/"
    // and not an empty name.
    for (const char* p = path; *p; ++p)
        if (*p == '/' && p[1]) name = p + 1;
    return name;
}

static bool ExternalIsApplication(const char* program)
{
    const size_t n = strlen(program);
    const char* end = program + n;
    // Trailing slashes are ignored, so "/Applications/Foo.app//" still counts as an application;
    // the first character is kept, so "/" does not shrink to nothing.
    while (end > program + 1 && end[-1] == '/')
        --end;
    return end - program >= 4 && strncmp(end - 4, ".app", 4) == 0;
}

static LProcessResult ExternalRunApplication(LProcessInterface& job, const char* program, const char* arguments,
                                             bool wait)
{
    char identifier[260];
    if (!LPlatformReadBundleIdentifier(program, identifier, sizeof identifier)) {
        job.SetErrorF("Failed to get bundle identifier for application \"%s\"", program);
        return 2;
    }
    // The 18 characters include the final dot, so an identifier that merely begins with the same
    // word does not match.
    const bool ours = strncmp(identifier, "com.tarvosoftware.", 18) == 0;
    const LProcessResult launched = LLaunchApplicationWithCocoa(job, program, arguments[0] ? arguments : nullptr, ours);
    // Without waiting, the launch result is the job's result and the status lines are left alone.
    if (launched != 0 || !wait) return launched;
    const char* name = ExternalFileName(program);
    job.SetStatusF(0, "Waiting for %s", name);
    job.SetStatusF(1, "%s will resume when %s has exited.", "Ravelin FTP", name);
    LProcessSerialNumber serial;
    // A stop request can also end this lookup; it is reported as 1 without an error text, any
    // other failure as 2.
    if (!LGetProcessSerialNumber(job, serial, program)) {
        if (!job.IsToStop()) job.SetErrorF("%s is not running.", name);
        return job.IsToStop() ? 1 : 2;
    }
    LMacApplicationObserver observer(job, program, serial);
    if (observer.bFailed) return 2;
    // This wait has no time limit: uTimeoutMs does not apply to applications. It ends with the
    // observer's signal or a stop (1); other results become 2.
    const int waited = job.ProcessWaitSignalForever(observer.signal);
    return waited == 0 ? 0 : waited == 1 ? 1
                                         : 2;
}

// Splits the command, checks that the program exists, then takes one of three ways: an application
// goes to ExternalRunApplication, another program is started detached, or it is run to its end
// under uTimeoutMs.
LProcessResult Process(LProcessInterface& job, const LProcessRunExternalExeData& data)
{
    const char* command = data.szCommand ? data.szCommand : "";
    char program[260], arguments[260];
    if (!LSplitExecutableAndArguments(program, arguments, command)) {
        // Nothing runs: an empty command, a lone quote, or a program or arguments too long to keep.
        if (command[0] && strcmp(command, "\"") != 0)
            job.SetErrorF("The command is too long: %.60s...", command);
        else
            job.SetErrorF("%s doesn't exist", command);
        return 2;
    }
    struct stat st;
    if (stat(program, &st) != 0) {
        job.SetErrorF("%s doesn't exist", program);
        return 2;
    }
    if (ExternalIsApplication(program)) return ExternalRunApplication(job, program, arguments, data.bWait);

    // Applications have left by now, so the rule for absolute paths covers just plain programs; no
    // search path is consulted for a bare name.
    if (program[0] != '/') {
        job.SetErrorF("%s is not an absolute program path", program);
        return 2;
    }
    LStringListTemplate<char> argv;
    bool ok = argv.Add(program);
    LCommandLineArgumentStringExpander expander(arguments);
    // Each pass must move the expander forward; if its position stays the same the loop ends,
    // which prevents an endless loop. An empty argument text adds nothing after the program.
    while (ok && arguments[0] && !expander.IsAtEnd()) {
        const char* before = expander.position;
        if (expander.NextArgument()) ok = argv.Add(expander.GetArgument());
        if (expander.position == before) break;
    }
    if (!ok || !argv.items) return 2;
    // Success here means just that the program was started; its exit code is not seen.
    if (!data.bWait) {
        if (!LPlatformSpawnDetached(argv.items, -1, -1)) {
            job.SetErrorF("%s could not be started", program);
            return 2;
        }
        return 0;
    }
    int exitCode = -1;
    const LProcessResult result = ProcessRunCommandLineProcessWithExitCode(job, argv, data.uTimeoutMs, exitCode);
    // A program that ran but returned a non-zero code counts as a failed job. A stop (1) passes
    // through below without an error text.
    if (result == 0 && exitCode != 0) {
        job.SetErrorF("%s ended with exit code %d", ExternalFileName(program), exitCode);
        return 2;
    }
    if (result == 2) job.SetErrorF("%s did not end in time or could not be run", ExternalFileName(program));
    return result;
}
