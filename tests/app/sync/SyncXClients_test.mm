// Under Xvfb with the test's own pasteboard server, against a real server: files dropped on the
// window by another X client (the tests' XDND source) are uploaded, and the remote Copy and
// Paste meet another X client (xclip) on CLIPBOARD.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <libgen.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "LFtpListDrop.h"
#include "LRemoteClipboard.h"
#include "app/remote/support/RemotePaneTest.h"
#include "gui/LClipboard.h"
#include "support/GuiPasteboardServer.h"
#include "support/SyncTrees.h"

namespace {

GuiPasteboardServer* gServer = nullptr;
std::string gServerError;

class SyncXClientsTest : public RemotePaneTest {
protected:
    static void SetUpTestSuite()
    {
        // Before anything touches a pasteboard.
        gServer = new GuiPasteboardServer;
        if (!gServer->Start(&gServerError)) gServerError = gServerError.empty() ? "no server" : gServerError;
        RemotePaneTest::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        delete gServer;
        gServer = nullptr;
    }
    void SetUp() override
    {
        ASSERT_EQ("", gServerError);
        RemotePaneTest::SetUp();
        char tmpl[] = "/tmp/syncx-XXXXXX";
        local = mkdtemp(tmpl);
    }
    void TearDown() override
    {
        RemotePaneTest::TearDown();
        RemoveAll(local);
    }
    std::string Remote() { return server.Root() + "/" + server.UploadFolder(); }
    std::map<std::string, std::string> RemoteContents()
    {
        std::map<std::string, std::string> out;
        for (auto& entry : TreeOf(Remote()))
            out[entry.first] = entry.second.content;
        return out;
    }
    std::string XclipOut(const char* type)
    {
        std::string out = local + "/xclip.out";
        unlink(out.c_str());
        const char* args[] = {type, out.c_str(), nullptr};
        int rc = GuiRunShell("exec xclip -selection clipboard -t \"$1\" -o > \"$2\"", args);
        return rc == 0 ? GuiReadFile(out) : "<xclip failed>";
    }
    bool XclipIn(const char* type, const std::string& data)
    {
        std::string in = local + "/xclip.in";
        FILE* f = fopen(in.c_str(), "wb");
        fwrite(data.data(), 1, data.size(), f);
        fclose(f);
        const char* args[] = {type, in.c_str(), nullptr};
        return GuiRunShell("exec xclip -selection clipboard -t \"$1\" -i < \"$2\"", args) == 0;
    }

    // The names in folder, sorted.
    static std::vector<std::string> Names(const std::string& folder)
    {
        std::vector<std::string> out;
        for (auto& entry : TreeOf(folder))
            if (entry.first.find('/') == std::string::npos) out.push_back(entry.first);
        return out;
    }

    std::string local;
};

// The XDND source drops a file and a folder of two local folders below the remote list.
TEST_F(SyncXClientsTest, DropFromAnotherXClientUploadsEachItemByName)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Vsftpd));
    ASSERT_TRUE(Connect(nullptr, ("/" + server.UploadFolder()).c_str()));
    Folder(local + "/a");
    Folder(local + "/b");
    Folder(local + "/b/tree");
    ::Put(local + "/a/one file.txt", "one", T);
    ::Put(local + "/b/tree/two.txt", "two", T);
    LFtpListDragDropHandler handler(window.pane);
    handler.DragDropInit(&window);
    GuiPumpEvents(300);

    char self[PATH_MAX] = {0};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    std::string program = std::string(dirname(self)) + "/xdnd_source";
    // Below the list: the window's own content view takes the drop.
    NSView* content = window.contentView;
    NSRect r = [[content window] convertRectToScreen:[content convertRect:[content bounds] toView:nil]];
    NSRect screen = [[NSScreen mainScreen] frame];
    std::string xs = std::to_string((int)NSMidX(r)), ys = std::to_string((int)(screen.size.height - NSMinY(r) - 25));
    std::string one = "file://" + local + "/a/one%20file.txt", tree = "file://" + local + "/b/tree";
    const char* argv[] = {program.c_str(), xs.c_str(), ys.c_str(), one.c_str(), tree.c_str(), nullptr};
    EXPECT_EQ(0, GuiWaitProcessPumping(GuiSpawn(argv), 20000));
    GuiPumpUntil([&] { return RemoteContents().size() == 3; }, 10000);
    EXPECT_EQ((std::map<std::string, std::string>{{"one file.txt", "one"}, {"tree", "/"}, {"tree/two.txt", "two"}}),
              RemoteContents());
    handler.DragDropDestroy(&window);
}

TEST_F(SyncXClientsTest, CopyReachesXclipAsUrisAndXclipsUrisArePasted)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Proftpd));
    ASSERT_TRUE(Connect());
    char folder[260];
    ASSERT_TRUE(LRemoteCopyFolderPath(folder));
    int hello = window.Find("hello.txt");
    ASSERT_GE(hello, 0);
    window.LVSetSel(kRemoteList, hello, true);
    const char* xdg = getenv("XDG_CACHE_HOME");
    const char* home = getenv("HOME");
    std::string caches = xdg && xdg[0] == '/' ? xdg : std::string(home ? home : "") + "/.cache";
    EXPECT_EQ(caches + "/RavelinCopyFolder", folder) << "the caches folder's copy folder";
    LSyncCmRemoteCopy(window.pane);
    EXPECT_EQ("file://" + std::string(folder) + "/hello.txt\r\n", XclipOut("text/uri-list"));
    EXPECT_EQ("Hello, world!\r\n", Read(std::string(folder) + "/hello.txt"));

    // A second Copy leaves only its own selection, on the clipboard and in the folder.
    window.LVSetSel(kRemoteList, hello, false);
    int data = window.Find("data.bin");
    ASSERT_GE(data, 0);
    window.LVSetSel(kRemoteList, data, true);
    LSyncCmRemoteCopy(window.pane);
    EXPECT_EQ("file://" + std::string(folder) + "/data.bin\r\n", XclipOut("text/uri-list"));
    EXPECT_EQ((std::vector<std::string>{"data.bin"}), Names(folder));

    // A link planted in its place leads to the user's folder: that stays as it was, Copy works.
    const std::string keep = local + "/keep";
    Folder(keep);
    ::Put(keep + "/precious.txt", "mine", T);
    RemoveAll(folder);
    ASSERT_EQ(0, symlink(keep.c_str(), folder));
    window.LVSetSel(kRemoteList, data, false);
    window.LVSetSel(kRemoteList, hello, true);
    LSyncCmRemoteCopy(window.pane);
    EXPECT_EQ((Tree{{"precious.txt", {"mine", T}}}), TreeOf(keep));
    EXPECT_EQ("file://" + std::string(folder) + "/hello.txt\r\n", XclipOut("text/uri-list"));
    EXPECT_EQ("Hello, world!\r\n", Read(std::string(folder) + "/hello.txt"));

    // Two files of two folders from another client, pasted into the shown folder.
    Folder(local + "/x");
    Folder(local + "/y");
    ::Put(local + "/x/one.txt", "first", T);
    ::Put(local + "/y/two.txt", "second", T);
    ASSERT_TRUE(XclipIn("text/uri-list", "file://" + local + "/x/one.txt\r\nfile://" + local + "/y/two.txt\r\n"));
    GuiPumpUntil([&] { return LClipboardHasFilePaths(); }, 5000);
    ASSERT_TRUE(window.pane.CmGo(("/" + server.UploadFolder()).c_str()));
    LSyncCmRemotePaste(window.pane);
    EXPECT_EQ((std::map<std::string, std::string>{{"one.txt", "first"}, {"two.txt", "second"}}), RemoteContents());

    // A text-only clipboard: nothing.
    ASSERT_TRUE(XclipIn("UTF8_STRING", local + "/x/one.txt"));
    GuiPumpUntil([&] { return !LClipboardHasFilePaths(); }, 5000);
    ::Put(local + "/x/one.txt", "changed", T);
    LSyncCmRemotePaste(window.pane);
    EXPECT_EQ("first", RemoteContents()["one.txt"]);
}

}  // namespace
