// Real crashes of a helper linked with the crash capture: a null write on the main thread and a
// stack overflow on an LThread. Each writes a report, starts the "-crashhandler" child and dies
// of SIGSEGV.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "foundation/LProcessSpawn.h"
#include "foundation/support/LSettingsTestFolders.h"
#include "support/ScopedEnv.h"

namespace {

class CrashCaptureTest : public LSettingsTestFolders {};

std::vector<std::string> Reports(const std::string& folder)
{
    std::vector<std::string> out;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') out.push_back(e->d_name);
        closedir(d);
    }
    return out;
}

TEST_F(CrashCaptureTest, CrashWritesReportStartsHandlerAndDiesOfItsSignal)
{
    for (const char* how : {"null-write", "recursion"}) {
        SCOPED_TRACE(how);
        std::string log = root + "/" + how + ".log";
        ScopedEnv env("RAVELIN_TEST_CRASH_LOG", log.c_str());
        const char* argv[] = {RAVELIN_CRASH_HELPER, how, nullptr};
        pid_t pid;
        int status = 0;
        ASSERT_TRUE(LProcessSpawn(pid, argv[0], argv, -1, -1));
        ASSERT_TRUE(LProcessWaitChild(pid, status));
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
        EXPECT_EQ(SIGSEGV, WTERMSIG(status));
        EXPECT_FALSE(WCOREDUMP(status));

        std::string folder = home + "/Library/Logs/DiagnosticReports";
        struct stat st;
        ASSERT_EQ(0, stat(folder.c_str(), &st));
        EXPECT_EQ(0700u, st.st_mode & 0777);
        std::vector<std::string> reports = Reports(folder);
        ASSERT_EQ(1u, reports.size());
        const std::string& name = reports[0];
        EXPECT_EQ(0u, name.find("RavelinFTP_"));
        EXPECT_EQ(name.size() - 6, name.find(".crash"));
        std::string report = ReadFile(folder + "/" + name);
        EXPECT_NE(std::string::npos, report.find("Process:               RavelinFTP [" + std::to_string(pid) + "]\n"))
            << report;
        EXPECT_NE(std::string::npos, report.find(std::string("\nPath:                  ") + RAVELIN_CRASH_HELPER + "\n"));
        EXPECT_NE(std::string::npos, report.find("\nIdentifier:            com.tarvosoftware.ravelinftp\n"));
        EXPECT_NE(std::string::npos, report.find("\nVersion:               5.00\n"));
        EXPECT_NE(std::string::npos, report.find("\nSignal:                SIGSEGV (11)\n"));
        // The hand-made date is the local time: read back with mktime it is the report's mtime.
        ASSERT_EQ(0, stat((folder + "/" + name).c_str(), &st));
        size_t date = report.find("\nDate/Time:             ");
        ASSERT_NE(std::string::npos, date);
        struct tm t = {};
        ASSERT_EQ(6, sscanf(report.c_str() + date + 24, "%d-%d-%d %d:%d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour,
                            &t.tm_min, &t.tm_sec));
        t.tm_year -= 1900;
        t.tm_mon -= 1;
        t.tm_isdst = -1;
        EXPECT_LE(llabs((long long)mktime(&t) - (long long)st.st_mtime), 2) << report;
        // The main thread's id is the process id; the LThread's is another.
        size_t at = report.find("\nCrashed Thread:        ");
        ASSERT_NE(std::string::npos, at);
        long thread = atol(report.c_str() + at + 24);
        EXPECT_GT(thread, 0);
        EXPECT_EQ(std::string(how) == "null-write", thread == (long)pid) << thread;

        // The crash handler ran as { exe, "-crashhandler" } and found the report.
        for (int i = 0; i < 500 && stat(log.c_str(), &st) != 0; i++)
            usleep(20000);
        EXPECT_EQ(std::string("arg ") + RAVELIN_CRASH_HELPER + "\narg -crashhandler\nreport " + name + "\n",
                  ReadFile(log));
        unlink((folder + "/" + name).c_str());
    }
}

}  // namespace
