// Elevated runs go through the platform's elevator by argument vector.
#include "services/LAuthorization.h"

#include <string.h>

#include <string>
#include <vector>

#include "LPlatformElevate.h"
#include "foundation/LCommandLineArgumentStringExpander.h"

// Runs a program as administrator, given either one command text or a ready argument vector. The
// text form splits its text into words, takes the first as the program and hands the rest to the
// vector form, which checks the path and calls the platform's elevator. Both forms set outStatus
// to -1 before anything can fail, and a refusal leaves its message in job.
LProcessResult LAuthorization::RunCommandWithPrivilege(LProcessInterface& job, const char* text, bool wait,
                                                       const char* prompt, int& outStatus)
{
    outStatus = -1;
    std::vector<std::string> words;
    LCommandLineArgumentStringExpander expander(text ? text : "");
    while (!expander.IsAtEnd()) {
        const char* before = expander.position;
        if (expander.NextArgument()) words.push_back(expander.GetArgument());
        // An expander that did not advance would keep this loop running for ever.
        if (expander.position == before) break;
    }
    // Empty or blank text ends here, before words[0] is used below.
    if (words.empty() || words[0].size() > 259) {
        job.SetError("No program to run as administrator.");
        return 2;
    }
    // The pointers borrow from words, which must stay unchanged until the run returns.
    std::vector<const char*> argv;
    for (size_t i = 1; i < words.size(); ++i)
        argv.push_back(words[i].c_str());
    argv.push_back(nullptr);
    return RunCommandWithPrivilege(job, words[0].c_str(), argv.data(), wait, prompt, outStatus);
}

LProcessResult LAuthorization::RunCommandWithPrivilege(LProcessInterface& job, const char* program,
                                                       const char* const* argv, bool wait, const char* prompt,
                                                       int& outStatus)
{
    outStatus = -1;
    if (!program || program[0] != '/' || strlen(program) > 259) {
        job.SetErrorF("%s is not an absolute program path; it is not run as administrator.", program ? program : "");
        return 2;
    }
    int status = -1;
    const int result = LPlatformElevatedRun(program, argv, wait, status);
    if (result == 2) job.SetErrorF("%s could not be run as administrator.", program);
    // After a cancel (1) outStatus stays -1 and no error text is set.
    if (result == 0) outStatus = status;
    return result;
}

LProcessResult LRunCommandWithPrivilege(LProcessInterface& job, const char* text, bool wait)
{
    LAuthorization authorization;
    int status = -1;
    return authorization.RunCommandWithPrivilege(job, text, wait, nullptr, status);
}
