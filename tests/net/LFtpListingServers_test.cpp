// Listings, file facts and the tree delete against real servers (vsftpd: LIST only; proftpd,
// pure-ftpd, pyftpdlib: MLSD), plain and over TLS: the entries agree with the files on disk, and
// a tree delete removes a link to an outside folder without touching that folder.
#include "net/LFtpDeleteTree.h"
#include "net/LFtpFileFacts.h"
#include "net/LFtpRemoteQueries.h"
#include "net/LFileTransferProtocol.h"
#include "net/LFileTransferProtocolDirIterator.h"
#include "net/LFtpLogOn.h"

#include "LTLSOpenSSL.h"
#include "support/FtpTestServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

struct Case {
    FtpTestServer::Kind kind;
    FtpTestServer::Tls tls;
};

void PrintTo(const Case& c, std::ostream* os) { *os << FtpTestServer::KindName(c.kind) << "/" << FtpTestServer::TlsName(c.tls); }

void WriteFile(const std::string& path, size_t size, time_t mtime)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    std::string data(size, 'x');
    ASSERT_EQ((ssize_t)size, write(fd, data.data(), size));
    close(fd);
    timeval times[2] = {{mtime, 0}, {mtime, 0}};
    ASSERT_EQ(0, utimes(path.c_str(), times));
}

// Every entry under path is given to owner (the servers run as their own user).
// Links are given over themselves, never followed.
void Chown(const std::string& path, uid_t uid, gid_t gid)
{
    ASSERT_EQ(0, lchown(path.c_str(), uid, gid)) << path;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(path, error), end; !error && it != end; it.increment(error))
        ASSERT_EQ(0, lchown(it->path().c_str(), uid, gid)) << it->path();
    ASSERT_FALSE(error) << path << ": " << error.message();
}

class ListingServers : public ::testing::TestWithParam<Case> {
protected:
    FtpTestServer server;
    LFileTransferProtocol protocol;
    std::string savedTz;
    bool hadTz = false;
    time_t recent = 0;
    const time_t old = 1551794829;  // 2019-03-05 14:07:09 UTC
    std::string base;               // the folder that holds tree/ and outside/, relative to the root

    void SetUp() override
    {
        const char* tz = getenv("TZ");
        hadTz = tz != nullptr;
        savedTz = tz ? tz : "";
        // The servers inherit the zone. vsftpd lists in UTC whatever the zone (use_localtime=NO), so
        // it is compared in UTC; the others in a zone with summer time.
        setenv("TZ", GetParam().kind == FtpTestServer::Kind::Vsftpd ? "UTC" : "Europe/Berlin", 1);
        tzset();
        FtpTestServer::Options options;
        options.kind = GetParam().kind;
        options.tls = GetParam().tls;
        std::string error;
        ASSERT_TRUE(server.Start(options, &error)) << error;
        setenv("SSL_CERT_FILE", server.CaFile().c_str(), 1);

        struct stat st;
        ASSERT_EQ(0, stat((server.Root() + "/hello.txt").c_str(), &st));
        // Under the writable folder: vsftpd's root belongs to root (its chroot rule).
        std::string root = server.Root() + "/" + server.UploadFolder();
        base = server.UploadFolder();
        recent = time(nullptr) - 10 * 86400;
        recent -= recent % 60;
        recent += 37;  // seconds that only MLSD gives
        ASSERT_EQ(0, mkdir((root + "/tree").c_str(), 0755));
        WriteFile(root + "/tree/recent.txt", 1234, recent);
        WriteFile(root + "/tree/old.txt", 7, old);
        WriteFile(root + "/tree/name with spaces.txt", 3, recent);
        ASSERT_EQ(0, mkdir((root + "/tree/sub").c_str(), 0755));
        WriteFile(root + "/tree/sub/inner.bin", 100, recent);
        ASSERT_EQ(0, mkdir((root + "/tree/sub/deeper").c_str(), 0755));
        WriteFile(root + "/tree/sub/deeper/last.txt", 5, recent);
        ASSERT_EQ(0, mkdir((root + "/outside").c_str(), 0755));
        WriteFile(root + "/outside/keep.txt", 4, recent);
        ASSERT_EQ(0, symlink("../outside", (root + "/tree/link-to-outside").c_str()));
        ASSERT_EQ(0, symlink("../../../outside", (root + "/tree/sub/deeper/link-up").c_str()));
        Chown(root + "/tree", st.st_uid, st.st_gid);
        Chown(root + "/outside", st.st_uid, st.st_gid);

        LProcessInterfaceVoid never;
        std::string address = server.Host() + ":" + std::to_string(server.Port());
        bool tls = GetParam().tls != FtpTestServer::Tls::None;
        bool implicit = GetParam().tls == FtpTestServer::Tls::Implicit;
        ASSERT_EQ(0, ProcessFtpLogOnServer(never, protocol, address.c_str(), server.User().c_str(),
                                           server.Password().c_str(), tls, implicit));
        ASSERT_TRUE(protocol.SetCurrentDirectory(base.c_str()));
    }
    void TearDown() override
    {
        protocol.CloseConnection();
        unsetenv("SSL_CERT_FILE");
        if (hadTz)
            setenv("TZ", savedTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // vsftpd and proftpd refuse a TLS data connection whose session is not resumed from the
    // control connection; so far the engine manages that for the first data connection of a
    // session only, so their TLS cases are limited to one listing.
    std::string Dir() const { return server.Root() + "/" + base; }
    bool UsesMLSD() const { return LFtpCanUseMLSD(protocol.flags); }
};

// What a LIST time shows of t: the minute for a recent file, the day for an old one, read back as
// local wall clock.
int64_t ListedTime(time_t t, bool recentForm)
{
    struct tm local;
    localtime_r(&t, &local);
    local.tm_sec = 0;
    if (!recentForm)
        local.tm_hour = local.tm_min = 0;
    local.tm_isdst = -1;
    return (int64_t)mktime(&local);
}

TEST_P(ListingServers, ListingAgreesWithTheDisk)
{
    ASSERT_TRUE(protocol.SetCurrentDirectory("tree"));
    LProcessInterfaceVoid job;
    LFileTransferProtocolDirIterator list;
    ASSERT_EQ(0, list._LoadList(job, protocol, "*"));
    bool mlsd = UsesMLSD();
    EXPECT_EQ(GetParam().kind != FtpTestServer::Kind::Vsftpd, mlsd);

    std::set<std::string> listed;
    for (auto* item = list.head; item; item = item->next) {
        SCOPED_TRACE(item->name);
        listed.insert(item->name);
        std::string path = Dir() + "/tree/" + item->name;
        struct stat st;
        ASSERT_EQ(0, lstat(path.c_str(), &st));
        ASSERT_TRUE(item->hasType);
        if (S_ISLNK(st.st_mode)) {
            // A link: LIST says so; MLSD servers either say so or give the target's type.
            EXPECT_TRUE(item->isLink || (mlsd && item->isDir));
            continue;
        }
        EXPECT_EQ(S_ISDIR(st.st_mode), item->isDir);
        EXPECT_FALSE(item->isLink);
        if (S_ISREG(st.st_mode)) {
            EXPECT_TRUE(item->hasSize);
            EXPECT_EQ((uint64_t)st.st_size, item->size);
            ASSERT_TRUE(item->hasModified);
            if (mlsd)
                EXPECT_EQ((int64_t)st.st_mtime, item->modified);  // to the second, UTC
            else
                EXPECT_EQ(ListedTime(st.st_mtime, st.st_mtime == recent), item->modified);
        }
    }
    std::set<std::string> onDisk;
    DIR* dir = opendir((Dir() + "/tree").c_str());
    ASSERT_TRUE(dir);
    while (dirent* e = readdir(dir))
        if (strcmp(e->d_name, ".") && strcmp(e->d_name, ".."))
            onDisk.insert(e->d_name);
    closedir(dir);
    EXPECT_EQ(onDisk, listed);
}

TEST_P(ListingServers, FileFacts)
{
    LProcessInterfaceVoid job;
    int64_t t = 0;
    ASSERT_EQ(0, ProcessFtpGetFileModifiedTime(job, protocol, "tree/recent.txt", t));
    EXPECT_EQ((int64_t)recent, t);  // MDTM (or MLST) gives seconds on every one of these servers
    ASSERT_EQ(0, ProcessFtpGetFileModifiedTime(job, protocol, "tree/old.txt", t));
    EXPECT_EQ((int64_t)old, t);
    uint64_t size = 0;
    ASSERT_EQ(0, ProcessFtpGetFileSize(job, protocol, "tree/recent.txt", size));
    EXPECT_EQ(1234u, size);
    EXPECT_EQ(1234u, protocol.GetFileSizeBytes64("tree/recent.txt"));
    EXPECT_EQ((int64_t)old, protocol.GetFileDate("tree/old.txt"));

    ASSERT_TRUE(protocol.SetCurrentDirectory("tree"));
    signed char r = 0;
    EXPECT_EQ(0, ProcessFtpIsDirectory(job, protocol, "sub", r));
    EXPECT_EQ(kLFTPIsDirectoryFolder, r);
    EXPECT_EQ(0, ProcessFtpIsDirectory(job, protocol, "recent.txt", r));
    EXPECT_EQ(kLFTPIsDirectoryFile, r);
    EXPECT_TRUE(protocol.ContainDirectory("name with spaces.txt"));
    EXPECT_FALSE(LFileTransferProtocolContainDirectory(protocol, "NAME WITH SPACES.TXT"));
    char text[260];
    EXPECT_EQ(0, ProcessFtpGetFileAttribute(job, protocol, "old.txt", text));
    EXPECT_NE('\0', text[0]);
}

TEST_P(ListingServers, TreeDeleteRemovesTheLinkAndLeavesTheOutsideFolderWhole)
{
    LProcessInterfaceVoid job;
    char start[260];
    ASSERT_TRUE(protocol.GetCurrentDirectory(start));
    EXPECT_EQ(0, ProcessFtpDeleteDirectoryAndFiles(job, protocol, "tree"));
    struct stat st;
    EXPECT_NE(0, lstat((Dir() + "/tree").c_str(), &st)) << "tree still there";
    EXPECT_EQ(0, stat((Dir() + "/outside/keep.txt").c_str(), &st)) << "the outside folder lost its file";
    char now[260];
    ASSERT_TRUE(protocol.GetCurrentDirectory(now));
    EXPECT_STREQ(start, now);
}

// A listing of a few hundred KB comes in many reads (and TLS records), with lines split across
// them anywhere: every entry arrives once, with its size.
TEST_P(ListingServers, LargeFolderListsEveryEntryOnce)
{
    struct stat st;
    ASSERT_EQ(0, stat((server.Root() + "/hello.txt").c_str(), &st));
    const std::string folder = Dir() + "/many";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    std::map<std::string, uint64_t> onDisk;
    for (int i = 0; i < 3000; ++i) {
        std::string name = "entry " + std::to_string(i) + std::string(i % 97, 'n') + ".txt";
        WriteFile(folder + "/" + name, (size_t)(i % 13), old);
        onDisk[name] = (uint64_t)(i % 13);
    }
    Chown(folder, st.st_uid, st.st_gid);
    ASSERT_TRUE(protocol.SetCurrentDirectory("many"));
    LProcessInterfaceVoid job;
    LFileTransferProtocolDirIterator list;
    ASSERT_EQ(0, list._LoadList(job, protocol, "*"));
    std::map<std::string, uint64_t> listed;
    for (auto* item = list.head; item; item = item->next) {
        EXPECT_TRUE(listed.emplace(item->name, item->size).second) << "twice: " << item->name;
        EXPECT_TRUE(item->hasSize) << item->name;
    }
    EXPECT_EQ(3000u, list.count);
    EXPECT_EQ(onDisk, listed);
}

TEST_P(ListingServers, TreeDeleteOfAMissingFolderFails)
{
    LProcessInterfaceVoid job;
    EXPECT_EQ(2, ProcessFtpDeleteDirectoryAndFiles(job, protocol, "no-such-folder"));
    uint16_t code = 0;
    EXPECT_EQ(0, ProcessFtpSendAndWaitForReply(job, protocol, "NOOP\r\n", &code));
    EXPECT_EQ(200, code);
}

using K = FtpTestServer::Kind;
using T = FtpTestServer::Tls;
INSTANTIATE_TEST_SUITE_P(Servers, ListingServers,
                         ::testing::Values(Case{K::Vsftpd, T::None}, Case{K::Vsftpd, T::Explicit},
                                           Case{K::Proftpd, T::None}, Case{K::Proftpd, T::Implicit},
                                           Case{K::PureFtpd, T::None}, Case{K::PureFtpd, T::Explicit},
                                           Case{K::Pyftpdlib, T::None}, Case{K::Pyftpdlib, T::Explicit}),
                         [](const ::testing::TestParamInfo<Case>& info) { return FtpTestServer::CaseName(info.param.kind, info.param.tls); });

}  // namespace
