// The bundle installer: /bin/cp -R into a new sibling folder, the signature check on the copy,
// an exchange with (or rename onto) the destination, and the sibling removed in every case.
#include "services/LBundleInstaller.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "LPlatformBundle.h"
#include "LPlatformCodeSignature.h"
#include "foundation/LFile.h"
#include "services/LAuthorization.h"
#include "services/LRunCommandLineProcess.h"

namespace {

struct Paths {
    std::string parent, name;
};

// Splits an absolute destination into its folder and a plain name.
bool SplitDestination(const char* destination, Paths& paths)
{
    if (!destination || destination[0] != '/') return false;
    std::string path(destination);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    size_t slash = path.rfind('/');
    paths.parent = slash == 0 ? "/" : path.substr(0, slash);
    paths.name = path.substr(slash + 1);
    return !paths.name.empty() && paths.name != "." && paths.name != "..";
}

std::string Join(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The copy may be installed: not downloaded, or signed by our own developer.
bool CopyIsTrusted(const LBundleInstallRequest& request, const std::string& copy)
{
    if (!request.downloaded) return true;
    char running[4096];
    const char* reference = request.runningBundle;
    if (!reference) {
        if (!LPlatformGetApplicationBundlePath(running, sizeof running)) return false;
        reference = running;
    }
    return VerifySameDeveloper(copy.c_str(), reference);
}

// A fresh, hard-to-guess name for the sibling folder.
std::string SiblingName(const Paths& paths)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[8] = {};
    int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        if (read(fd, random, sizeof random) != (ssize_t)sizeof random) memset(random, 0, sizeof random);
        close(fd);
    }
    std::string suffix;
    for (unsigned char c : random)
        suffix += letters[c % (sizeof letters - 1)];
    return Join(paths.parent, "." + paths.name + ".install-" + suffix);
}

bool ValidRequest(const LBundleInstallRequest& request, Paths& paths)
{
    return request.source && request.source[0] == '/' && SplitDestination(request.destination, paths);
}

}  // namespace

LProcessResult LInstallBundleAsUser(const LBundleInstallRequest& request, bool* refused)
{
    if (refused) *refused = false;
    Paths paths;
    if (!ValidRequest(request, paths)) return 2;
    std::string sibling = Join(paths.parent, "." + paths.name + ".install-XXXXXX");
    if (!mkdtemp(&sibling[0])) return 2;
    std::string copy = Join(sibling, paths.name);
    std::string destination = Join(paths.parent, paths.name);
    // Modes are kept as signed, whatever the file-creation mask.
    const char* cp[] = {"/bin/cp", "-R", "--preserve=mode", request.source, copy.c_str(), nullptr};
    bool ok = RunCommandLineProcess(cp);
    if (ok && !CopyIsTrusted(request, copy)) {
        ok = false;
        if (refused) *refused = true;
    }
    if (ok) {
        // An old bundle is exchanged whole with the copy and then goes with the sibling folder.
        unsigned flags = Exists(destination) ? RENAME_EXCHANGE : RENAME_NOREPLACE;
        ok = renameat2(AT_FDCWD, copy.c_str(), AT_FDCWD, destination.c_str(), flags) == 0;
    }
    LFile::DeleteFolderTree(sibling.c_str());
    return ok ? 0 : 2;
}

LProcessResult LInstallBundleElevated(LProcessInterface& job, const LBundleInstallRequest& request)
{
    Paths paths;
    if (!ValidRequest(request, paths)) return 2;
    LAuthorization authorization;
    auto run = [&](const char* program, std::initializer_list<const char*> args) -> LProcessResult {
        const char* argv[8] = {};
        size_t n = 0;
        for (const char* a : args)
            if (n < 7) argv[n++] = a;
        int status = -1;
        LProcessResult result = authorization.RunCommandWithPrivilege(job, program, argv, true, request.prompt, status);
        return result != 0 ? result : status == 0 ? 0
                                                  : 2;
    };
    std::string sibling = SiblingName(paths);
    std::string copy = Join(sibling, paths.name);
    std::string old = Join(sibling, "." + paths.name + ".old");  // never the copy's name
    std::string destination = Join(paths.parent, paths.name);
    // mkdir without -p fails on an existing path, so the folder is surely a new one of ours.
    LProcessResult result = run("/bin/mkdir", {"-m", "0755", sibling.c_str()});
    if (result != 0) return result;
    result = run("/bin/cp", {"-R", "--preserve=mode", request.source, copy.c_str()});
    if (result == 0 && !CopyIsTrusted(request, copy)) result = 2;
    if (result == 0) {
        bool hadOld = Exists(destination);
        if (hadOld) result = run("/bin/mv", {"-T", destination.c_str(), old.c_str()});
        if (result == 0) {
            result = run("/bin/mv", {"-T", copy.c_str(), destination.c_str()});
            if (result != 0 && hadOld) run("/bin/mv", {"-T", old.c_str(), destination.c_str()});
        }
    }
    run("/bin/rm", {"-rf", sibling.c_str()});
    return result;
}

LProcessResult LInstallBundle(LProcessInterface& job, const LBundleInstallRequest& request)
{
    Paths paths;
    if (!ValidRequest(request, paths)) return 2;
    bool refused = false;
    if (LInstallBundleAsUser(request, &refused) == 0) return 0;
    if (refused || !request.mayElevate) return 2;
    return LInstallBundleElevated(job, request);
}
