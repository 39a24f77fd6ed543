// Test fixture for the services: private HOME and XDG folders (the cache folder too), the LaunchAgents folder, the
// recording systemctl, and a runner for the launchctl stand-in program.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "foundation/support/LSettingsTestFolders.h"

class LaunchctlTestFolders : public LSettingsTestFolders {
protected:
    std::string agents, systemctlLog;

    void SetUp() override;
    void TearDown() override;

    // Runs the stand-in with the arguments after the program; its exit status (-1 when it died).
    static int RunLaunchctl(const std::vector<std::string>& args);
    // The recorded systemctl lines, one per run.
    std::string SystemctlCalls() const { return ReadFile(systemctlLog); }
    static bool Exists(const std::string& path)
    {
        struct stat st;
        return lstat(path.c_str(), &st) == 0;
    }
    std::string Autostart(const std::string& label) const { return config + "/autostart/" + label + ".desktop"; }
    std::string Unit(const std::string& name) const { return config + "/systemd/user/" + name; }
    std::string Registry(const std::string& label) const { return data + "/RavelinFTP/launchctl/" + label; }

private:
    std::string savedSystemctl, savedLog, savedCache;
    bool hadSystemctl = false, hadLog = false, hadCache = false;
};
