/*
 * Replaces environment variables so that one test works in its own folders and with a recording
 * systemctl. SetUp keeps the old values before it sets new ones, TearDown puts them back before
 * the base class cleans up, and RunLaunchctl turns the end of the launchctl program into one
 * number.
 */
#include "LaunchctlTestFolders.h"

#include <stdlib.h>
#include <sys/wait.h>

#include "LPlatformToolPaths.h"
#include "foundation/LProcessSpawn.h"

namespace {

// had tells an unset variable from one set to an empty string; Put needs it to choose between
// unsetenv and setenv.
void Keep(const char* name, std::string& value, bool& had)
{
    const char* v = getenv(name);
    had = v != nullptr;
    value = v ? v : "";
}
void Put(const char* name, const std::string& value, bool had)
{
    if (had)
        setenv(name, value.c_str(), 1);
    else
        unsetenv(name);
}

}  // namespace

void LaunchctlTestFolders::SetUp()
{
    LSettingsTestFolders::SetUp();
    agents = home + "/Library/LaunchAgents";
    MakeFolders(agents);
    MakeFolders(config);
    MakeFolders(data);
    systemctlLog = root + "/systemctl.log";
    Keep("XDG_CACHE_HOME", savedCache, hadCache);
    setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
    Keep("RAVELIN_SYSTEMCTL", savedSystemctl, hadSystemctl);
    Keep("RAVELIN_TEST_SYSTEMCTL_LOG", savedLog, hadLog);
    setenv("RAVELIN_SYSTEMCTL", RAVELIN_SOURCE_DIR "/tests/services/support/recording-systemctl", 1);
    setenv("RAVELIN_TEST_SYSTEMCTL_LOG", systemctlLog.c_str(), 1);
    // This one is not kept, only cleared here and in TearDown, so a value set by one test does not
    // reach the next.
    unsetenv("RAVELIN_TEST_SYSTEMCTL_EXIT");
}

void LaunchctlTestFolders::TearDown()
{
    Put("XDG_CACHE_HOME", savedCache, hadCache);
    Put("RAVELIN_SYSTEMCTL", savedSystemctl, hadSystemctl);
    Put("RAVELIN_TEST_SYSTEMCTL_LOG", savedLog, hadLog);
    unsetenv("RAVELIN_TEST_SYSTEMCTL_EXIT");
    LSettingsTestFolders::TearDown();
}

int LaunchctlTestFolders::RunLaunchctl(const std::vector<std::string>& args)
{
    std::vector<const char*> argv = {LPlatformLaunchctlPath()};
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    pid_t pid;
    int status;
    if (!LProcessSpawn(pid, argv[0], argv.data(), -1, -1) || !LProcessWaitChild(pid, status)) return -1;
    // An exit with 3 gives 3; death by a signal gives -1, the same as a failed start or wait
    // above.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
