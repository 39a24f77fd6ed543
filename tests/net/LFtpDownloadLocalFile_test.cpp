// The local side of FTP downloads from a real server: a replaced file is synced before the
// rename, a new name is not, a failed download leaves the target byte-identical with no temporary
// file, a target locked by another writer is refused, and a killed download's leftover goes.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "net/LFileTransferProtocol.h"
#include "net/LFtpLogOn.h"
#include "net/LFtpTransfer.h"
#include "support/DownloadInChild.h"
#include "support/FsyncWatch.h"
#include "support/FtpTestLog.h"
#include "support/FtpTestServer.h"
#include "support/TestFileTree.h"

namespace {

// The marker for a missing file lets one comparison cover both content and existence; an empty
// file gives "" and so stays distinct from a missing one.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
}

// Each test gets its own server, a logged-on connection and an empty local folder. Members are
// destroyed in reverse order, so the connection goes before the server it talks to.
class DownloadLocalFile : public ::testing::Test {
protected:
    FtpLogCapture log;
    FtpTestServer server;
    LFileTransferProtocol p;
    std::string folder;
    std::string remote;  // a 300 KB file on the server

    void SetUp() override
    {
        // mkdtemp() writes the final name over the X's, so this must be a writable array and not a
        // literal. The folder member is set only after success.
        char t[] = "/tmp/ravelin-download-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(t));
        folder = t;
        FtpTestServer::Options options;
        options.kind = FtpTestServer::Kind::Vsftpd;
        std::string error;
        ASSERT_TRUE(server.Start(options, &error)) << error;
        remote = server.UploadFolder() + "/served.bin";
        std::string bytes(300 * 1024, '\0');
        // i * 7 alone would repeat every 256 bytes; i / 251 shifts the pattern, so byte 0 is 0 but
        // byte 256 is 1. A lost or swapped block therefore shows up in the comparison.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = (char)(i * 7 + i / 251);
        WriteFile(server.Root() + "/" + remote, bytes);
        LProcessInterfaceVoid never;
        const std::string where = server.Host() + ":" + std::to_string(server.Port());
        ASSERT_EQ(0, ProcessFtpLogOnServer(never, p, where.c_str(), server.User().c_str(), server.Password().c_str(),
                                           false, false));
    }
    void TearDown() override
    {
        // TearDown() also runs when SetUp() failed early, and then folder may still be empty and
        // there is nothing to remove.
        if (!folder.empty()) EXPECT_TRUE(TestRemoveTree(folder)) << folder;
    }
    // Only "." and ".." are skipped, so a hidden temporary file would show up too. The names are
    // sorted because readdir() promises no order.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        if (DIR* d = opendir(folder.c_str())) {
            while (dirent* e = readdir(d))
                if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
            closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    int Download(const std::string& from, const std::string& to)
    {
        LProcessInterfaceVoid job;
        char error[260];
        return ProcessFtpDownload(job, p, from.c_str(), to.c_str(), error);
    }
};

struct LocalCase {
    const char* what;
    bool existing;
    bool remoteMissing;
    bool locked;  // another writer holds the existing file locked
    int result;
};

TEST_F(DownloadLocalFile, ReplaceNewNameAndFailures)
{
    const LocalCase cases[] = {
        {"over an existing file", true, false, false, 0},
        {"to a new name", false, false, false, 0},
        {"a missing remote file over an existing one", true, true, false, 2},
        {"a missing remote file to a new name", false, true, false, 2},
        {"over a file another writer holds locked", true, false, true, 2},
    };
    const std::string served = ReadFile(server.Root() + "/" + remote);
    for (const LocalCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = folder + "/file.bin";
        // Clears what the previous case left. The result is ignored because in the first case
        // there is no file yet.
        unlink(target.c_str());
        if (c.existing) {
            WriteFile(target, "the old file");
            // Mode 0604 is one a newly created file is unlikely to get, so the check at the end
            // notices a replacement that did not take over the old file's mode.
            ASSERT_EQ(0, chmod(target.c_str(), 0604));
        }
        int lockFd = -1;
        if (c.locked) {
            // A flock() lock belongs to the open file description, so this separate open conflicts
            // with a lock taken by the download even within one process. It is held until the
            // close() after the download.
            lockFd = open(target.c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_EQ(0, flock(lockFd, LOCK_EX));
        }
        // The watch has to exist before the download starts, or it would miss the sync and the
        // rename.
        FsyncWatch watch(target);
        EXPECT_EQ(c.result, Download(c.remoteMissing ? server.UploadFolder() + "/missing.bin" : remote, target));
        if (lockFd >= 0) close(lockFd);
        const bool done = c.result == 0;
        EXPECT_EQ(done ? served : c.existing ? "the old file"
                                             : "<missing>",
                  ReadFile(target));
        // The folder must hold exactly the target or nothing at all; any extra name would be a
        // temporary file left behind.
        EXPECT_EQ(done || c.existing ? std::vector<std::string>{"file.bin"} : std::vector<std::string>{}, Names());
        // True is expected for one case only, a successful replacement; failures and new names
        // must give false.
        EXPECT_EQ(done && c.existing, watch.SyncedBeforeItWasInPlace());
        if (done && !c.existing) EXPECT_FALSE(watch.Synced());
        if (c.existing) {
            struct stat st;
            ASSERT_EQ(0, stat(target.c_str(), &st));
            EXPECT_EQ(0604u, st.st_mode & 07777);
        }
    }
}

TEST_F(DownloadLocalFile, LeftoverOfAKilledDownloadGoesWithTheNextDownload)
{
    // The two children differ only in whether they are still alive at the next download. All three
    // downloads have different targets in one folder, so the leftover of a.bin must go although
    // c.bin is being fetched, while the temporary file of the running download must stay.
    DownloadInChild killed, live;
    ASSERT_TRUE(killed.Start(folder + "/a.bin"));
    ASSERT_TRUE(live.Start(folder + "/b.bin"));
    killed.Kill();
    ASSERT_EQ(0, Download(remote, folder + "/c.bin"));
    // Names() is sorted, so this also relies on the temporary name sorting before "c.bin". Neither
    // a.bin nor b.bin may be there, since neither download finished.
    EXPECT_EQ((std::vector<std::string>{live.TempName(), "c.bin"}), Names());
}

}  // namespace
