// The promised-files receiving job against a helper process that writes into the receiving folder.
#include "gui/LMacPasteBoardPromisedFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/TestUnprivileged.h"

namespace {

// A child process that holds and writes files on command, one line per command, answering "ok":
//   lock NAME      create NAME and hold it under LOCK_EX
//   append NAME N  append N bytes to the held NAME
//   unlock NAME    close the held NAME
//   put NAME N     write NAME unlocked with N bytes (replacing it)
class Writer {
public:
    // Sets up one pipe for commands and one for replies, then forks. A separate process is needed
    // so that the job meets locks held by somebody else.
    explicit Writer(const std::string& folder)
    {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) abort();
        pid_ = fork();
        if (pid_ == 0) {
            // If the child kept its copy of the command pipe's write end, it would never see end
            // of file, and the destructor would wait for ever.
            close(in[1]);
            close(out[0]);
            Serve(folder, in[0], out[1]);
            // _exit skips the exit handlers and the buffered output that the child inherited from
            // the test program.
            _exit(0);
        }
        close(in[0]);
        close(out[1]);
        to_ = in[1];
        from_ = out[0];
    }
    ~Writer()
    {
        // Closing the command pipe has to come before waitpid, because end of file is what ends
        // the child's loop. Locks still held are released when the child exits.
        close(to_);
        close(from_);
        int st;
        waitpid(pid_, &st, 0);
    }
    // Returns only after the child has answered, so the lock or the bytes are in place when the
    // test goes on. It gives false if the child has left its loop after a failed command.
    bool Do(const std::string& command)
    {
        std::string line = command + "\n";
        if (write(to_, line.data(), line.size()) != (ssize_t)line.size()) return false;
        char reply[3] = {};
        return read(from_, reply, 3) == 3 && memcmp(reply, "ok\n", 3) == 0;
    }

private:
    static void Serve(const std::string& folder, int in, int out)
    {
        FILE* f = fdopen(in, "r");
        std::map<std::string, int> held;
        char line[512];
        while (fgets(line, sizeof line, f) != nullptr) {
            char verb[16], name[256];
            long n = 0;
            // Two matched fields are enough, because lock and unlock carry no count and n then
            // stays 0. Names end at the first space.
            if (sscanf(line, "%15s %255s %ld", verb, name, &n) < 2) break;
            std::string path = folder + "/" + name;
            std::string bytes(n, 'x');
            if (strcmp(verb, "lock") == 0) {
                int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                flock(fd, LOCK_EX);
                held[name] = fd;
            } else if (strcmp(verb, "append") == 0) {
                // The descriptor stays open between commands, so each append continues where the
                // last one ended, still under the lock.
                if (write(held[name], bytes.data(), n) != n) break;
            } else if (strcmp(verb, "unlock") == 0) {
                // This is the only descriptor for that open file, so closing it also drops the
                // lock.
                close(held[name]);
                held.erase(name);
            } else if (strcmp(verb, "put") == 0) {
                int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (write(fd, bytes.data(), n) != n) break;
                // A rewrite within the same second and size class must still show as a change.
                struct timespec t[2] = {{0, UTIME_NOW}, {(time_t)(1000 + n), 0}};
                // The modification time follows from the size: 500 bytes give second 1500 and 20
                // bytes give 1020, so puts of different sizes never share a time.
                futimens(fd, t);
                close(fd);
            }
            if (write(out, "ok\n", 3) != 3) break;
        }
    }
    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
};

// A job interface whose waits run the test's script, one step per wait, and stop when asked.
class ScriptedJob : public LProcessInterface {
public:
    std::function<bool(int)> step;  // wait number (from 0) -> false asks to stop
    int waits = 0;
    bool stop = false;
    std::vector<std::string> errors;
    std::map<int, std::string> status;
    std::vector<double> progress;

    bool IsToStop() override { return stop; }
    int ProcessWait(unsigned) override
    {
        // No time passes here, so the tests run without real delays. The step gets the number
        // before it is raised, and waits then holds the count so far. Without a script the first
        // wait already stops the job.
        if (!step || !step(waits++)) stop = true;
        return stop ? 1 : 0;
    }
    int ProcessWaitSignal(LSignalObjectRef, unsigned) override { return 2; }
    int ProcessWaitSignalObjectGroup(LSignalObjectGroup&, unsigned) override { return 2; }
    void SetError(const char* text) override { errors.push_back(text); }
    void SetStatus(const char* text, int line) override { status[line] = text; }
    void SetProgress(double f) override { progress.push_back(f); }
};

// mkdtemp edits its argument, hence the writable copy with its own terminating zero. The base is a
// parameter so that a test can pick another file system.
std::string MakeFolder(const char* base)
{
    std::string t = std::string(base) + "/promisedXXXXXX";
    std::vector<char> b(t.begin(), t.end());
    b.push_back(0);
    if (mkdtemp(b.data()) == nullptr) abort();
    return b.data();
}

std::vector<std::string> FoundPaths(const LMacPasteBoardGetPromisedFilePathsData& d)
{
    std::vector<std::string> v;
    for (LMacPasteBoardPromisedFile* f = d.found; f != nullptr; f = f->next)
        v.push_back(f->path);
    return v;
}

// lstat looks at the entry itself, so a symbolic link counts as existing whatever it points to.
bool Exists(const std::string& p)
{
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

// Each test gets a receiving and a destination folder under one root. Removing the root cleans up
// whether the job deleted the receiving folder or left it.
class PromisedFilesJob : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = MakeFolder("/tmp");
        receiving = root + "/receiving";
        dest = root + "/dest";
        ASSERT_EQ(0, mkdir(receiving.c_str(), 0700));
        ASSERT_EQ(0, mkdir(dest.c_str(), 0700));
    }
    void TearDown() override { LFile::DeleteFolderTree(root.c_str()); }
    std::string root, receiving, dest;
    LMacPasteBoardPromisedFile* list = nullptr;
};

TEST_F(PromisedFilesJob, WaitsWhileLockedOrChangingAndEndsAfterAQuietPass)
{
    Writer w(receiving);
    ASSERT_TRUE(w.Do("lock a.bin"));
    ASSERT_TRUE(w.Do("lock b.bin"));
    ASSERT_TRUE(w.Do("put c.txt 500"));
    int completeAt = -1;
    ScriptedJob job;
    // Each wait changes one thing that must delay the end: files growing under a lock, a.bin
    // unlocked at 200 bytes, c.txt rewritten, b.bin unlocked at 150. Wait 4 changes nothing, so
    // the pass after it can finish.
    job.step = [&](int k) {
        switch (k) {
        case 0: return w.Do("append a.bin 100") && w.Do("append b.bin 100");
        case 1: return w.Do("append a.bin 100") && w.Do("unlock a.bin");
        case 2: return w.Do("put c.txt 20");  // smaller, unlocked
        case 3: return w.Do("append b.bin 50") && w.Do("unlock b.bin");
        case 4: completeAt = 5; return true;  // b appeared in this pass: one more quiet pass needed
        // The upper limit turns a job that never finishes into a stop, which fails the test
        // instead of hanging it.
        default: return k < 10;
        }
    };
    LMacPasteBoardGetPromisedFilePathsData data(list, receiving.c_str(), 3, nullptr);
    EXPECT_EQ(0, Process(job, data));
    // Catches an end that is too early as well as one that is too late: stopping after wait 3
    // would leave -1 against 4, and a further wait would give 6.
    EXPECT_EQ(completeAt, job.waits);
    ASSERT_EQ(3u, data.CountFound());
    std::map<std::string, uint64_t> sizes;
    for (LMacPasteBoardPromisedFile* f = data.found; f; f = f->next)
        sizes[f->path] = f->size;
    EXPECT_EQ(200u, sizes[receiving + "/a.bin"]);
    EXPECT_EQ(150u, sizes[receiving + "/b.bin"]);
    EXPECT_EQ(20u, sizes[receiving + "/c.txt"]);
    EXPECT_EQ("b.bin", FoundPaths(data)[0].substr(receiving.size() + 1));  // newest first
    EXPECT_EQ("Waiting for files to be copied...", job.status[0]);
    EXPECT_FALSE(job.progress.empty());
    EXPECT_TRUE(Exists(receiving + "/a.bin"));  // no move-to folder: left where they are
}

TEST_F(PromisedFilesJob, TooFewFilesNeverCompleteAndCancelRemovesTheFolder)
{
    Writer w(receiving);
    ASSERT_TRUE(w.Do("put one 10"));
    ScriptedJob job;
    // One file never satisfies an expected count of two. Step 20 is the first to return false, and
    // with the count starting at 0 that makes 21 waits.
    job.step = [](int k) { return k < 20; };
    LMacPasteBoardGetPromisedFilePathsData data(list, receiving.c_str(), 2, dest.c_str());
    EXPECT_EQ(1, Process(job, data));
    EXPECT_EQ(21, job.waits);
    EXPECT_EQ(nullptr, data.found);
    // A cancelled job removes the receiving folder together with the file that had already
    // arrived, and reports nothing as found.
    EXPECT_FALSE(Exists(receiving));
    EXPECT_TRUE(Exists(dest));
}

TEST_F(PromisedFilesJob, MovesWithUniqueNamesAndTheRenamingNotice)
{
    Writer w(receiving);
    ASSERT_TRUE(w.Do("put report.txt 10"));
    ASSERT_TRUE(w.Do("put other 3"));
    // The name climbs out of the receiving folder, so one writer can also plant the conflicting
    // file. Its size of 1 against 10 tells the two reports apart later.
    ASSERT_TRUE(w.Do("put ../dest/report.txt 1"));  // already in the move-to folder
    ScriptedJob job;
    job.step = [](int k) { return k < 5; };
    LMacPasteBoardGetPromisedFilePathsData data(list, receiving.c_str(), 2, dest.c_str());
    EXPECT_EQ(0, Process(job, data));
    std::vector<std::string> paths = FoundPaths(data);
    ASSERT_EQ(2u, paths.size());
    std::string renamed = dest + "/report_0.txt";
    EXPECT_NE(paths.end(), std::find(paths.begin(), paths.end(), renamed));
    EXPECT_NE(paths.end(), std::find(paths.begin(), paths.end(), dest + "/other"));
    // The renaming notice goes through SetError although the job succeeds, so an entry in errors
    // does not imply a non-zero result.
    ASSERT_EQ(1u, job.errors.size());
    EXPECT_EQ("\"report.txt\" already exists in the target folder. It will be renamed to \"" + renamed + "\"",
              job.errors[0]);
    struct stat st;
    ASSERT_EQ(0, stat(renamed.c_str(), &st));
    EXPECT_EQ(10, st.st_size);
    ASSERT_EQ(0, stat((dest + "/report.txt").c_str(), &st));
    EXPECT_EQ(1, st.st_size);  // the existing file is untouched
    EXPECT_FALSE(Exists(receiving));
    EXPECT_EQ("Moving files...", job.status[0]);
}

TEST_F(PromisedFilesJob, MovesAcrossFileSystems)
{
    std::string shm = MakeFolder("/dev/shm");
    struct stat a, b;
    ASSERT_EQ(0, stat(shm.c_str(), &a));
    ASSERT_EQ(0, stat(dest.c_str(), &b));
    // A plain rename cannot cross file systems, so the job has to move the data another way. If
    // both folders were on one device, the test would pass without trying that.
    ASSERT_NE(a.st_dev, b.st_dev) << "/dev/shm and /tmp share a file system here";
    {
        Writer w(shm);
        ASSERT_TRUE(w.Do("put moved.bin 4096"));
    }
    // A folder counts as a received item as well: with moved.bin it makes up the two that are
    // expected.
    ASSERT_EQ(0, mkdir((shm + "/sub").c_str(), 0700));
    ScriptedJob job;
    job.step = [](int k) { return k < 5; };
    LMacPasteBoardGetPromisedFilePathsData data(list, shm.c_str(), 2, dest.c_str());
    EXPECT_EQ(0, Process(job, data));
    EXPECT_TRUE(job.errors.empty());
    struct stat st;
    ASSERT_EQ(0, stat((dest + "/moved.bin").c_str(), &st));
    EXPECT_EQ(4096, st.st_size);
    ASSERT_EQ(0, stat((dest + "/sub").c_str(), &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // This folder lies outside the fixture's root, so TearDown would not remove it. The result is
    // noted first, because the cleanup would otherwise hide a folder that the job left behind.
    bool gone = !Exists(shm);
    if (!gone) LFile::DeleteFolderTree(shm.c_str());
    EXPECT_TRUE(gone);
}

TEST_F(PromisedFilesJob, AReadOnlyDestinationKeepsTheFileAndTheFolder)
{
    {
        Writer w(receiving);
        ASSERT_TRUE(w.Do("put kept.txt 7"));
    }
    std::string receivingFolder = receiving, destFolder = dest;
    // As the file's owner without write access to the destination, even when the tests run as root.
    int rc = RunUnprivileged(
        [&]() {
            // Mode 0500 takes away the owner's right to create entries in the folder. The
            // different return values tell through rc which check failed.
            if (chmod(destFolder.c_str(), 0500) != 0) return 10;
            LMacPasteBoardPromisedFile* l = nullptr;
            ScriptedJob job;
            job.step = [](int k) { return k < 5; };
            LMacPasteBoardGetPromisedFilePathsData data(l, receivingFolder.c_str(), 1, destFolder.c_str());
            if (Process(job, data) != 0) return 11;
            // After a failed move the entry keeps its path in the receiving folder, so the caller
            // still gets a file that exists. The job returns 0 and reports the failure only as an
            // error text.
            if (data.found == nullptr || receivingFolder + "/kept.txt" != data.found->path) return 12;
            if (job.errors.size() != 1 || job.errors[0].find("Failed to move \"") != 0) return 13;
            if (!Exists(receivingFolder + "/kept.txt")) return 14;
            return 0;
        },
        root.c_str());
    EXPECT_EQ(0, rc);
    EXPECT_TRUE(Exists(receiving + "/kept.txt"));
}

TEST_F(PromisedFilesJob, SkipsLinksAndFifos)
{
    std::string outside = root + "/outside.txt";
    {
        Writer w(root);
        ASSERT_TRUE(w.Do("put outside.txt 9"));
        ASSERT_TRUE(w.Do("put receiving/real.txt 5"));
    }
    ASSERT_EQ(0, symlink(outside.c_str(), (receiving + "/planted").c_str()));
    // Opening a FIFO for reading normally blocks until a writer appears, so a scan that opened
    // each entry would hang here.
    ASSERT_EQ(0, mkfifo((receiving + "/pipe").c_str(), 0600));
    ScriptedJob job;
    job.step = [](int k) { return k < 5; };
    LMacPasteBoardGetPromisedFilePathsData data(list, receiving.c_str(), 1, dest.c_str());
    EXPECT_EQ(0, Process(job, data));  // the FIFO never blocks the scan
    std::vector<std::string> paths = FoundPaths(data);
    // Neither the link nor the FIFO is counted or moved, so the single regular file meets the
    // expected count of one.
    ASSERT_EQ(1u, paths.size());
    EXPECT_EQ(dest + "/real.txt", paths[0]);
    EXPECT_FALSE(Exists(dest + "/planted"));
    EXPECT_TRUE(Exists(outside));
    EXPECT_TRUE(Exists(receiving + "/planted"));  // left behind with its folder
}

TEST_F(PromisedFilesJob, AStopAskedBeforeTheFirstPassDeletesTheFolder)
{
    ScriptedJob job;
    // With the stop already set, the job has to ask before it first waits: the wait count stays 0,
    // and the folder is deleted even though no destination was given.
    job.stop = true;
    LMacPasteBoardGetPromisedFilePathsData data(list, receiving.c_str(), 1, nullptr);
    EXPECT_EQ(1, Process(job, data));
    EXPECT_FALSE(Exists(receiving));
    EXPECT_EQ(0, job.waits);
}

}  // namespace
