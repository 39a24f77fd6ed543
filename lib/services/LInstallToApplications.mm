// Copying the running bundle into the Applications folder, and where the program runs from.
#include "services/LInstaller.h"

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "foundation/LFile.h"
#include "foundation/LProcessInterface.h"
#include "gui/LAlert.h"
#include "services/LBundleInstaller.h"
#include "services/LCFBundle.h"

namespace {

const char kInstallProduct[] = "Ravelin FTP File Transfer Software";
const char kInstallCopyVersion[] = "5.00";

const char* LastComponent(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; p++)
        if (*p == '/' && p[1])
            name = p + 1;
    return name;
}

bool IsFolder(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

void FailureAlert(const char* titleFormat, const char* textFormat, const char* bundleName, const char* applications)
{
    char title[520], text[1100];
    snprintf(title, sizeof title, titleFormat, kInstallProduct, kInstallCopyVersion);
    snprintf(text, sizeof text, textFormat, bundleName, applications);
    LAlert alert(nullptr, text, title);
    alert.alertStyle = 2;
    alert._Run();
}

}  // namespace

bool IsAppRunningFromApplicationsFolder()
{
    char applications[LFile::PathBufferSize], folder[LFile::PathBufferSize];
    if (!LFile::GetApplicationsFolder(applications))
        snprintf(applications, sizeof applications, "/Applications");
    const char* bundle = LInstaller::szRunningBundle;
    const char* slash = strrchr(bundle, '/');
    if (!slash)
        return false;
    size_t n = slash == bundle ? 1 : (size_t)(slash - bundle);
    if (n >= sizeof folder)
        return false;
    memcpy(folder, bundle, n);
    folder[n] = 0;
    return LFile::IsSubFolder(applications, folder);
}

bool InstallAppInApplicationsFolder()
{
    char applications[LFile::PathBufferSize], target[LFile::PathBufferSize];
    if (!LFile::GetApplicationsFolder(applications))
        snprintf(applications, sizeof applications, "/Applications");
    const char* running = LInstaller::szRunningBundle;
    const char* name = LastComponent(running);
    if (strlen(applications) + 1 + strlen(name) > 258 || LFile::_MakeFilePath(target, applications, name, "") < 0)
        return false;
    if (IsFolder(target)) {
        int major = 0, minor = 0, runningMajor = 0, runningMinor = 0;
        LCFBundle(target).GetVersionNumber(major, minor);
        LCFBundle(running).GetVersionNumber(runningMajor, runningMinor);
        if (major > runningMajor || (major == runningMajor && minor >= runningMinor)) {
            snprintf(LInstaller::szBundlePath, sizeof LInstaller::szBundlePath, "%s", target);
            return true;
        }
    }
    if (!running[0]) {
        snprintf(LInstaller::szBundlePath, sizeof LInstaller::szBundlePath, "%s", target);
        return true;
    }
    // A new copy beside the target, renamed over it: an older bundle is replaced whole.
    char prompt[520];
    snprintf(prompt, sizeof prompt, "Installing %s Version %s.", kInstallProduct, kInstallCopyVersion);
    LBundleInstallRequest request;
    request.source = running;
    request.destination = target;
    request.downloaded = false;  // this very program: nothing to verify
    request.prompt = prompt;
    LProcessInterfaceVoid job;
    LProcessResult result = LInstallBundle(job, request);
    if (result == 0 && IsFolder(target)) {
        LFile::RemoveFileAttributeQuarantine(target);
        snprintf(LInstaller::szBundlePath, sizeof LInstaller::szBundlePath, "%s", target);
        return true;
    }
    if (result == 1)
        FailureAlert("Failed to authenticate installing of %s Version %s",
                     "Please move %s to %s folder and launch it from there.", name, applications);
    else
        FailureAlert("Failed to install %s Version %s", "Please move %s to %s and run.", name, applications);
    return false;
}
