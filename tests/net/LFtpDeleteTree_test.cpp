// The tree delete's walk over a fake site whose CWD follows links as a real server does: links
// are deleted and never entered, unknown entries are entered only on the server's word, the
// first failure or a stop ends the walk, and the walk always ends in the folder it started in.
#include "net/LFtpDeleteTree.h"

#include "net/LFtpFileFacts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The tree of these nodes is the whole state of the fake site. Each folder owns its children
// through unique_ptr, so a raw Node pointer stays good only until its entry is erased or replaced.
struct Node {
    enum Kind { File,
                Folder,
                Link } kind = Folder;
    std::string target;      // Link: absolute path of what it points to
    // When false, List() leaves hasType false and does not fill in isDir or isLink, so the walk
    // can learn the type only from IsDirectory().
    bool typeListed = true;  // the listing gives the type (MLSD type fact, LIST mode letter)
    std::map<std::string, std::unique_ptr<Node>> children;
};

// Each override but GetCurrentDirectory() logs its operation before deciding whether to refuse it,
// so ops holds failed attempts too and the tests can compare exact sequences. Results follow the
// job convention of 0 for done and 2 for failed with the error text set on the job; IsDirectory()
// alone sets no text.
class FakeSite : public LFtpTreeDeleteSite {
public:
    Node root;
    std::vector<std::string> cwd;  // components of the current folder
    std::vector<std::string> ops;  // "CWD x", "DELE x", "RMD x", "LIST /path", "ISDIR x"
    std::string refuseDelete;      // a name whose DELE is refused
    bool unknownAnswers = false;   // IsDirectory cannot tell

    // Parents must be added before their children: operator[] would put a null entry in place of a
    // missing parent, and the next step would dereference it. Adding a name that exists replaces
    // the node and destroys everything below it, which two tests use to change an entry made by
    // MakeTree(). The returned pointer is still owned by the tree.
    Node* Add(const std::string& path, Node::Kind kind, const std::string& target = "", bool typeListed = true)
    {
        std::vector<std::string> parts = Split(path);
        Node* n = &root;
        for (size_t i = 0; i + 1 < parts.size(); ++i)
            n = n->children[parts[i]].get();
        auto node = std::make_unique<Node>();
        node->kind = kind;
        node->target = target;
        node->typeListed = typeListed;
        Node* raw = node.get();
        n->children[parts.back()] = std::move(node);
        return raw;
    }
    // Links are not followed here, so this tells whether the entry itself is there, whatever has
    // become of its target.
    bool Exists(const std::string& path) { return Find(Split(path)) != nullptr; }
    std::string Cwd() const
    {
        std::string s;
        for (const std::string& c : cwd)
            s += "/" + c;
        return s.empty() ? "/" : s;
    }

    int GetCurrentDirectory(LProcessInterface&, char folder[260]) override
    {
        strcpy(folder, Cwd().c_str());
        return 0;
    }
    int SetCurrentDirectory(LProcessInterface& job, const char* path) override
    {
        ops.push_back(std::string("CWD ") + path);
        // A relative path is taken as one name below the current folder and is not split at
        // slashes; only an absolute path goes through Split().
        std::vector<std::string> to = path[0] == '/' ? Split(path) : cwd;
        if (path[0] != '/')
            to.push_back(path);
        Node* n = Find(to);
        // From /work/t, "CWD zlink" turns the path into {"outside"} and lands in /outside, so a
        // walk that entered the link would delete keep.txt there. The limit of 8 hops ends a cycle
        // of links; the node is then still a link and is refused below.
        for (int hops = 0; n && n->kind == Node::Link && hops < 8; ++hops) {  // a server follows links
            to = Split(n->target);
            n = Find(to);
        }
        // The current folder changes only after this check, so a refused CWD leaves the session
        // where it was.
        if (!n || n->kind != Node::Folder) {
            job.SetError("550 No such folder");
            return 2;
        }
        cwd = to;
        return 0;
    }
    int List(LProcessInterface&, LFileTransferProtocolDirIterator& list) override
    {
        ops.push_back("LIST " + Cwd());
        // std::map iterates in name order, which gives a.txt, sub, zlink in /work/t. The expected
        // operation lists and the "nothing after the failure" checks depend on that order.
        for (auto& [name, node] : Find(cwd)->children) {
            LFileTransferProtocolDirIterator::Item* item = LFileTransferProtocolDirIterator::NewItem();
            strcpy(item->name, name.c_str());
            item->hasType = node->typeListed;
            if (node->typeListed) {
                // With both flags set on a link, a walk that looked at isDir alone would enter it;
                // isLink has to be considered first.
                item->isDir = node->kind != Node::File;  // a link counts as folder, as in MLSD
                item->isLink = node->kind == Node::Link;
            }
            list.Append(item);
        }
        return 0;
    }
    int IsDirectory(LProcessInterface&, const char* name, signed char& result) override
    {
        ops.push_back(std::string("ISDIR ") + name);
        Node* n = Child(name);
        // The null test comes first because the later branches read n->kind. A name that is not
        // there is reported as unknown, not as a file.
        result = !n || unknownAnswers      ? kLFTPIsDirectoryUnknown
                 : n->kind == Node::Link   ? kLFTPIsDirectoryLink
                 : n->kind == Node::Folder ? kLFTPIsDirectoryFolder
                                           : kLFTPIsDirectoryFile;
        return result == kLFTPIsDirectoryUnknown ? 2 : 0;
    }
    int DeleteFile(LProcessInterface& job, const char* name) override
    {
        ops.push_back(std::string("DELE ") + name);
        Node* n = Child(name);
        // A folder is refused here as a real server refuses DELE on one, which is what protects a
        // folder of unknown type. A link passes, and erasing it removes only the link node, never
        // the target's children.
        if (!n || n->kind == Node::Folder || refuseDelete == name) {
            job.SetError("550 Permission denied");
            return 2;
        }
        Find(cwd)->children.erase(name);
        return 0;
    }
    int RemoveDirectory(LProcessInterface& job, const char* name) override
    {
        ops.push_back(std::string("RMD ") + name);
        Node* n = Child(name);
        // Refusing a folder that still has children forces the walk to empty each folder before
        // its RMD. A link is refused too, so it can go only through DELE.
        if (!n || n->kind != Node::Folder || !n->children.empty()) {
            job.SetError("550 Directory not empty");
            return 2;
        }
        Find(cwd)->children.erase(name);
        return 0;
    }

private:
    // Empty parts are dropped, so "/work//t/" gives {"work", "t"}, and both "" and "/" give an
    // empty list, which Find() takes as the root. When no slash is left, start becomes size + 1
    // and the loop ends.
    static std::vector<std::string> Split(const std::string& path)
    {
        std::vector<std::string> parts;
        size_t start = 0;
        while (start <= path.size()) {
            size_t slash = path.find('/', start);
            if (slash == std::string::npos)
                slash = path.size();
            if (slash > start)
                parts.push_back(path.substr(start, slash - start));
            start = slash + 1;
        }
        return parts;
    }
    // Walks down from the root by exact name. Links are not followed, so a path that leads through
    // a file or a link gives null; following is left to SetCurrentDirectory().
    Node* Find(const std::vector<std::string>& parts)
    {
        Node* n = &root;
        for (const std::string& p : parts) {
            if (n->kind != Node::Folder)
                return nullptr;
            auto it = n->children.find(p);
            if (it == n->children.end())
                return nullptr;
            n = it->second.get();
        }
        return n;
    }
    Node* Child(const char* name)
    {
        std::vector<std::string> p = cwd;
        p.push_back(name);
        return Find(p);
    }
};

// Keeps what the delete reports so that the tests can check it afterwards. The error holds the
// last text set, so a later SetError() would hide the first one.
class RecordingJob : public LProcessInterfaceVoid {
public:
    int stopAfter = -1;  // IsToStop() turns true at this call
    int calls = 0;
    std::string error;
    std::vector<double> progress;
    std::vector<std::string> status;
    // Polls count from zero: with stopAfter = 2 the first two calls return false, the third and
    // all later ones true. With -1 the short circuit returns false without counting.
    bool IsToStop() override { return stopAfter >= 0 && ++calls > stopAfter; }
    void SetError(const char* text) override { error = text; }
    void SetStatus(const char* text, int) override { status.push_back(text); }
    void SetProgress(double f) override { progress.push_back(f); }
};

// /work/t holds files, nested folders and a link to /outside, which must survive.
void MakeTree(FakeSite& site)
{
    site.Add("work", Node::Folder);
    site.Add("work/t", Node::Folder);
    site.Add("work/t/a.txt", Node::File);
    site.Add("work/t/sub", Node::Folder);
    site.Add("work/t/sub/b.txt", Node::File);
    site.Add("work/t/sub/deeper", Node::Folder);
    site.Add("work/t/sub/deeper/c.txt", Node::File);
    site.Add("work/t/zlink", Node::Link, "/outside");
    site.Add("outside", Node::Folder);
    site.Add("outside/keep.txt", Node::File);
    // The walk starts in /work and gets the relative name "t", so it has to find out the absolute
    // start folder itself to be able to return there.
    site.cwd = {"work"};
}

TEST(LFtpDeleteTreeTest, DeletesDeepestFirstDeletesLinksAndEndsWhereItStarted)
{
    FakeSite site;
    MakeTree(site);
    RecordingJob job;
    EXPECT_EQ(0, LFtpDeleteTree(job, site, "t")) << job.error;
    EXPECT_FALSE(site.Exists("work/t"));
    EXPECT_TRUE(site.Exists("outside/keep.txt"));
    EXPECT_EQ("/work", site.Cwd());
    // Folders are entered by relative name but left by the absolute path of the parent. No ISDIR
    // appears because the listing gave every type, and each RMD comes after the CWD out of that
    // folder.
    std::vector<std::string> expected = {
        "CWD t",
        "LIST /work/t",
        "DELE a.txt",
        "CWD sub",
        "LIST /work/t/sub",
        "DELE b.txt",
        "CWD deeper",
        "LIST /work/t/sub/deeper",
        "DELE c.txt",
        "CWD /work/t/sub",
        "RMD deeper",
        "CWD /work/t",
        "RMD sub",
        "DELE zlink",
        "CWD /work",
        "RMD t",
    };
    EXPECT_EQ(expected, site.ops);
    ASSERT_FALSE(job.progress.empty());
    EXPECT_DOUBLE_EQ(1.0, job.progress.back());
    // Progress must never run backwards; the small tolerance allows for rounding when fractions
    // are added up.
    for (size_t i = 1; i < job.progress.size(); ++i)
        EXPECT_LE(job.progress[i - 1], job.progress[i] + 1e-12) << i;
    EXPECT_NE(job.status.end(), std::find(job.status.begin(), job.status.end(), "Deleting /work/t/a.txt"));
}

TEST(LFtpDeleteTreeTest, LinkOfUnknownTypeIsAskedAboutAndDeletedNotEntered)
{
    FakeSite site;
    MakeTree(site);
    // Replaces the link from MakeTree() with one whose type the listing leaves out.
    site.Add("work/t/zlink", Node::Link, "/outside", false);
    RecordingJob job;
    EXPECT_EQ(0, LFtpDeleteTree(job, site, "t")) << job.error;
    EXPECT_TRUE(site.Exists("outside/keep.txt"));
    auto at = std::find(site.ops.begin(), site.ops.end(), "ISDIR zlink");
    ASSERT_NE(site.ops.end(), at);
    // The DELE must be the very next operation after the question, with no CWD tried in between.
    EXPECT_EQ("DELE zlink", *(at + 1));
}

TEST(LFtpDeleteTreeTest, FolderTheServerCannotVouchForIsNotEntered)
{
    FakeSite site;
    MakeTree(site);
    // The new node replaces the whole old subtree, so b.txt has to be added again and is the only
    // thing left to lose.
    site.Add("work/t/sub", Node::Folder, "", false)->children.clear();
    site.Add("work/t/sub/b.txt", Node::File);
    site.unknownAnswers = true;
    RecordingJob job;
    EXPECT_EQ(2, LFtpDeleteTree(job, site, "t"));
    // Not knowing the type, the walk may only try DELE. The fake refuses that for a folder, which
    // is where the result 2 and the "Permission denied" text below come from.
    EXPECT_EQ(site.ops.end(), std::find(site.ops.begin(), site.ops.end(), "CWD sub"));
    EXPECT_TRUE(site.Exists("work/t/sub/b.txt"));
    EXPECT_EQ("550 Permission denied", job.error);
    EXPECT_EQ("/work", site.Cwd());
}

TEST(LFtpDeleteTreeTest, FirstRefusedDeleteEndsTheWalkAndIsReported)
{
    FakeSite site;
    MakeTree(site);
    // In sub, b.txt sorts before deeper, so the refusal comes while deeper and zlink are still
    // ahead.
    site.refuseDelete = "b.txt";
    RecordingJob job;
    EXPECT_EQ(2, LFtpDeleteTree(job, site, "t"));
    EXPECT_EQ("550 Permission denied", job.error);
    EXPECT_TRUE(site.Exists("work/t/sub/deeper/c.txt"));  // nothing after the failure
    EXPECT_TRUE(site.Exists("work/t/zlink"));
    EXPECT_FALSE(site.Exists("work/t/a.txt"));  // what came before is done
    EXPECT_EQ("/work", site.Cwd());
    // The way back is the last operation even after a failure, and it leaves the error text of the
    // refused DELE in place.
    EXPECT_EQ("CWD /work", site.ops.back());
}

TEST(LFtpDeleteTreeTest, StopEndsWithOneBackInTheStartFolder)
{
    // Tries six early stop points, so the stop falls at different steps of the walk. Each is early
    // enough that t itself still exists, and a stop is told from a failure by 1 instead of 2.
    for (int stopAt = 0; stopAt < 6; ++stopAt) {
        FakeSite site;
        MakeTree(site);
        RecordingJob job;
        job.stopAfter = stopAt;
        EXPECT_EQ(1, LFtpDeleteTree(job, site, "t")) << stopAt;
        EXPECT_EQ("/work", site.Cwd()) << stopAt;
        EXPECT_TRUE(site.Exists("work/t")) << stopAt;
        EXPECT_TRUE(site.Exists("outside/keep.txt"));
    }
}

TEST(LFtpDeleteTreeTest, FolderThatCannotBeEnteredIsAFailure)
{
    FakeSite site;
    MakeTree(site);
    RecordingJob job;
    EXPECT_EQ(2, LFtpDeleteTree(job, site, "missing"));
    EXPECT_EQ("550 No such folder", job.error);
    EXPECT_EQ("/work", site.Cwd());
    // An empty name must fail as well and not be taken to mean the current folder.
    EXPECT_EQ(2, LFtpDeleteTree(job, site, ""));
}

}  // namespace
