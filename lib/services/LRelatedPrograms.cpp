// The related-programs table and who is offered what.
#include "services/LRelatedPrograms.h"

#include <grp.h>
#include <limits.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <initializer_list>

#include "LPlatformRunWaited.h"
#include "foundation/LFile.h"
#include "foundation/LSharedSettings.h"
#include "services/LSiblingApplications.h"
#include "services/LTarvoEndpoints.h"

// Loops over the table stop at the null title, so the all-null row must stay last. A row's index
// is also its bit number in uBitmapProgToInstall, so reordering rows changes what a given bit
// pattern installs.
LRelatedProgram LRelatedProgramsPage::Progs[5] = {
    {"Ravelin Sync", "ravelinsync-setup", "RavelinSync", "RavelinSyncInstalled", "+ravelinsync/", 0,
     "Keeps a folder on your computer and a folder on your server the same, on the schedule you choose.", 0},
    {"Tarvo Archiver", "archiver-setup", "TarvoArchiver", "ArchiverInstalled", "archiver/", 0,
     "Packs and unpacks zip archives from the file manager's menus, so downloads are ready to use.", 0},
    {"Tarvo Disk Meter", "diskmeter-setup", "TarvoDiskMeter", "DiskMeterInstalled", "+diskmeter/", 0,
     "Shows what fills your disks and frees space before a large download.", 1},
    {"Tarvo Clip Keeper", "clipkeeper-setup", "TarvoClipKeeper", "ClipKeeperInstalled", "clipkeeper/", 0,
     "Remembers what you copied, so a path or an address copied earlier is one click away.", 0},
    {nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0},
};

uint32_t LRelatedInstallProgressPage::uBitmapProgToInstall = 0;

namespace {

unsigned SystemUid() { return (unsigned)getuid(); }

// The names point into static storage, so they hold only until the next call. When getgroups fails
// it returns -1, the loop does not run and the user counts as a member of no group.
int SystemGroups(const char** names, int max)
{
    static char storage[64][64];
    gid_t groups[64];
    int n = getgroups(64, groups);
    int count = 0;
    for (int i = 0; i < n && count < max && count < 64; i++) {
        struct group* g = getgrgid(groups[i]);
        if (!g || !g->gr_name)
            continue;
        snprintf(storage[count], sizeof storage[count], "%s", g->gr_name);
        names[count] = storage[count];
        count++;
    }
    return count;
}

const LAdministratorSource kSystemSource = {&SystemUid, &SystemGroups};
const LAdministratorSource* gAdministratorSource = &kSystemSource;

}  // namespace

void LIsUserAdministratorSetSource(const LAdministratorSource* source)
{
    gAdministratorSource = source ? source : &kSystemSource;
}

// User id 0 is accepted before any group is looked up; otherwise one matching group name is
// enough.
bool LIsUserAdministrator()
{
    if (gAdministratorSource->uid() == 0)
        return true;
    const char* names[64];
    int n = gAdministratorSource->groups(names, 64);
    for (int i = 0; i < n; i++)
        for (const char* group : {"admin", "sudo", "wheel"})
            if (strcmp(names[i], group) == 0)
                return true;
    return false;
}

// Looks for the bundle named after the build key's application key plus ".app". The length test
// rejects a name that did not fit, so a cut-off name is never looked up.
bool LIsProgramInstalled(const char* buildKey, bool)
{
    char bundle[LFile::PathBufferSize], path[LFile::PathBufferSize];
    int n = snprintf(bundle, sizeof bundle, "%s.app", LLaunchGetApplicationKeyFromBuildKey(buildKey));
    return n > 0 && n < (int)sizeof bundle && LFile::GetInstalledApplicationExePath(path, bundle);
}

// A null out only counts, which is how NumberRelatedItemsNotInstalled uses it; otherwise out needs
// room for 4 indexes. With nothing installed and a user who is no administrator, row 2 is left
// out: out receives 0, 1, 3 and the result is 3.
int LRelatedOfferedRows(int* out, bool ignoreAdministrator)
{
    int count = 0;
    bool administrator = ignoreAdministrator || LIsUserAdministrator();
    for (int i = 0; LRelatedProgramsPage::Progs[i].title && count < kLRelatedMostOffered; i++) {
        const LRelatedProgram& row = LRelatedProgramsPage::Progs[i];
        if (LIsProgramInstalled(row.buildKey, row.webTag && row.webTag[0] == '+'))
            continue;
        if (row.requiresAdministrator && !administrator)
            continue;
        if (out)
            out[count] = i;
        count++;
    }
    return count;
}

int LRelatedProgramsPage::NumberRelatedItemsNotInstalled() { return LRelatedOfferedRows(nullptr, false); }

// The '+' only selects the host and is not part of the address: "+ravelinsync/" becomes the main
// host followed by "/ravelinsync/", while "archiver/" is appended unchanged to the second host. A
// null tag gives the second host and a slash.
void LRelatedProgramWebPage(const LRelatedProgram& row, char* out)
{
    const char* tag = row.webTag ? row.webTag : "";
    bool main = tag[0] == '+';
    // Over https: the endpoints are https addresses.
    snprintf(out, 1200, "%s/%s", LTarvoEndpointGet(main ? kLTarvoWebMain : kLTarvoWebSecond), main ? tag + 1 : tag);
}

// Eight hexadecimal digits are the most that 32 bits hold, hence the length limit. strtoul would
// accept a leading sign, so that is refused separately, and *end must be the terminator so that
// trailing text fails. "b" gives 11, which stands for rows 0, 1 and 3.
bool LRelatedParseInstallBits(const char* text, uint32_t& bits)
{
    if (!text || !text[0] || strlen(text) > 8)
        return false;
    char* end = nullptr;
    unsigned long value = strtoul(text, &end, 16);
    if (!end || *end || text[0] == '-' || text[0] == '+')
        return false;
    bits = (uint32_t)value;
    return true;
}

bool LInstallRelatedChain(uint32_t bits)
{
    char exe[PATH_MAX];
    // readlink does not terminate its result, so one byte of the buffer is held back for the zero
    // written below.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return false;
    exe[n] = 0;
    char hex[16];
    snprintf(hex, sizeof hex, "%x", (unsigned)bits);
    const char* argv[] = {exe, "-installrelated", hex, nullptr};
    return LPlatformSpawnDetached(argv, -1, -1);
}

int LRelatedRunsGet() { return LSharedSettingGet<int>("Settings", "RelatedRuns", 0); }

void LRelatedRunsSet(int value)
{
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    LSharedSettingSetString("Settings", "RelatedRuns", text);
}

// Closes at 0, 1 and 2 only raise the count; the close that finds 3 stores 4 and returns true.
// From then on 4 is out of range, so the reminder is not asked for again unless LRelatedRunsSet
// puts the count back to 0-3. A negative value stays as it is.
bool LRelatedRunsCountClose()
{
    int runs = LRelatedRunsGet();
    if (runs < 0 || runs > 3)
        return false;
    LRelatedRunsSet(runs + 1);
    return runs == 3;
}
