// The daily log: line format, masking, day changes (injected clock), a second process holding
// the day's file, permissions, the pane, and lines from many threads.
#include <gtest/gtest.h>

#include "support/ScopedEnv.h"
#include "support/TestTime.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/LLog.h"

namespace {

// The time the log sees. SetUp puts it to noon on 2024-10-30 and tests move it by assignment; it
// isn't locked, so it must not change while several threads are logging.
time_t gFakeNow = 0;
time_t FakeClock() { return gFakeNow; }

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the \r\n line ends, which the expected texts spell out.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct PaneLine {
    std::string time;
    std::string text;
    int level;
};

// A pane that records what the log hands it.
class RecordingPane {
public:
    std::mutex mutex;
    std::vector<PaneLine> lines;

    // Copies both texts into strings, so the record doesn't depend on how long the caller's
    // buffers live. The lock is needed because lines can be logged from several threads.
    void DisplayStatus(const char* timeText, const char* text, unsigned char level)
    {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back({timeText, text, level});
    }
};

class LLogTest : public ::testing::Test {
protected:
    std::string folder;
    // Pins local time to UTC, so that the times and day names in the expected texts match TestUtc
    // on a machine in any zone.
    ScopedTimeZone zone{"UTC"};

    void SetUp() override
    {
        char pattern[] = "/tmp/lloglogtest-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder = pattern;
        // gLLog is one object shared by the tests, so folder, clock and enabled state are set anew
        // before each one.
        gLLog.SetEnabled(true);
        gLLog.SetFolder(folder.c_str());
        gLLog.SetClock(FakeClock);
        gFakeNow = TestUtc(2024, 10, 30, 12, 0, 0);
    }
    void TearDown() override
    {
        // Closing first lets go of the day's file and its lock before the folder is deleted.
        gLLog.CloseFile();
        gLLog.SetClock(nullptr);
        gLLog.SetFolder(folder.c_str());  // never the user's own folder after a test
        std::filesystem::remove_all(folder);
    }
    std::string DayFile(const char* date) const { return folder + "/" + date + " Ravelin FTP Log.txt"; }

    // True when someone (this log) holds the file's lock.
    static bool IsLocked(const std::string& path)
    {
        // flock ties a lock to one opening of the file, so this second descriptor conflicts with
        // the log's own even inside the same process. A missing file counts as not locked.
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0;
        // If the probe did get the lock, closing the descriptor gives it back at once.
        close(fd);
        return locked;
    }
};

}  // namespace

// A password becomes one '*' per character: "p\xC3\xA4ss" is five bytes but four characters, so
// four stars. PASS is recognised in either case, and what follows the line end is dropped. Other
// commands keep their leading blanks and lose the trailing ones.
TEST(LLogFormatTest, MaskingTable)
{
    const std::string longCommand = "SITE " + std::string(600, 'x');
    // "Command: PASS " takes 14 of the 519 usable characters, so 505 stars fit for the 600
    // letters. Cutting the line must not bring any of the password back.
    const std::string longPassword = "PASS " + std::string(600, 'p');
    struct Row {
        std::string command;
        std::string logged;
    } rows[] = {
        {"PASS secret\r\n", "Command: PASS ******"},
        {"PASS s3cr3t", "Command: PASS ******"},
        {"PASS \r\n", "Command: PASS "},
        {"PASS", "Command: PASS "},
        {"pass abc\r\n", "Command: PASS ***"},
        {"PASS p\xC3\xA4ss\r\nextra", "Command: PASS ****"},  // one '*' per character, up to the line end
        {"USER bob\r\n", "Command: USER bob"},
        {"  NOOP \t\r\n", "Command:   NOOP"},
        {longCommand, ("Command: " + longCommand).substr(0, 519)},
        {longPassword, "Command: PASS " + std::string(519 - 14, '*')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        // One byte of the 520 is the terminating zero, which is why the long rows expect 519
        // characters.
        char out[520];
        LLogFormatFtpCommand(out, sizeof(out), row.command.c_str());
        EXPECT_EQ(row.logged, out);
        EXPECT_EQ(std::string::npos, std::string(out).find("secret"));
    }
    char out[520];
    LLogFormatFtpResponse(out, sizeof(out), "230 OK\r\n");
    EXPECT_STREQ("Response:  230 OK", out);
}

TEST_F(LLogTest, LineFormatAndLevels)
{
    // The pane registers with the log while it exists, so it receives the same lines as the file.
    LLogWindowTemplate<RecordingPane> pane;
    gFakeNow = TestUtc(2024, 10, 30, 9, 5, 7);
    LOG("");
    LOG(nullptr);
    EXPECT_FALSE(gLLog.IsFileOpen());  // an empty line opens nothing
    LOG("plain");
    LOG("two ", "parts");
    LOGERROR("error");
    LOGWARNF("warn %d %s", 5, "x");
    LOGINFO("info");
    LOGFTPCOMMAND("PASS hidden\r\n");
    LOGFTPRESPONSE("230 OK\r\n");
    // The format pads to five places with zeros, giving "002.5", which shows that the arguments
    // reach printf-style formatting unchanged.
    LOGERRORF("%05.1f", 2.5);
    EXPECT_EQ("09:05:07 plain\r\n"
              "09:05:07 two parts\r\n"
              "09:05:07 error\r\n"
              "09:05:07 warn 5 x\r\n"
              "09:05:07 info\r\n"
              "09:05:07 Command: PASS ******\r\n"
              "09:05:07 Response:  230 OK\r\n"
              "09:05:07 002.5\r\n",
              ReadFile(DayFile("2024-10-30")));
    std::vector<int> levels;
    for (const PaneLine& line : pane.lines) {
        EXPECT_EQ("09:05:07", line.time);
        levels.push_back(line.level);
    }
    // Levels in the order logged: 0 for the two plain lines, then 1 error, 2 warning, 3 info, 4
    // FTP command, 5 FTP response and again 1. The empty and null calls at the start add no entry.
    EXPECT_EQ((std::vector<int>{0, 0, 1, 2, 3, 4, 5, 1}), levels);
}

TEST_F(LLogTest, FormattedLinesAreCutAt511BytesOthersAreNot)
{
    const std::string text(600, 'a');
    // LOGF formats into a limited buffer and keeps 511 of the 600 letters; LOG below passes its
    // text through whole.
    LOGF("%s", text.c_str());
    LOG(text.c_str());
    // 510 ASCII bytes and a two-byte character: the cut does not split it
    const std::string accented = std::string(510, 'b') + "\xC3\xA9" + "tail";
    // Byte 511 would be the first half of the accented character, so the cut moves back to 510
    // bytes. Half a character would make the log invalid UTF-8.
    LOGF("%s", accented.c_str());
    EXPECT_EQ("12:00:00 " + text.substr(0, 511) + "\r\n" +
                  "12:00:00 " + text + "\r\n" +
                  "12:00:00 " + std::string(510, 'b') + "\r\n",
              ReadFile(DayFile("2024-10-30")));
}

TEST_F(LLogTest, DayChangeSwitchesFile)
{
    gFakeNow = TestUtc(2024, 10, 30, 23, 59, 59);
    LOG("last of the day");
    EXPECT_TRUE(IsLocked(DayFile("2024-10-30")));
    // Only two seconds pass, but the date changes. The switch happens with the next logged line,
    // not when the clock moves.
    gFakeNow = TestUtc(2024, 10, 31, 0, 0, 1);
    LOG("first of the next");
    EXPECT_FALSE(IsLocked(DayFile("2024-10-30")));  // closed and unlocked
    EXPECT_TRUE(IsLocked(DayFile("2024-10-31")));
    EXPECT_EQ("23:59:59 last of the day\r\n", ReadFile(DayFile("2024-10-30")));
    EXPECT_EQ("00:00:01 first of the next\r\n", ReadFile(DayFile("2024-10-31")));

    // the same day of the month a month later is another day
    gFakeNow = TestUtc(2024, 11, 30, 8, 0, 0);
    LOG("a month later");
    // Day and month are the same as before and only the year differs, so the check for a new day
    // has to compare the full date.
    gFakeNow = TestUtc(2025, 11, 30, 8, 0, 0);
    LOG("a year later");
    EXPECT_EQ("08:00:00 a month later\r\n", ReadFile(DayFile("2024-11-30")));
    EXPECT_EQ("08:00:00 a year later\r\n", ReadFile(DayFile("2025-11-30")));

    // appending, never truncating
    gFakeNow = TestUtc(2024, 10, 30, 23, 59, 59);
    LOG("back again");
    EXPECT_EQ("23:59:59 last of the day\r\n23:59:59 back again\r\n", ReadFile(DayFile("2024-10-30")));
}

// The pipes keep both processes in step: the child reports 'L' once it holds the lock, and it
// keeps the lock until the parent writes a byte. No sleeps are needed for the order of events.
TEST_F(LLogTest, SecondProcessHoldingTheDayFileDoesNotStallEveryLine)
{
    const std::string path = DayFile("2024-10-30");
    int toChild[2], toParent[2];
    ASSERT_EQ(0, pipe(toChild));
    ASSERT_EQ(0, pipe(toParent));
    // A separate process stands in for another running instance. The log has no file open at this
    // point, so the child inherits no descriptor of the day's file.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // the "first instance": holds today's file until told to let go
        const int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
        // 'F' reports that opening or locking failed; the parent then stops at its check for 'L'
        // instead of testing without a rival.
        char c = (fd >= 0 && flock(fd, LOCK_EX) == 0) ? 'L' : 'F';
        if (write(toParent[1], &c, 1) != 1)
            _exit(2);
        if (read(toChild[0], &c, 1) != 1)
            _exit(2);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(1, read(toParent[0], &c, 1));
    ASSERT_EQ('L', c);

    LLogWindowTemplate<RecordingPane> pane;
    LOG("one");  // waits for the lock once and gives up
    EXPECT_FALSE(gLLog.IsFileOpen());

    c = 'x';
    ASSERT_EQ(1, write(toChild[1], &c, 1));  // the other process lets go
    int status = 0;
    // The lock goes when the child ends and its descriptor is closed, so waiting for it makes sure
    // the file is free before the next attempt.
    ASSERT_EQ(child, waitpid(child, &status, 0));

    // The retry interval works out at 60 seconds: "one" is logged at 12:00:00, "two" a second
    // before the interval ends at 12:00:59, and "three" at 12:01:00. By "two" the lock is already
    // free, so a closed file proves that no attempt was made.
    gFakeNow += LLog::kLockRetrySeconds - 1;
    LOG("two");  // within the retry interval: not even tried
    EXPECT_FALSE(gLLog.IsFileOpen());
    gFakeNow += 1;
    LOG("three");
    EXPECT_TRUE(gLLog.IsFileOpen());
    // Lines logged while the file was held aren't written later; they only reached the pane.
    EXPECT_EQ("12:01:00 three\r\n", ReadFile(path));
    ASSERT_EQ(3u, pane.lines.size());  // the pane showed every line
    EXPECT_EQ("one", pane.lines[0].text);
    EXPECT_EQ("two", pane.lines[1].text);
    close(toChild[0]);
    close(toChild[1]);
    close(toParent[0]);
    close(toParent[1]);
}

TEST_F(LLogTest, UserLogFolderIs0700AndFilesAre0600)
{
    ScopedEnv home("HOME", folder.c_str());
    ScopedEnv data("XDG_DATA_HOME", (folder + "/data").c_str());
    // With this mask new files would normally get 0644 and folders 0755, so the strict modes
    // checked below must come from the log itself.
    const mode_t oldMask = umask(022);
    std::filesystem::create_directories(folder + "/data/RavelinFTP/Logs");  // left by an older run, 0755
    chmod((folder + "/data/RavelinFTP/Logs").c_str(), 0755);
    gLLog.SetFolder("");
    LOG("into the user's folder");
    const std::string logs = gLLog.GetFolder();
    // The mask belongs to the whole process and is put back before the first ASSERT, which could
    // leave the test early.
    umask(oldMask);

    EXPECT_EQ(folder + "/data/RavelinFTP/Logs", logs);
    struct stat st;
    ASSERT_EQ(0, stat(logs.c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 0777);
    ASSERT_EQ(0, stat((logs + "/2024-10-30 Ravelin FTP Log.txt").c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
}

TEST_F(LLogTest, PaneIsNotCalledAfterItGoes)
{
    {
        // The inner scope destroys the pane while the log goes on, which has to unregister it.
        LLogWindowTemplate<RecordingPane> pane;
        LOG("seen");
        EXPECT_EQ(1u, pane.lines.size());
    }
    LOG("after the pane");  // would touch a destroyed pane (ASan) if it were still registered
    gLLog.SetEnabled(false);
    LOG("disabled");
    gLLog.SetEnabled(true);
    EXPECT_EQ("12:00:00 seen\r\n12:00:00 after the pane\r\n", ReadFile(DayFile("2024-10-30")));
}

TEST_F(LLogTest, LinesFromManyThreadsNeverInterleave)
{
    std::vector<std::thread> threads;
    // Each thread writes 200 lines ending in 100 copies of its own letter, 'a' for thread 0 up to
    // 'h' for thread 7, so foreign bytes inside a line would show. The lines stay well below the
    // 511-byte limit.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                LOGF("thread %d line %d %s", t, i, std::string(100, 'a' + t).c_str());
        });
    for (std::thread& thread : threads)
        thread.join();
    std::istringstream in(ReadFile(DayFile("2024-10-30")));
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        int t = -1, i = -1;
        // The two numbers are read from the line and the whole line is rebuilt from them for
        // comparison. The order between threads is left open; only whole lines and their total of
        // 8 x 200 = 1600 count.
        ASSERT_EQ(2, sscanf(line.c_str(), "12:00:00 thread %d line %d", &t, &i)) << line;
        const std::string expected = "12:00:00 thread " + std::to_string(t) + " line " + std::to_string(i) + " " +
                                     std::string(100, 'a' + t) + "\r";
        ASSERT_EQ(expected, line);
        ++count;
    }
    EXPECT_EQ(1600, count);
}
