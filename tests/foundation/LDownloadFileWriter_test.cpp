// The download writer on real files: a replaced file is synced before the rename and a new name
// is not, a discarded or failed download leaves the target byte-identical with no temporary file,
// and the temporary files of killed downloads are swept while live ones are left alone.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <vector>

#include "foundation/LDownloadFileWriter.h"
#include "support/DownloadInChild.h"
#include "support/FsyncWatch.h"
#include "support/LFileTestFolder.h"

namespace {

class LDownloadFileWriterTest : public LFileTestFolder {
protected:
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        if (DIR* d = opendir(root.c_str())) {
            while (dirent* e = readdir(d))
                if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
            closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

struct CommitCase {
    const char* what;
    bool existing;
    bool appearsDuringDownload;  // another program writes the name while the download runs
    bool synced;
};

TEST_F(LDownloadFileWriterTest, CommitReplacesTheTargetAndSyncsOnlyWhenAFileIsReplaced)
{
    const CommitCase cases[] = {
        {"over an existing file", true, false, true},
        {"to a new name", false, false, false},
        {"to a name that was taken meanwhile", false, true, true},
    };
    for (const CommitCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = Path("file.bin");
        unlink(target.c_str());
        if (c.existing) Write("file.bin", "the old file", 0640);
        FsyncWatch watch(target);
        LDownloadFileWriter file;
        ASSERT_TRUE(file.Open(target.c_str(), 500)) << file.ErrorText();
        ASSERT_TRUE(file.Write("new ", 4));
        ASSERT_TRUE(file.Write("bytes", 5));
        EXPECT_EQ(c.existing ? "the old file" : "<missing>", Read("file.bin"));  // nothing shows before the end
        if (c.appearsDuringDownload) Write("file.bin", "written meanwhile");
        ASSERT_TRUE(file.Commit()) << file.ErrorText();
        EXPECT_EQ("new bytes", Read("file.bin"));
        EXPECT_EQ(std::vector<std::string>{"file.bin"}, Names());
        if (c.existing) EXPECT_EQ(0640u, Mode("file.bin"));
        EXPECT_EQ(c.synced, watch.SyncedBeforeItWasInPlace());
        EXPECT_EQ(c.synced, watch.Synced());
    }
}

TEST_F(LDownloadFileWriterTest, DiscardedOrFailedDownloadLeavesTheTargetAsItWas)
{
    for (bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "over an existing file" : "to a new name");
        const std::string target = Path("file.bin");
        unlink(target.c_str());
        if (existing) Write("file.bin", "the old file");
        {
            LDownloadFileWriter file;  // discarded by its destructor
            ASSERT_TRUE(file.Open(target.c_str(), 500));
            ASSERT_TRUE(file.Write("part", 4));
        }
        EXPECT_EQ(existing ? "the old file" : "<missing>", Read("file.bin"));
        EXPECT_EQ(existing ? std::vector<std::string>{"file.bin"} : std::vector<std::string>{}, Names());

        // The disk refuses the bytes: the file size limit stands in for a full disk.
        struct rlimit old;
        ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &old));
        struct rlimit small = old;
        small.rlim_cur = 4096;
        signal(SIGXFSZ, SIG_IGN);
        LDownloadFileWriter file;
        ASSERT_TRUE(file.Open(target.c_str(), 500));
        ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
        const std::string big(8192, 'x');
        const bool written = file.Write(big.data(), big.size());
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, SIG_DFL);
        EXPECT_FALSE(written);
        EXPECT_NE(std::string::npos, std::string(file.ErrorText()).find("disk full"));
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(existing ? "the old file" : "<missing>", Read("file.bin"));
        EXPECT_EQ(existing ? std::vector<std::string>{"file.bin"} : std::vector<std::string>{}, Names());
    }
}

TEST_F(LDownloadFileWriterTest, TargetsThatCannotBeReplacedAreRefused)
{
    MakeFolder("folder");
    Write("other", "x");
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"a folder", Path("folder")},
        {"a missing folder", Path("missing/file.bin")},
        {"a name of dots", Path("..")},
        {"an empty name", Path("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LDownloadFileWriter file;
        EXPECT_FALSE(file.Open(c.path.c_str(), 100));
        EXPECT_STRNE("", file.ErrorText());
    }
    EXPECT_EQ((std::vector<std::string>{"folder", "other"}), Names());
}

// A killed download's temporary file has no lock on it any more and goes with the next download
// into the folder; a live download's (locked) file stays, and so do files that only look alike.
TEST_F(LDownloadFileWriterTest, NextDownloadRemovesTheLeftoversOfKilledDownloadsOnly)
{
    DownloadInChild killed, live;
    ASSERT_TRUE(killed.Start(Path("killed.bin")));
    ASSERT_TRUE(live.Start(Path("live.bin")));
    killed.Kill();
    Write(".ltmp-0123456789ab", "another writer's temporary file");
    Write(".ltmp-download-0123", "not a download's name");
    Write("killed.bin", "the old file");  // the killed download did not touch it
    ASSERT_EQ(0, symlink("killed.bin", Path(".ltmp-download-00000000aaaa").c_str()));
    const std::vector<std::string> before = Names();
    ASSERT_NE(before.end(), std::find(before.begin(), before.end(), killed.TempName()));

    LDownloadFileWriter next;
    ASSERT_TRUE(next.Open(Path("next.bin").c_str(), 500)) << next.ErrorText();
    std::vector<std::string> expected = {".ltmp-0123456789ab", ".ltmp-download-0123", ".ltmp-download-00000000aaaa",
                                         live.TempName(), next.TempName(), "killed.bin"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, Names());
    EXPECT_EQ("the old file", Read("killed.bin"));
    ASSERT_TRUE(next.Write("n", 1));
    ASSERT_TRUE(next.Commit());
    EXPECT_EQ("n", Read("next.bin"));
}

// The sweep reads a folder once per process: many files downloaded into one folder do not reread
// it per file. A folder this process has not swept yet (a new one, or another one) is swept.
TEST_F(LDownloadFileWriterTest, EachFolderIsSweptOnlyByTheFirstDownloadIntoIt)
{
    ASSERT_EQ(0, mkdir(Path("other").c_str(), 0755));
    for (const char* name : {"1.bin", "other/1.bin"}) {
        LDownloadFileWriter first;
        ASSERT_TRUE(first.Open(Path(name).c_str(), 500)) << first.ErrorText();
        ASSERT_TRUE(first.Commit());
    }
    DownloadInChild killedHere, killedInNew;
    ASSERT_TRUE(killedHere.Start(Path("2.bin")));
    ASSERT_EQ(0, mkdir(Path("new").c_str(), 0755));
    ASSERT_TRUE(killedInNew.Start(Path("new/2.bin")));
    killedHere.Kill();
    killedInNew.Kill();

    for (const char* name : {"3.bin", "new/3.bin"}) {
        LDownloadFileWriter next;
        ASSERT_TRUE(next.Open(Path(name).c_str(), 500)) << next.ErrorText();
        ASSERT_TRUE(next.Commit());
    }
    EXPECT_EQ((std::vector<std::string>{killedHere.TempName(), "1.bin", "3.bin", "new", "other"}), Names());
    EXPECT_EQ("<missing>", Read("new/" + killedInNew.TempName()));
    EXPECT_EQ("", Read("new/3.bin"));
}

}  // namespace
