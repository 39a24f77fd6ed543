// The install run: the test whether this is one, and the settings it writes.
#include "services/LInstaller.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "foundation/LSettings.h"
#include "services/LInstallIID.h"
#include "services/LOptionsCount.h"
#include "services/LTarvoRefData.h"

bool bInstallerShouldRun = false;
// Optional hook: when set, LUnixInstallCommon calls it after deleting the old check settings and
// before writing the new dates and version.
void (*pfnLInstallOnInstall)() = nullptr;

namespace {

const char kInstallRunVersion[] = "5.00";

// The running program's executable file (PATH_MAX bytes).
bool RunningExecutable(char* out)
{
    const char* bundle = LInstaller::szRunningBundle;
    size_t n = strlen(bundle);
    // Only a name longer than ".app" itself counts as a bundle; otherwise the /proc link supplies
    // the path.
    if (n > 4 && strcmp(bundle + n - 4, ".app") == 0) {
        LInstallBundleExecutable(bundle, out);
        return out[0] != 0;
    }
    ssize_t r = readlink("/proc/self/exe", out, PATH_MAX - 1);
    if (r <= 0)
        return false;
    out[r] = 0;
    return true;
}

}  // namespace

// A missing install date or a different recorded version asks for an install at once. With the
// same version, the executable's creation time decides, which catches a fresh copy of that
// version.
bool LUnixInstallShouldInstall()
{
    int installDate = LUserSettingGet<int>("Settings", "InstallDate", -1);
    if (installDate == -1)
        return true;
    char version[LSETTINGS_VALUE_SIZE];
    LUserSettingGetString("Settings", "CurrentVersion", "", version);
    if (strcmp(version, kInstallRunVersion) != 0)
        return true;
    char exe[PATH_MAX];
    if (!RunningExecutable(exe))
        return false;
    struct statx sx;
    // Not every file system reports a creation time. Without one the answer is no, or each start
    // would install again.
    if (statx(AT_FDCWD, exe, 0, STATX_BTIME, &sx) != 0 || !(sx.stx_mask & STATX_BTIME))
        return false;
    // With InstallDate 1000, a file created at 1001 asks for an install and one created at 1000
    // does not.
    return (long long)sx.stx_btime.tv_sec > (long long)installDate;
}

void LInstallCommon()
{
    LUserSettingDeleteItem("Software", "SVar");
    char counts[260];
    if (LOptionsCountGetFilePath(counts))
        unlink(counts);
}

void LUnixInstallCommon()
{
    char recorded[LSETTINGS_VALUE_SIZE];
    // Read before CurrentVersion is overwritten at the end, because the OSCheckRequired and
    // PreviousVersion steps need the old value.
    bool hadVersion = LUserSettingGetString("Settings", "CurrentVersion", "", recorded) && recorded[0];
    for (const char* key : {"VersionCheckAfterCrash", "LastCrashCheck", "OSCheck", "NewerVersion", "Thanks"})
        LUserSettingDeleteItem("Settings", key);
    if (pfnLInstallOnInstall)
        pfnLInstallOnInstall();
    if (!hadVersion)
        LUserSettingSetString("Settings", "OSCheckRequired", "1");
    char now[32];
    snprintf(now, sizeof now, "%lld", (long long)time(nullptr));
    LUserSettingSetString("Settings", "InstallDate", now);
    // Written only while it is absent or zero, so later installs keep the first date.
    if (LUserSettingGet<long>("Settings", "InstallDateFirst", 0) == 0)
        LUserSettingSetString("Settings", "InstallDateFirst", now);
    LUserSettingSetString("Settings", "RunsSinceLastInstall", "0");
    // A recorded "4.90" becomes PreviousVersion; installing the same version again leaves the
    // earlier PreviousVersion in place.
    if (hadVersion && strcmp(recorded, kInstallRunVersion) != 0)
        LUserSettingSetString("Settings", "PreviousVersion", recorded);
    // Written last, so an upgrade interrupted before this line still shows the old version and is
    // asked for again at the next test.
    LUserSettingSetString("Settings", "CurrentVersion", kInstallRunVersion);
}

bool LInstallerMain()
{
    LInstaller::SetRefString();
    LInstaller::_InstallFilesFromBundleInstallFolder();
    LUnixInstallCommon();
    return true;
}

void LInstallBackgroundThread::ThreadFunction()
{
    LInstallerMain();
    char iid[LSETTINGS_VALUE_SIZE];
    // The identifier and the referral data are obtained only when missing or empty, so a repeated
    // install keeps them. A stop request is checked just before the server call and skips it.
    if (!LUserSettingGetString("Software", "IID", "", iid) || !iid[0])
        LInstallIIDSet();
    char refData[LSETTINGS_VALUE_SIZE];
    if ((!LUserSettingGetString("Software", "RefData", "", refData) || !refData[0]) && !IsToStop())
        LTarvoRefDataGetFromServer(*this);
}
