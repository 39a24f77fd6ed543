// Start-up without the application object: the install bookkeeping and which command lines end
// the process before any window exists (the "-installrelated" mode makes the application object
// for its own wizard).
#import <AppKit/AppKit.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/LSettings.h"
#include "gui/LApplicationStartUp.h"
#include "services/LInstaller.h"
#include "services/LRelatedInstall.h"

namespace {

std::string Setting(const char* name)
{
    char value[260];
    LUserSettingGetString("Software", name, "", value);
    return value;
}

TEST(InstallBookkeeping, OnlyThisVersionKeepsTheKeys)
{
    struct Case {
        const char* by;
        const char* version;
        const char* byAfter;
        const char* versionAfter;
    } cases[] = {
        {"site", "5.00", "site", "5.00"},  // this version: nothing
        {"site", "5.001", "", ""},         // a longer text that begins with it
        {"site", "4.99", "", ""},          // any other version
        {"site", "", "site", "5.00"},      // first start of this version
        {"", "", "", ""},                  // nothing recorded: nothing written
    };
    for (const Case& c : cases) {
        LUserSettingDeleteItem("Software", "InstalledBy");
        LUserSettingDeleteItem("Software", "InstalledByVersion");
        if (*c.by) LUserSettingSetString("Software", "InstalledBy", c.by);
        if (*c.version) LUserSettingSetString("Software", "InstalledByVersion", c.version);
        LInstallBookkeeping();
        EXPECT_EQ(c.byAfter, Setting("InstalledBy")) << c.by << " " << c.version;
        EXPECT_EQ(c.versionAfter, Setting("InstalledByVersion")) << c.by << " " << c.version;
    }
}

TEST(CommandLineModes, WhichLinesEndTheProcess)
{
    struct Case {
        std::vector<const char*> args;
        bool ends;
        int status;
        bool installer;
    } cases[] = {
        {{}, false, 0, false},
        {{"-exe"}, false, 0, false},  // without a further argument: ignored
        {{"-call_launchctl_script"}, false, 0, false},
        {{"-elevated"}, false, 0, false},
        {{"-elevated", "x"}, true, 1, false},
        {{"-installer"}, false, 0, true},
        {{"-installer", "x"}, false, 0, true},
        {{"-installrelated"}, true, 0, false},
        {{"-crashhandler", "x"}, false, 0, false},  // not the crash handler: starts
        {{"-scheduled_launch"}, false, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"RavelinFTP"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        bInstallerShouldRun = false;
        int status = -1;
        bool ends = LRunCommandLineModes((int)argv.size(), argv.data(), status);
        std::string line = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(c.ends, ends) << line;
        if (ends) EXPECT_EQ(c.status, status) << line;
        EXPECT_EQ(c.installer, bInstallerShouldRun) << line;
    }
}

TEST(CommandLineModes, RelatedInstallRunsOnlyForSomeProgram)
{
    int status = -1;
    const char* none[] = {"RavelinFTP", "-installrelated", "0"};
    EXPECT_TRUE(LRunCommandLineModes(3, none, status));
    EXPECT_EQ(nil, [NSApp modalWindow]);
    // Bit 4 names no row: the progress wizard opens, installs nothing and finishes by itself.
    const char* some[] = {"RavelinFTP", "-installrelated", "10"};
    status = -1;
    EXPECT_TRUE(LRunCommandLineModes(3, some, status));
    EXPECT_EQ(0, status);
    EXPECT_EQ(0x10u, LRelatedInstallProgressPage::uBitmapProgToInstall);
    EXPECT_NE(nil, NSApp) << "the mode made the application object for its wizard";
}

}  // namespace
