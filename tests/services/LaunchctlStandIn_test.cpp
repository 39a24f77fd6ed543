// The launchctl stand-in program against golden autostart and timer files, with a recording
// systemctl and private HOME/XDG folders.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include "services/support/LaunchctlTestFolders.h"

namespace {

std::string Plist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body + "</dict>\n</plist>\n";
}

class LaunchctlStandInTest : public LaunchctlTestFolders {
protected:
    std::string program;  // a real program whose path has a blank and a '%'

    void SetUp() override
    {
        // Has to run first, since the program's folder is built below root.
        LaunchctlTestFolders::SetUp();
        // Blank, percent sign and quotes each need different treatment in the plist, the desktop
        // entry and the unit file.
        std::string folder = root + "/My Apps/100% \"Ravelin\"";
        MakeFolders(folder);
        program = folder + "/RavelinFTP";
        // Leaves a mark when it ever runs: loading must not start it.
        WriteFile(program, "#!/bin/sh\ntouch \"${0%/*}/../../started\"\n");  // root/started
        // Executable, so that a wrong start would succeed and leave its mark.
        chmod(program.c_str(), 0755);
    }
    std::string XmlProgram() const
    {
        std::string out;
        for (char c : program)
            out += c == '"' ? std::string("&quot;") : std::string(1, c);
        return out;
    }
    // The file is named after the label, and rest lands in the same dictionary, after the program
    // arguments.
    std::string WriteAgent(const std::string& label, const std::string& rest)
    {
        std::string path = agents + "/" + label + ".plist";
        WriteFile(path, Plist("<key>Label</key><string>" + label + "</string>\n<key>ProgramArguments</key><array><string>" +
                              XmlProgram() + "</string><string>-scheduled_launch</string></array>\n" + rest));
        return path;
    }
};

TEST_F(LaunchctlStandInTest, RunAtLoadWritesAutostartEntryAndStartsNothing)
{
    std::string path = WriteAgent("com.tarvosoftware.ravelinftp",
                                  "<key>KeepAlive</key><false/>\n<key>RunAtLoad</key><true/>\n");
    ASSERT_EQ(0, RunLaunchctl({"load", "-Fw", path}));
    // Exec is escaped twice: quoting turns a quote into \", and the desktop file's own string
    // rules double that backslash. The percent sign is doubled because a single one starts a field
    // code.
    EXPECT_EQ("[Desktop Entry]\nType=Application\nName=com.tarvosoftware.ravelinftp\nExec=\"" + root +
                  "/My Apps/100%% \\\\\"Ravelin\\\\\"/RavelinFTP\" -scheduled_launch\nTerminal=false\n"
                  "X-GNOME-Autostart-enabled=true\n",
              ReadFile(Autostart("com.tarvosoftware.ravelinftp")));
    EXPECT_EQ(0, RunLaunchctl({"list", "com.tarvosoftware.ravelinftp"}));
    // Autostart needs no systemd unit, so systemctl is not called at all.
    EXPECT_EQ("", SystemctlCalls());
    EXPECT_FALSE(Exists(root + "/started"));
    struct stat st;
    ASSERT_EQ(0, stat((data + "/RavelinFTP/launchctl").c_str(), &st));
    // The mask drops the file type bits; what is left must give access to the owner alone.
    EXPECT_EQ(0700u, st.st_mode & 0777);

    // Loading again replaces the job; unloading takes it down.
    EXPECT_EQ(0, RunLaunchctl({"load", path}));
    EXPECT_EQ(0, RunLaunchctl({"unload", path}));
    EXPECT_FALSE(Exists(Autostart("com.tarvosoftware.ravelinftp")));
    // With the job gone, both list and a second unload report 1.
    EXPECT_EQ(1, RunLaunchctl({"list", "com.tarvosoftware.ravelinftp"}));
    EXPECT_EQ(1, RunLaunchctl({"unload", path}));
}

TEST_F(LaunchctlStandInTest, CalendarIntervalWritesTimerAndEnablesIt)
{
    const std::string label = "com.tarvosoftware.ravelinftp.schedule.LikeSurvey";
    // Each dictionary yields its own OnCalendar line: weekday 1 is Mon, 3 is Wed, and 9 and 5 are
    // padded to 09:05:00.
    std::string path = WriteAgent(label,
                                  "<key>StartCalendarInterval</key><array>\n"
                                  "<dict><key>Weekday</key><integer>1</integer><key>Hour</key><integer>9</integer>"
                                  "<key>Minute</key><integer>5</integer></dict>\n"
                                  "<dict><key>Weekday</key><integer>3</integer><key>Hour</key><integer>9</integer>"
                                  "<key>Minute</key><integer>5</integer></dict>\n</array>\n");
    ASSERT_EQ(0, RunLaunchctl({"load", "-Fw", path}));
    // A unit file needs one level of backslashes, unlike the desktop entry. The percent sign is
    // doubled here because systemd expands specifiers.
    EXPECT_EQ("[Unit]\nDescription=" + label + "\n\n[Service]\nType=exec\nExecStart=\"" + root +
                  "/My Apps/100%% \\\"Ravelin\\\"/RavelinFTP\" \"-scheduled_launch\"\n",
              ReadFile(Unit(label + ".service")));
    EXPECT_EQ("[Unit]\nDescription=" + label +
                  "\n\n[Timer]\nOnCalendar=Mon *-*-* 09:05:00\nOnCalendar=Wed *-*-* 09:05:00\nUnit=" + label +
                  ".service\n\n[Install]\nWantedBy=timers.target\n",
              ReadFile(Unit(label + ".timer")));
    // The reload comes first so that systemd knows the new files when the timer is enabled.
    EXPECT_EQ("--user daemon-reload\n--user enable --now " + label + ".timer\n", SystemctlCalls());
    EXPECT_FALSE(Exists(Autostart(label)));
    EXPECT_FALSE(Exists(root + "/started"));

    // remove takes the label, where unload takes the path of the plist.
    ASSERT_EQ(0, RunLaunchctl({"remove", label}));
    // The record runs on from the load, so its two calls appear again. The timer is disabled
    // before the reload.
    EXPECT_EQ("--user daemon-reload\n--user enable --now " + label + ".timer\n--user disable --now " + label +
                  ".timer\n--user daemon-reload\n",
              SystemctlCalls());
    EXPECT_FALSE(Exists(Unit(label + ".service")));
    EXPECT_FALSE(Exists(Unit(label + ".timer")));
    EXPECT_EQ(1, RunLaunchctl({"list", label}));
}

TEST_F(LaunchctlStandInTest, OneCalendarDictionaryDailyAndYearly)
{
    // A key left out becomes '*': without Hour, minute 15 gives *:15:00, which is every hour.
    // Weekday 0 is Sun.
    struct Case {
        const char* dict;
        const char* onCalendar;
    } cases[] = {
        {"<key>Hour</key><integer>23</integer><key>Minute</key><integer>0</integer>", "*-*-* 23:00:00"},
        {"<key>Month</key><integer>2</integer><key>Day</key><integer>29</integer><key>Hour</key><integer>7</integer>"
         "<key>Minute</key><integer>30</integer>",
         "*-02-29 07:30:00"},
        {"<key>Weekday</key><integer>0</integer><key>Minute</key><integer>15</integer>", "Sun *-*-* *:15:00"},
    };
    for (const Case& c : cases) {
        std::string path = WriteAgent("com.tarvosoftware.ravelinftp.schedule.x",
                                      std::string("<key>StartCalendarInterval</key><dict>") + c.dict + "</dict>\n");
        // All three cases share one label, so each load also replaces the job before it.
        ASSERT_EQ(0, RunLaunchctl({"load", path})) << c.dict;
        std::string timer = ReadFile(Unit("com.tarvosoftware.ravelinftp.schedule.x.timer"));
        // The line breaks on both sides make the whole line match, not just its beginning.
        EXPECT_NE(std::string::npos, timer.find(std::string("\nOnCalendar=") + c.onCalendar + "\n")) << timer;
    }
}

TEST_F(LaunchctlStandInTest, JobsItCannotCarryOutFailAndLeaveNothing)
{
    // Each job has one thing that cannot be carried out: staying alive, an unsupported key, an
    // hour past 23, or a calendar key that is not known.
    struct Case {
        const char* name;
        const char* rest;
        int exit;
    } cases[] = {
        {"keepalive", "<key>KeepAlive</key><true/><key>RunAtLoad</key><true/>", 1},
        {"unknownkey", "<key>StartInterval</key><integer>60</integer>", 1},
        {"badhour", "<key>StartCalendarInterval</key><dict><key>Hour</key><integer>24</integer></dict>", 1},
        {"badweekkey", "<key>StartCalendarInterval</key><dict><key>Second</key><integer>1</integer></dict>", 1},
    };
    for (const Case& c : cases) {
        std::string label = std::string("com.tarvosoftware.ravelinftp.") + c.name;
        std::string path = WriteAgent(label, c.rest);
        EXPECT_EQ(c.exit, RunLaunchctl({"load", "-Fw", path})) << c.name;
        // A refused job must not be registered either, even though its plist lies in the right
        // folder.
        EXPECT_EQ(1, RunLaunchctl({"list", label})) << c.name;
        EXPECT_FALSE(Exists(Autostart(label))) << c.name;
    }

    // A relative program path.
    WriteFile(agents + "/rel.plist", Plist("<key>Label</key><string>rel</string><key>ProgramArguments</key>"
                                           "<array><string>RavelinFTP</string></array><key>RunAtLoad</key><true/>"));
    EXPECT_EQ(1, RunLaunchctl({"load", agents + "/rel.plist"}));
    // A plist outside LaunchAgents, and one reached through a link from it.
    std::string outside = root + "/com.tarvosoftware.ravelinftp.plist";
    // The text comes from a well-formed agent, so its place is the one reason left to refuse it.
    WriteFile(outside, ReadFile(WriteAgent("com.tarvosoftware.ravelinftp.out", "<key>RunAtLoad</key><true/>")));
    EXPECT_EQ(1, RunLaunchctl({"load", outside}));
    // The link's own path lies inside the agents folder; the refusal shows that the place it leads
    // to counts.
    ASSERT_EQ(0, symlink(outside.c_str(), (agents + "/link.plist").c_str()));
    EXPECT_EQ(1, RunLaunchctl({"load", agents + "/link.plist"}));
    EXPECT_EQ(1, RunLaunchctl({"load", agents + "/../../outside.plist"}));
    EXPECT_FALSE(Exists(Autostart("com.tarvosoftware.ravelinftp.out")));
    // Usage errors.
    EXPECT_EQ(2, RunLaunchctl({"load"}));
    // An unknown option is a usage error, reported as 2 before the refusal of rel.plist could give
    // 1.
    EXPECT_EQ(2, RunLaunchctl({"load", "-x", agents + "/rel.plist"}));
    EXPECT_EQ(2, RunLaunchctl({"start", "x"}));
    // The command line is well formed, so this label with a path in it fails with 1, not 2.
    EXPECT_EQ(1, RunLaunchctl({"remove", "../x"}));
    // Not one of the failures above got as far as systemctl.
    EXPECT_EQ("", SystemctlCalls());
}

TEST_F(LaunchctlStandInTest, SystemctlFailureUndoesTheLoad)
{
    const std::string label = "com.tarvosoftware.ravelinftp.schedule.fail";
    // Asks for both autostart and a timer, so a failed load has every kind of file to take back.
    std::string path = WriteAgent(label,
                                  "<key>RunAtLoad</key><true/><key>StartCalendarInterval</key><dict><key>Hour</key>"
                                  "<integer>1</integer><key>Minute</key><integer>2</integer></dict>");
    setenv("RAVELIN_TEST_SYSTEMCTL_EXIT", "1", 1);
    EXPECT_EQ(1, RunLaunchctl({"load", "-Fw", path}));
    // Cleared before the checks, so neither the list call below nor a later test inherits the
    // failure.
    unsetenv("RAVELIN_TEST_SYSTEMCTL_EXIT");
    EXPECT_FALSE(Exists(Unit(label + ".timer")));
    EXPECT_FALSE(Exists(Unit(label + ".service")));
    EXPECT_FALSE(Exists(Autostart(label)));
    // The registry entry has to go as well, or the job would still count as loaded.
    EXPECT_FALSE(Exists(Registry(label)));
    EXPECT_EQ(1, RunLaunchctl({"list", label}));
}

}  // namespace
