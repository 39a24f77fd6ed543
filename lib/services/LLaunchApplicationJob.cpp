// The sibling jobs: download from the maker's hosts into a private folder, install from the disk
// image once the signature is ours, launch.
#include "services/LLaunchApplicationJob.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "LPlatformBundle.h"
#include "foundation/LFile.h"
#include "foundation/LSettings.h"
#include "net/LHTTPDownloadFile.h"
#include "services/LBundleInstaller.h"
#include "services/LDMGMounter.h"
#include "services/LPrivateCacheFolder.h"
#include "services/LProcessRunExternalExe.h"
#include "services/LSVariant.h"
#include "services/LSiblingApplications.h"
#include "services/LTarvoEndpoints.h"
#include "services/LZipFile.h"

namespace {

// Used with sizeof minus 1, which leaves out the terminator: the 18 characters are both compared
// and skipped to get the application's own part of an identifier.
const char kMakerPrefix[] = "com.tarvosoftware.";
// Empty means that no bundle was set; the readers turn that into null.
char gTrustedBundle[LFile::PathBufferSize];

// lstat does not follow a symbolic link, so a link counts as existing even when its target is
// gone.
bool Exists(const char* path)
{
    struct stat st;
    return lstat(path, &st) == 0;
}

// The one place where both install attempts get the same request, always marked as downloaded and
// with the same trusted bundle. refused is handed on only to the install as the user; the
// elevating call leaves it as the caller set it.
LProcessResult InstallInto(LProcessInterface& job, const char* source, const char* destination, bool mayElevate,
                           bool* refused)
{
    LBundleInstallRequest request;
    request.source = source;
    request.destination = destination;
    request.downloaded = true;
    request.runningBundle = gTrustedBundle[0] ? gTrustedBundle : nullptr;
    request.mayElevate = mayElevate;
    request.prompt = "Ravelin FTP wants to install a program of Tarvo Software.";
    if (!mayElevate)
        return LInstallBundleAsUser(request, refused);
    return LInstallBundle(job, request);
}

}  // namespace

// Null or "" takes the setting back to the default. The path is copied, so the caller's string
// need not outlive the call.
void LLaunchApplicationSetTrustedBundle(const char* bundlePath)
{
    snprintf(gTrustedBundle, sizeof gTrustedBundle, "%s", bundlePath ? bundlePath : "");
}

const char* LLaunchApplicationTrustedBundle() { return gTrustedBundle[0] ? gTrustedBundle : nullptr; }

bool LLaunchGetInstalledApplicationPath(char* out, const char* buildKey)
{
    char bundle[LFile::PathBufferSize];
    int n = snprintf(bundle, sizeof bundle, "%s.app", LLaunchGetApplicationKeyFromBuildKey(buildKey));
    // A name that does not fit is rejected instead of being cut, since a cut name would look for a
    // different bundle. out is not written in this case.
    if (n <= 0 || n >= (int)sizeof bundle)
        return false;
    return LFile::GetInstalledApplicationExePath(out, bundle);
}

// Tries the usual destination with administrator rights allowed, then the user's own Applications
// folder without them. The image stays mounted across both attempts and is detached once, after
// the result is settled. The third parameter is not used.
LProcessResult ProcessInstallApplicationFromDMG(LProcessInterface& job, const char* imagePath, const char*,
                                                const char* bundleKey)
{
    char bundle[LFile::PathBufferSize], destination[LFile::PathBufferSize];
    int n = snprintf(bundle, sizeof bundle, "%s.app", bundleKey);
    if (n <= 0 || n >= (int)sizeof bundle)
        return 2;
    // The return value is ignored on purpose of the flow: false only says that no copy is there
    // yet, and destination still holds the place for a new one. Only an empty destination ends the
    // job.
    LFile::GetInstalledApplicationExePath(destination, bundle);
    if (!destination[0]) {
        job.SetErrorF("There is no Applications folder to install %s into.", bundleKey);
        return 2;
    }
    LDMGMounter mounter(imagePath);
    if (!mounter.szVolumeFolder[0]) {
        // The mount folder may have been made although the mount failed, so it is removed here as
        // well.
        if (mounter.szMountFolder[0])
            LFile::DeleteFolderTree(mounter.szMountFolder);
        job.SetErrorF("The disk image of %s could not be opened.", bundleKey);
        return 2;
    }
    char source[LFile::PathBufferSize];
    LProcessResult result = 2;
    if (LFile::_MakeFilePath(source, mounter.szVolumeFolder, bundle, "") >= 0 && Exists(source)) {
        bool refused = false;
        result = InstallInto(job, source, destination, true, &refused);
        // A stop (1) does not lead to a second attempt, and neither does a refusal.
        if (result == 2 && !refused) {
            // Not even with administrator rights: the user's own Applications folder.
            char user[LFile::PathBufferSize], userDestination[LFile::PathBufferSize];
            // The folder is created when missing. The comparison skips the second attempt when the
            // first already aimed at this same path.
            if (LFile::GetUserApplicationsFolder(user) && LFile::_EnsureFolder(user, 0755) &&
                LFile::_MakeFilePath(userDestination, user, bundle, "") >= 0 &&
                strcmp(userDestination, destination) != 0) {
                if (InstallInto(job, source, userDestination, false, &refused) == 0) {
                    result = 0;
                    // destination must follow the copy, because the quarantine attribute is
                    // removed from that path below.
                    snprintf(destination, sizeof destination, "%s", userDestination);
                }
            }
        }
        if (result == 2 && refused)
            job.SetErrorF("%s was not installed: its download is not signed by Tarvo Software.", bundleKey);
        else if (result == 2)
            job.SetErrorF("%s could not be installed.", bundleKey);
    } else {
        job.SetErrorF("The disk image holds no %s.", bundle);
    }
    // Detached first, so that deleting the mount folder's tree does not run into a mounted volume.
    LDMGMounterDetach(mounter.szVolumeFolder);
    LFile::DeleteFolderTree(mounter.szMountFolder);
    if (result == 0)
        LFile::RemoveFileAttributeQuarantine(destination);
    return result;
}

// Tries two addresses on one host, unpacks the archive and passes the disk image on for
// installing. With a zip key "abc" the archive is "abcmaci.zip", looked for under "components"
// first and then under the application's remote folder.
LProcessResult ProcessDownloadAndInstallApplicationFromServer(LProcessInterface& job, const char* host,
                                                              const LLaunchApplication& data)
{
    const char* key = LLaunchGetApplicationKeyFromBuildKey(data.szBuildKey);
    char zipKey[LFile::PathBufferSize], remoteFolder[LFile::PathBufferSize];
    LLaunchGetZipKeyFromApplicationKey(zipKey, key);
    LLaunchGetRemoteFolderFromApplicationKey(remoteFolder, key);
    char archiveName[LFile::PathBufferSize];
    snprintf(archiveName, sizeof archiveName, "%smaci.zip", zipKey);

    char folder[LFile::PathBufferSize], archive[LFile::PathBufferSize];
    if (!LMakePrivateCacheFolder(folder, "ravelin-sibling-XXXXXX")) {
        job.SetError("No folder for the download could be made.");
        return 2;
    }
    LProcessResult result = 2;
    if (LFile::_MakeFilePath(archive, folder, archiveName, "") >= 0) {
        char url[1200];
        snprintf(url, sizeof url, "%s/components/%s", host, archiveName);
        result = ProcessHTTPDownloadFile(job, url, archive, false);
        // Only a failure tries the other folder; a stop keeps its 1 and skips everything up to the
        // clean-up.
        if (result == 2) {
            snprintf(url, sizeof url, "%s/%s/%s", host, remoteFolder, archiveName);
            result = ProcessHTTPDownloadFile(job, url, archive, false);
        }
        if (result == 0) {
            // The download's 0 must not stand for the whole job: from here on, only the install
            // from the image can turn the result into success.
            result = 2;
            char image[LFile::PathBufferSize], name[LFile::PathBufferSize];
            if (LZipFileExtractAllFiles(archive, folder)) {
                // The "_i.dmg" name is preferred and the plain ".dmg" is the fallback. When
                // neither file exists, image is emptied, which the test below reads as no image.
                snprintf(name, sizeof name, "%s_i.dmg", key);
                if (LFile::_MakeFilePath(image, folder, name, "") < 0 || !Exists(image)) {
                    snprintf(name, sizeof name, "%s.dmg", key);
                    if (LFile::_MakeFilePath(image, folder, name, "") < 0 || !Exists(image))
                        image[0] = 0;
                }
                if (image[0])
                    result = ProcessInstallApplicationFromDMG(job, image, key, key);
                else
                    job.SetErrorF("The download of %s holds no disk image.", key);
            } else {
                job.SetErrorF("The download of %s could not be unpacked.", key);
            }
        }
    }
    LFile::DeleteFolderTree(folder);
    return result;
}

// Result 0 means that the program is present, whether it was installed now or before. An existing
// copy returns at once, so its installed-by mark is left as it was.
LProcessResult ProcessDownloadAndInstallApplication(LProcessInterface& job, const LLaunchApplication& data)
{
    job.SetStatus("Download install-on-demand", 0);
    job.SetStatus(data.szBuildKey, 1);
    char installed[LFile::PathBufferSize];
    if (LLaunchGetInstalledApplicationPath(installed, data.szBuildKey))
        return 0;
    LProcessResult result = ProcessDownloadAndInstallApplicationFromServer(job, LTarvoEndpointGet(kLTarvoDownload1), data);
    // Any failure with the first host leads here, also one while unpacking or installing, not only
    // a failed download.
    if (result == 2)
        result = ProcessDownloadAndInstallApplicationFromServer(job, LTarvoEndpointGet(kLTarvoDownload2), data);
    if (result == 2)
        job.SetError("Download failed, please check your internet connection and try again");
    if (result != 0)
        return result;
    // Without an installed-by mark, both the identifier check and the settings below are skipped.
    if (data.szInstalledBy && data.szInstalledBy[0]) {
        char identifier[LFile::PathBufferSize];
        // The path is looked up again because the bundle may have gone into the user's
        // Applications folder instead of the place found before the install. The identifier must
        // start with the maker's prefix, as the rest of it names the settings to write to.
        if (!LLaunchGetInstalledApplicationPath(installed, data.szBuildKey) ||
            !LPlatformReadBundleIdentifier(installed, identifier, sizeof identifier) ||
            strncmp(identifier, kMakerPrefix, sizeof kMakerPrefix - 1) != 0) {
            job.SetErrorF("%s is not a program of Tarvo Software.", data.szBuildKey);
            return 2;
        }
        // "com.tarvosoftware.ravelinftp" gives "ravelinftp".
        const char* applicationId = identifier + sizeof kMakerPrefix - 1;
        LSettingForApplicationSetString(applicationId, "Software", "InstalledBy", data.szInstalledBy);
        char report[LFile::PathBufferSize];
        LSVariantGetReport(report);
        // An empty report writes nothing, so the setting is not overwritten with "".
        if (report[0])
            LSettingForApplicationSetString(applicationId, "Software", "InstallerSVar", report);
    }
    return 0;
}

// Does not install anything: the program must be there already, otherwise the job fails with a
// message.
LProcessResult ProcessLaunchAppleApplication(LProcessInterface& job, const LLaunchApplication& data)
{
    char installed[LFile::PathBufferSize];
    if (!LLaunchGetInstalledApplicationPath(installed, data.szBuildKey)) {
        job.SetErrorF("%s is not installed.", data.szBuildKey);
        return 2;
    }
    LSettingForApplicationSetString(data.szBuildKey, "Settings", "RelatedProgramsInstalled", "1");
    char command[LFile::PathBufferSize * 2 + 4];
    // The quotes keep a path with blanks together as one word. The arguments follow exactly as
    // given, so quoting inside them is up to the caller.
    if (data.szArguments && data.szArguments[0])
        snprintf(command, sizeof command, "\"%s\" %s", installed, data.szArguments);
    else
        snprintf(command, sizeof command, "\"%s\"", installed);
    LProcessRunExternalExeData run;
    run.szCommand = command;
    run.bWait = data.bWaitForExit;
    return Process(job, run);
}

// Launches only after a 0 from the install step, which includes a program that was already there;
// a stop or a failure is returned without launching.
LProcessResult Process(LProcessInterface& job, const LLaunchApplication& data)
{
    LProcessResult result = ProcessDownloadAndInstallApplication(job, data);
    if (result != 0)
        return result;
    return ProcessLaunchAppleApplication(job, data);
}

LProcessResult Process(LProcessInterface& job, const LDownloadAndInstallApplication& data)
{
    LLaunchApplication launch;
    launch.szBuildKey = data.szBuildKey;
    // Not empty, so a fresh install goes through the identifier check and gets its mark; the other
    // fields keep their defaults.
    launch.szInstalledBy = "su";
    return ProcessDownloadAndInstallApplication(job, launch);
}
