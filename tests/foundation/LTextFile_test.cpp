// Whole-file text: loading with byte-order marks, the atomic save against a concurrent reader, a
// locked target, a full disk, and the descriptors' close-on-exec flag.
#include "foundation/LTextFile.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <time.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>

#include "foundation/support/LConcurrentReader.h"
#include "foundation/support/LFileTestFolder.h"

namespace {

// The monotonic clock is not moved by changes to the system time, so differences between two calls
// are real durations.
double Now()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Adds a second process that holds a file lock to the test folder fixture. The child is ended in
// TearDown, before the base class does its own cleaning up, so a test that stops early leaves no
// process behind.
class LTextFileTest : public LFileTestFolder {
protected:
    // -1 means there is no child. TearDown tests for a value above 0 because kill with -1 would
    // signal every process the user may signal.
    pid_t holder = -1;

    // A second process holding an exclusive lock on relative until killed.
    void LockInChild(const std::string& relative)
    {
        // The child writes its byte after flock has returned, so once the read below succeeds the
        // lock is known to be held.
        int ready[2];
        ASSERT_EQ(0, pipe(ready));
        holder = fork();
        ASSERT_GE(holder, 0);
        if (holder == 0) {
            // The file is opened after the fork because a flock lock belongs to the open file: a
            // descriptor of the child's own keeps the lock out of the test process.
            int fd = open(Path(relative).c_str(), O_RDWR);
            flock(fd, LOCK_EX);
            char c = 1;
            ssize_t ignored = write(ready[1], &c, 1);
            (void)ignored;
            // The lock lasts as long as the descriptor stays open, so the child sleeps here until
            // it is killed.
            pause();
            _exit(0);
        }
        // Without this the read below would wait for ever if the child died before writing, as the
        // test itself would still hold the write end.
        close(ready[1]);
        char c;
        ASSERT_EQ(1, read(ready[0], &c, 1));
        close(ready[0]);
    }
    void TearDown() override
    {
        if (holder > 0) {
            kill(holder, SIGKILL);
            waitpid(holder, nullptr, 0);
        }
        LFileTestFolder::TearDown();
    }
    // Looks for names beginning with ".ltmp" in the top folder, not in subfolders. The tests use
    // it to show that a save, whether it worked or failed, left nothing behind.
    bool NoTempFiles()
    {
        bool none = true;
        DIR* d = opendir(root.c_str());
        while (struct dirent* e = readdir(d))
            if (strncmp(e->d_name, ".ltmp", 5) == 0)
                none = false;
        closedir(d);
        return none;
    }
};

// The length is passed explicitly so that zero bytes inside the text are compared too.
std::string Text(const LStringLongTemplate<char>& s) { return std::string(s.c_str(), s.length); }

TEST_F(LTextFileTest, LoadTextReadsEveryByte)
{
    // The count of 6 keeps the part after the zero byte, which a plain literal would lose. The
    // line end must also come back as two characters.
    std::string content("a\0b\r\nc", 6);
    Write("f", content);
    LStringLongTemplate<char> out;
    ASSERT_TRUE(LLoadText(Path("f").c_str(), out));
    EXPECT_EQ(content, Text(out));
    EXPECT_EQ(0, out.data[out.length]);
    Write("empty", "");
    ASSERT_TRUE(LLoadText(Path("empty").c_str(), out));
    EXPECT_EQ(0u, out.length);
}

TEST_F(LTextFileTest, LoadTextFailuresLeaveNoText)
{
    // Starting from "stale" shows that a failed load empties the string, so a caller cannot
    // mistake the previous text for the file's.
    LStringLongTemplate<char> out("stale");
    EXPECT_FALSE(LLoadText(Path("missing").c_str(), out));
    EXPECT_STREQ("", out.c_str());
    MakeFolder("folder");
    out = "stale";
    EXPECT_FALSE(LLoadText(Path("folder").c_str(), out));
    EXPECT_STREQ("", out.c_str());
}

TEST_F(LTextFileTest, ByteOrderMarkTable)
{
    // Rows with zero bytes give their length, since the text would otherwise end at the first one.
    // The literals are split so that a hexadecimal escape does not swallow a following letter such
    // as A. For the surrogate pair, D83D and DE00 give 0x10000 + 0x3D * 0x400 + 0x200 = U+1F600,
    // which is four bytes in UTF-8.
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"\xEF\xBB\xBF"
         "A",
         "A"},
        {std::string("\xFF\xFE"
                     "A\0",
                     4),
         "A"},
        {std::string("\xFE\xFF\0A", 4), "A"},
        {"A", "A"},
        {"", ""},
        {"\xEF\xBB", "\xEF\xBB"},  // too short for the UTF-8 mark
        {std::string("\xFF\xFE"
                     "h\0i\0",
                     6),
         "hi"},
        {std::string("\xFF\xFE"
                     "\xAC\x20",
                     4),
         "\xE2\x82\xAC"},  // U+20AC
        {std::string("\xFE\xFF"
                     "\xD8\x3D\xDE\x00",
                     6),
         "\xF0\x9F\x98\x80"},  // surrogate pair
        {std::string("\xFF\xFE"
                     "A\0B",
                     5),
         "A"},  // odd length: the last byte is ignored
        {std::string("\xFF\xFE", 2), ""},
        {std::string("\xFF\xFE"
                     "A\0\0\0B\0",
                     8),
         "A"},                               // a 0 unit ends the text
        {"plain\xFF\xFE", "plain\xFF\xFE"},  // a mark only counts at the start
    };
    for (const auto& c : cases) {
        Write("bom", c.bytes);
        LStringLongTemplate<char> out;
        // PrintToString makes unprintable bytes readable in a failure message.
        ASSERT_TRUE(LLoadTextAutoChar(Path("bom").c_str(), out)) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(c.text, Text(out)) << ::testing::PrintToString(c.bytes);
    }
}

TEST_F(LTextFileTest, OddUtf16FileIsNotReadPastItsEnd)
{
    // Units with no zero unit anywhere and an odd byte at the end: a converter that looked for a
    // 16-bit terminator would run past the buffer (ASan reports that).
    std::string bytes = "\xFF\xFE";
    // The bytes 78 01 form the little-endian unit 0x0178, which takes two bytes in UTF-8. The file
    // has 2 + 2000 + 1 bytes, and the last one is half a unit that must be dropped.
    for (int i = 0; i < 1000; i++)
        bytes += std::string("x\x01", 2);  // U+0178
    bytes += "y";
    Write("odd", bytes);
    LStringLongTemplate<char> out;
    ASSERT_TRUE(LLoadTextAutoChar(Path("odd").c_str(), out));
    EXPECT_EQ(2000u, out.length);  // 1000 two-byte characters
}

TEST_F(LTextFileTest, SaveTextWritesTheTextAndItsEncodingTag)
{
    ASSERT_TRUE(LSaveText(Path("new.txt").c_str(), "hello\r\n"));
    EXPECT_EQ("hello\r\n", Read("new.txt"));
    char value[64] = {0};
    // getxattr returns the size and adds no terminator. The zeroed array supplies one, so the
    // value can be compared as a string.
    ssize_t n = getxattr(Path("new.txt").c_str(), LTEXTFILE_ENCODING_XATTR, value, sizeof value);
    // File systems without extended attributes report ENOTSUP, and the tag is then not checked.
    // Any other error leaves n at -1 and fails the comparison with 15.
    if (n >= 0 || errno != ENOTSUP) {
        EXPECT_EQ(15, n);
        EXPECT_STREQ("utf-8;134217984", value);
    }
    EXPECT_TRUE(NoTempFiles());
    LStringLongTemplate<char> empty;
    ASSERT_TRUE(LSaveTextAsUTF8(Path("new.txt").c_str(), empty));
    EXPECT_EQ("", Read("new.txt"));
}

TEST_F(LTextFileTest, SaveTextModes)
{
    // The mask belongs to the whole process, so it is fixed at 022 to make the result predictable
    // (0666 without 022 is 0644) and put back before an assertion can leave the test.
    mode_t old = umask(022);
    bool saved = LSaveText(Path("fresh").c_str(), "x");
    umask(old);
    ASSERT_TRUE(saved);
    EXPECT_EQ(0644u, Mode("fresh"));
    Write("private", "old", 0600);
    ASSERT_TRUE(LSaveText(Path("private").c_str(), "new"));
    EXPECT_EQ(0600u, Mode("private"));  // an existing file keeps its permissions
}

TEST_F(LTextFileTest, SaveTextThroughALinkKeepsTheLink)
{
    MakeFolder("real");
    Write("real/settings", "old");
    Link("real/settings", "link");
    // A rename onto the link's own path would turn it into a plain file, so the save has to work
    // on the file the link points to.
    ASSERT_TRUE(LSaveText(Path("link").c_str(), "new"));
    EXPECT_TRUE(IsLink("link"));
    EXPECT_EQ("new", Read("real/settings"));
}

TEST_F(LTextFileTest, SaveTextRefusesWhatItCannotSave)
{
    EXPECT_FALSE(LSaveText("", "x"));
    EXPECT_FALSE(LSaveText(Path("no-folder/f").c_str(), "x"));
    MakeFolder("folder");
    EXPECT_FALSE(LSaveText(Path("folder").c_str(), "x"));
    EXPECT_TRUE(IsFolder("folder"));
    // A name of 260 characters is longer than the 255 bytes that common Linux file systems allow.
    std::string longPath = root + "/" + std::string(260, 'n');
    EXPECT_FALSE(LSaveText(longPath.c_str(), "x"));
    EXPECT_TRUE(NoTempFiles());
}

TEST_F(LTextFileTest, SaveTextWhileAnotherProcessHoldsTheLock)
{
    Write("locked", "old content");
    LockInChild("locked");
    double start = Now();
    EXPECT_FALSE(LSaveText(Path("locked").c_str(), "new content"));
    // The save keeps trying for a while and then gives up: more than 0.4 s shows that it waited,
    // less than 2 s that it does not hang on a lock that is never released.
    double elapsed = Now() - start;
    EXPECT_GT(elapsed, 0.4);
    EXPECT_LT(elapsed, 2.0);
    EXPECT_EQ("old content", Read("locked"));
    EXPECT_TRUE(NoTempFiles());
}

// Saves in a child whose file size limit (4096 bytes) the text passes: the disk is "full".
int SaveWithFileSizeLimit(const std::string& path, const std::string& text)
{
    // The limit is set in a child because it applies to the whole process, and an ordinary user
    // cannot raise a lowered hard limit again.
    pid_t pid = fork();
    if (pid == 0) {
        // By default this signal ends the process. When it is ignored, the write past the limit
        // returns an error that the save can handle.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The exit status carries the result back: 0 for saved, 1 for refused. A child ended by a
        // signal shows up as -1 below.
        _exit(LSaveText(path.c_str(), text.c_str()) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(LTextFileTest, FullDiskKeepsTheOldFileWhole)
{
    Write("doc", "the old text");
    // 10000 bytes pass the limit of 4096, so the write fails part of the way through. The old file
    // must be untouched, and a new one must not appear at all.
    EXPECT_EQ(1, SaveWithFileSizeLimit(Path("doc"), std::string(10000, 'n')));
    EXPECT_EQ("the old text", Read("doc"));
    EXPECT_EQ(1, SaveWithFileSizeLimit(Path("new-doc"), std::string(10000, 'n')));
    EXPECT_FALSE(Exists("new-doc"));
    EXPECT_TRUE(NoTempFiles());
    // A short text succeeds under the same limit, which shows that the size caused the failures
    // above.
    EXPECT_EQ(0, SaveWithFileSizeLimit(Path("doc"), "short"));
    EXPECT_EQ("short", Read("doc"));
}

// Gives LLoadText the form the concurrent reader expects. The text is copied by length, so a
// partial result is not hidden by a terminator.
bool LoadWithLLoadText(const std::string& path, std::string& out)
{
    LStringLongTemplate<char> text;
    if (!LLoadText(path.c_str(), text))
        return false;
    out.assign(text.c_str(), text.length);
    return true;
}

TEST_F(LTextFileTest, ConcurrentReadersSeeTheOldOrTheNewTextNeverAPart)
{
    // The texts differ in both letter and length, so a mixture or a shortened copy matches
    // neither.
    std::string a(300000, 'a'), b(100000, 'b');
    // The file has to hold one of the two expected texts before the readers start.
    ASSERT_TRUE(LSaveText(Path("shared").c_str(), a.c_str()));
    LConcurrentReader plain(Path("shared"), {a, b}, LConcurrentReaderPlainRead);
    LConcurrentReader locking(Path("shared"), {a, b}, LoadWithLLoadText);
    ASSERT_TRUE(plain.Started());
    ASSERT_TRUE(locking.Started());
    // Even rounds write b and odd ones a. As the file starts with a, each save changes the
    // content.
    for (int i = 0; i < 60; i++)
        ASSERT_TRUE(LSaveText(Path("shared").c_str(), (i % 2 ? a : b).c_str()));
    unsigned reads, torn, unreadable;
    plain.Finish(reads, torn, unreadable);
    // Without at least one read, the zero counts below would prove nothing.
    EXPECT_GT(reads, 0u);
    EXPECT_EQ(0u, torn);
    EXPECT_EQ(0u, unreadable);
    locking.Finish(reads, torn, unreadable);
    EXPECT_GT(reads, 0u);
    EXPECT_EQ(0u, torn);
    EXPECT_EQ(0u, unreadable);
}

// Every descriptor of this process not in before must be close-on-exec.
std::string DescriptorsWithoutCloseOnExec(const std::set<int>& before)
{
    std::string found;
    DIR* d = opendir("/proc/self/fd");
    // Listing the folder needs a descriptor of its own, which shows up in the result and has to be
    // left out.
    int own = dirfd(d);
    while (struct dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        int fd = atoi(e->d_name);
        if (fd == own || before.count(fd))
            continue;
        int flags = fcntl(fd, F_GETFD);
        // A negative result means the descriptor was closed after it was listed, so there is
        // nothing to report.
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            found += std::string(e->d_name) + " ";
    }
    closedir(d);
    return found;
}

std::set<int> OpenDescriptors()
{
    // Each snapshot includes the descriptor used for the listing itself, so the sizes of two
    // snapshots can be compared directly.
    std::set<int> fds;
    DIR* d = opendir("/proc/self/fd");
    while (struct dirent* e = readdir(d))
        if (e->d_name[0] != '.')
            fds.insert(atoi(e->d_name));
    closedir(d);
    return fds;
}

TEST_F(LTextFileTest, DescriptorsHeldDuringLoadAndSaveAreCloseOnExec)
{
    Write("locked", "x");
    LockInChild("locked");
    // Taken after the child was started, so that the descriptors left over from that step are not
    // blamed on the calls.
    std::set<int> before = OpenDescriptors();
    // While each call waits for the lock, its descriptors are open: look at them from a thread.
    for (int kind = 0; kind < 2; kind++) {
        std::atomic<bool> done(false);
        // The call runs in its own thread because it blocks on the lock, and the descriptors can
        // be looked at only during that wait.
        std::thread call([&] {
            LStringLongTemplate<char> out;
            if (kind == 0)
                LSaveText(Path("locked").c_str(), "y");
            else
                LLoadText(Path("locked").c_str(), out);
            done = true;
        });
        // Looked at once the call holds a descriptor of its own (it then waits for the lock).
        std::set<int> now = before;
        // Polls about once a millisecond, for roughly 3 s at least, until the number of
        // descriptors rises.
        for (int i = 0; i < 3000 && now.size() <= before.size(); ++i) {
            usleep(1000);
            now = OpenDescriptors();
        }
        // A failure must not leave the test here: destroying a thread that has not been joined
        // ends the program.
        EXPECT_GT(now.size(), before.size()) << "the call opened nothing while it waited";
        std::string bad = DescriptorsWithoutCloseOnExec(before);
        // The save gives up by itself, and the lock is still needed for the second round, so the
        // child is killed only while the load is waiting.
        if (kind == 1) {
            // Let the load go on instead of waiting out its 5 s.
            kill(holder, SIGKILL);
            waitpid(holder, nullptr, 0);
            // The child has been collected, and its process id may be used again. Resetting it
            // keeps TearDown from signalling a stranger.
            holder = -1;
        }
        call.join();
        EXPECT_TRUE(done);
        EXPECT_EQ("", bad) << (kind == 0 ? "LSaveText" : "LLoadText");
    }
}

}  // namespace
