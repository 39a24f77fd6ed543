/*
 * Builds throwaway application bundles under /tmp and launches them through
 * LLaunchApplicationWithCocoa, checking the returned code, the status text and the processes that
 * result. The fixture makes and removes the folder, and MakeBundle fills it with a shell script as
 * the bundle's program. Started programs run on their own, so a test sees their work either
 * through a file it polls for or by looking in /proc. The codes expected here are 0 for success, 1
 * for a stopped job and 2 for a bundle that can't be run.
 */
#include "foundation/LLaunchApplication.h"

#include <dirent.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "foundation/LThread.h"

namespace {

class StatusJob : public LProcessInterfaceVoid {
public:
    std::string status;
    int line = -1;
    void SetStatus(const char* text, int l) override
    {
        status = text;
        line = l;
    }
};

class StoppedJob : public LThread {
public:
    // The stop signal is set before the job is handed over, so the launch finds it already
    // stopped; no thread has to run for that.
    StoppedJob() { stop.Signal(); }
    void ThreadFunction() override {}
};

// How many processes run the program.
int CountProcessesOf(const std::string& program)
{
    int n = 0;
    DIR* proc = opendir("/proc");
    while (struct dirent* entry = proc ? readdir(proc) : nullptr) {
        char target[4096];
        const std::string link = std::string("/proc/") + entry->d_name + "/exe";
        // readlink writes no terminating zero, so the string below is built from the returned
        // length.
        const ssize_t len = readlink(link.c_str(), target, sizeof target - 1);
        if (len > 0 && program == std::string(target, (size_t)len)) ++n;
    }
    if (proc) closedir(proc);
    return n;
}

// A bundle folder with a program in Contents/MacOS.
class LaunchTest : public ::testing::Test {
protected:
    std::string root;
    void SetUp() override
    {
        char tmpl[] = "/tmp/ravelin-launch-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        root = tmpl;
    }
    void TearDown() override
    {
        // FTW_DEPTH visits a folder's contents before the folder itself, because remove only
        // deletes empty folders. FTW_PHYS keeps the walk from following symbolic links out of the
        // test folder.
        nftw(
            root.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    std::string MakeBundle(const std::string& name, const std::string& script)
    {
        const std::string bundle = root + "/" + name + ".app";
        mkdir(bundle.c_str(), 0755);
        mkdir((bundle + "/Contents").c_str(), 0755);
        mkdir((bundle + "/Contents/MacOS").c_str(), 0755);
        const std::string program = bundle + "/Contents/MacOS/" + name;
        // The temporary stream closes the file at the end of this statement. Linux refuses to
        // execute a file that is still open for writing.
        std::ofstream(program) << "#!/bin/sh\n"
                               << script;
        chmod(program.c_str(), 0755);
        return bundle;
    }
    static std::string ReadWhenThere(const std::string& path)
    {
        // Waits up to 300 x 10 ms, about 3 seconds. The closing newline marks the text as
        // complete; on a timeout the result is empty and the caller's comparison fails.
        for (int i = 0; i < 300; ++i) {
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            if (!text.str().empty() && text.str().back() == '\n') return text.str();
            usleep(10000);
        }
        return "";
    }
};

}  // namespace

TEST_F(LaunchTest, LaunchesTheBundleProgramWithSplitArguments)
{
    const std::string out = root + "/args";
    // The script prints one argument per line into a .tmp file and then renames it, so the polling
    // reader can't see half of the output.
    const std::string bundle = MakeBundle("Fake", "printf '%s\\n' \"$@\" > '" + out + ".tmp'; mv '" + out + ".tmp' '" + out + "'\n");
    StatusJob job;
    // Quotes and the backslash group words as in a shell, but $(id) has to arrive as plain text,
    // which shows that no shell expands the arguments.
    EXPECT_EQ(0, LLaunchApplicationWithCocoa(job, bundle.c_str(), "one \"two words\" th\\ ree $(id)", true));
    EXPECT_EQ("Launching Fake", job.status);
    EXPECT_EQ(0, job.line);
    EXPECT_EQ("one\ntwo words\nth ree\n$(id)\n", ReadWhenThere(out));
}

TEST_F(LaunchTest, MissingOrBrokenBundleFails)
{
    StatusJob job;
    EXPECT_EQ(2, LLaunchApplicationWithCocoa(job, (root + "/Nothing.app").c_str(), "", true));
    // The status is set even though the launch fails, and it shows the bundle's name without
    // folder and extension.
    EXPECT_EQ("Launching Nothing", job.status);
    const std::string bundle = MakeBundle("NoExec", "exit 0\n");
    chmod((bundle + "/Contents/MacOS/NoExec").c_str(), 0644);
    EXPECT_EQ(2, LLaunchApplicationWithCocoa(job, bundle.c_str(), nullptr, true));
    EXPECT_EQ(2, LLaunchApplicationWithCocoa(job, nullptr, nullptr, true));
}

TEST_F(LaunchTest, StoppedJobGivesOne)
{
    const std::string bundle = MakeBundle("Quick", "exit 0\n");
    StoppedJob job;
    EXPECT_EQ(1, LLaunchApplicationWithCocoa(job, bundle.c_str(), "", true));
}

TEST_F(LaunchTest, WithoutNewInstanceARunningProgramIsNotStartedAgain)
{
    // A real executable as the bundle's program, so that the running process can be recognised.
    const std::string bundle = MakeBundle("Sleeper", "");
    const std::string program = bundle + "/Contents/MacOS/Sleeper";
    {
        // The inner scope closes both streams before the copy is made executable and started.
        std::ifstream from("/bin/sleep", std::ios::binary);
        std::ofstream to(program, std::ios::binary | std::ios::trunc);
        to << from.rdbuf();
    }
    chmod(program.c_str(), 0755);
    LProcessInterfaceVoid job;
    // The first call starts one process, the second finds it running and starts none but still
    // returns 0, and the third asks for a new instance. That makes 2, provided the count is taken
    // before the first 0.3 second sleep ends.
    EXPECT_EQ(0, LLaunchApplicationWithCocoa(job, bundle.c_str(), "0.3", true));
    EXPECT_EQ(0, LLaunchApplicationWithCocoa(job, bundle.c_str(), "0.3", false));
    EXPECT_EQ(0, LLaunchApplicationWithCocoa(job, bundle.c_str(), "0.3", true));
    EXPECT_EQ(2, CountProcessesOf(program));
}

TEST(LLaunchApplicationGetProgramTest, PlainExecutableIsItsOwnProgram)
{
    char out[4096];
    EXPECT_TRUE(LLaunchApplicationGetProgram("/bin/sh", out, sizeof out));
    EXPECT_STREQ("/bin/sh", out);
    EXPECT_FALSE(LLaunchApplicationGetProgram("/tmp", out, sizeof out));
    // The buffer still held "/bin/sh" from the call above, so this shows that a failure clears it.
    EXPECT_STREQ("", out);
}
