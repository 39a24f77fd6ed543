// Under Xvfb: the copy into the Applications folder that fails tells the user with its alert (the
// answerer reads and answers it): the dismissed authorization "Failed to authenticate ...", a copy
// that fails with rights too "Failed to install ...". Both answer false and leave the bundle where
// it ran. The Applications folder is a regular file here, so that the copy fails for root too.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "LPlatformElevate.h"
#include "LPlatformUserFolders.h"
#include "foundation/LFile.h"
#include "foundation/support/LSettingsTestFolders.h"
#include "gui/LModalAnswerer.h"
#include "gui/support/GuiTestWindow.h"
#include "services/LInstaller.h"
#include "services/support/TestCodeSigning.h"
#include "support/RecordingFake.h"
#include "support/ScopedEnv.h"

namespace {

class InstallAlertsTest : public LSettingsTestFolders {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        LSettingsTestFolders::SetUp();
        bundle = root + "/Downloads/RavelinFTP.app";
        ASSERT_TRUE(MakeTestBundle(bundle, {"Contents/Info.plist=<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                            "<key>CFBundleIdentifier</key><string>com.tarvosoftware.ravelinftp</string>"
                                            "<key>CFBundleVersion</key><string>5.00</string></dict></plist>",
                                            "Contents/MacOS/RavelinFTP=#!/bin/sh\n"}));
        snprintf(LInstaller::szRunningBundle, 260, "%s", bundle.c_str());
        snprintf(LInstaller::szBundlePath, 260, "%s", bundle.c_str());
        applications = root + "/opt";
        std::ofstream(applications) << "not a folder";
        LPlatformSetMachineApplicationsDirectory(applications.c_str());
    }
    void TearDown() override
    {
        LPlatformElevatorSetPath(nullptr);
        LPlatformSetMachineApplicationsDirectory(nullptr);
        LSettingsTestFolders::TearDown();
        [pool drain];
    }
    std::string bundle, applications;
    NSAutoreleasePool* pool = nil;
};

TEST_F(InstallAlertsTest, EachFailureHasItsAlert)
{
    struct Case {
        const char* name;
        int elevatorExit;  // the authorization tool's exit: 126 the user dismissed it
        const char* title;
        const char* text;
    } cases[] = {
        {"dismissed", 126, "Failed to authenticate installing of Ravelin FTP File Transfer Software Version 5.00",
         "Please move RavelinFTP.app to %s folder and launch it from there."},
        {"failed", 1, "Failed to install Ravelin FTP File Transfer Software Version 5.00",
         "Please move RavelinFTP.app to %s and run."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingFake elevator(root, std::string("pkexec-") + c.name);
        elevator.SetExitCode(c.elevatorExit);
        LPlatformElevatorSetPath(elevator.Path().c_str());
        LModalAnswerer answerer;
        EXPECT_FALSE(InstallAppInApplicationsFolder());
        ASSERT_EQ(1u, answerer.log.size());
        EXPECT_EQ("alert", answerer.log[0].kind);
        EXPECT_EQ(c.title, answerer.log[0].caption);
        char text[600];
        snprintf(text, sizeof text, c.text, applications.c_str());
        EXPECT_EQ(text, answerer.log[0].text);
        EXPECT_EQ(std::vector<std::string>{"OK"}, answerer.log[0].buttons);
        EXPECT_EQ(1u, elevator.Calls().size()) << "the copy was tried once with rights";
        EXPECT_STREQ(bundle.c_str(), LInstaller::szBundlePath);
        EXPECT_EQ(1u, LFile::TestFileExists((bundle + "/Contents/MacOS/RavelinFTP").c_str()));
    }
}

}  // namespace
