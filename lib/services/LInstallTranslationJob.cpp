// Fetching and starting the translated edition of the program.
#include "services/LInstallLanguage.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "foundation/LFile.h"
#include "net/LHTTPDownloadFile.h"
#include "services/LBundleInstaller.h"
#include "services/LDMGMounter.h"
#include "services/LPrivateCacheFolder.h"
#include "services/LInstallProcessRunNonElevated.h"
#include "services/LLaunchApplicationJob.h"
#include "services/LProcessRunExternalExe.h"
#include "services/LSiblingApplications.h"
#include "services/LZipFile.h"

// Works with two private folders: one for the archive and its disk image, deleted on every way
// out, and one for the program copy, kept only when the program was started. Each early return has
// to delete the folders made so far.
LProcessResult ProcessInstall(LProcessInterface& job, const LInstallTranslationInfo& info)
{
    char folder[LFile::PathBufferSize], archive[LFile::PathBufferSize];
    if (!LMakePrivateCacheFolder(folder, "0XXXXXX"))
        return 2;
    if (LFile::_MakeFilePath(archive, folder, "Installer.zip", "") < 0) {
        LFile::DeleteFolderTree(folder);
        return 2;
    }
    char first[1200], second[1200];
    LInstallTranslationURLs(info, first, second);
    LProcessResult result = ProcessHTTPDownloadFile(job, first, archive, true);
    // Only a failure (2) moves on to the second address; a stop (1) ends the job at once and is
    // handed back as it is.
    if (result == 2 && second[0])
        result = ProcessHTTPDownloadFile(job, second, archive, true);
    if (result != 0) {
        if (result == 2)
            job.SetError("The installer could not be downloaded.");
        LFile::DeleteFolderTree(folder);
        return result;
    }
    const char* key = LLaunchGetApplicationKeyFromBuildKey("RavelinFTP");
    char name[LFile::PathBufferSize], image[LFile::PathBufferSize];
    snprintf(name, sizeof name, "%s_i.dmg", key);
    struct stat st;
    if (!LZipFileExtractAllFiles(archive, folder) || LFile::_MakeFilePath(image, folder, name, "") < 0 ||
        stat(image, &st) != 0) {
        LFile::DeleteFolderTree(folder);
        return 2;
    }
    // The copy needs a folder of its own, because the download folder is deleted at the end while
    // the started program still runs from its bundle.
    char program[LFile::PathBufferSize];
    if (!LMakePrivateCacheFolder(program, "0XXXXXX")) {
        LFile::DeleteFolderTree(folder);
        return 2;
    }
    LDMGMounter mounter(image);
    char bundle[LFile::PathBufferSize], source[LFile::PathBufferSize], copy[LFile::PathBufferSize];
    snprintf(bundle, sizeof bundle, "%s.app", key);
    // Stays 2 when the image did not mount or a path could not be built, so nothing is started
    // then.
    result = 2;
    if (mounter.szVolumeFolder[0] && LFile::_MakeFilePath(source, mounter.szVolumeFolder, bundle, "") >= 0 &&
        LFile::_MakeFilePath(copy, program, bundle, "") >= 0) {
        // The copy is checked before it gets its name: nothing unsigned is ever started.
        LBundleInstallRequest request;
        request.source = source;
        request.destination = copy;
        request.downloaded = true;
        request.runningBundle = LLaunchApplicationTrustedBundle();
        // The target lies in a folder this user has just made, so no administrator rights are
        // needed.
        request.mayElevate = false;
        result = LInstallBundleAsUser(request);
    }
    // The volume is detached before its mount folder is deleted, and the image file goes last with
    // the download folder. The mount folder is checked separately because it may exist although no
    // volume was found.
    if (mounter.szVolumeFolder[0])
        LDMGMounterDetach(mounter.szVolumeFolder);
    if (mounter.szMountFolder[0])
        LFile::DeleteFolderTree(mounter.szMountFolder);
    if (result == 0) {
        char exe[PATH_MAX];
        LExpandDotAppToPointToExecutable(exe, copy);
        result = exe[0] && LInstallProcessRunNonElevated(exe, nullptr) ? 0 : 2;
    } else {
        // Whatever the install returned other than 0 is reported as a failure, so a result of 1
        // can come only from the download.
        result = 2;
    }
    if (result != 0)
        LFile::DeleteFolderTree(program);
    LFile::DeleteFolderTree(folder);
    return result;
}
