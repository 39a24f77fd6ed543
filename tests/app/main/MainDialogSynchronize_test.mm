// Under Xvfb, against proftpd running in another time zone than the window: the main window's
// Synchronize button levels the seeded trees after its question is answered with "Do not ask
// again." ticked, and the next click synchronises silently, transferring nothing.
#include "MainDialogFixture.h"

#include <time.h>

#include <algorithm>

#include "app/sync/support/SyncTrees.h"

namespace {

// Every log line, also those the window's pane (4 KB) no longer holds, passed on to the pane.
class PaneLog : public LogRecorder {
public:
    explicit PaneLog(LLogWindow& pane) : pane(pane) {}
    void DisplayStatus(const char* when, const char* text, unsigned char level) override
    {
        LogRecorder::DisplayStatus(when, text, level);
        pane.DisplayStatus(when, text, level);
    }
    LLogWindow& pane;
};

class MainDialogSynchronizeTest : public MainDialogTest {
protected:
    void TearDown() override
    {
        MainDialogTest::TearDown();
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

TEST_F(MainDialogSynchronizeTest, TheButtonLevelsTheTreesAndTheNextRunIsSilent)
{
    FtpTestServer server;
    FtpTestServer::Options options;
    options.kind = FtpTestServer::Kind::Proftpd;
    std::string error;
    setenv("TZ", "America/New_York", 1);
    tzset();
    ASSERT_TRUE(server.Start(options, &error)) << error;
    setenv("TZ", "Asia/Kolkata", 1);
    tzset();
    std::string local = home + "/sync", remote = server.Root() + "/" + server.UploadFolder();
    mkdir(local.c_str(), 0700);
    Seed(local, remote);
    ASSERT_NO_FATAL_FAILURE(OpenConnectedTo(server));
    // Both folders typed into the panes' path boxes, each with Return.
    ASSERT_TRUE(WaitKeyFocus());
    std::string upload = "/" + server.UploadFolder();
    for (auto box : {std::make_pair(kIdRemotePath, upload), std::make_pair(kIdLocalPath, local)}) {
        window->CBSetText(box.first, box.second.c_str());
        ASSERT_TRUE(GuiClickView(window->GetControlHandle(box.first)));
        GuiPumpEvents(200);
        ASSERT_TRUE(Key("Return"));
    }
    GuiPumpUntil([&] { return upload == window->remote.szCurrentDirectory && local == window->local.GetCurrentFolder(); },
                 5000);
    ASSERT_EQ(upload, window->remote.szCurrentDirectory);
    ASSERT_EQ(local, window->local.GetCurrentFolder());
    GuiPumpEvents(200);
    EXPECT_TRUE(TakeScreenshot("main-window-before-synchronize"));
    PaneLog lines(window->logPane);

    // "Synchronize" with "Do not ask again." ticked; each overwrite question answered Overwrite.
    LModalAnswerer& answerer = driver.Answerer();
    answerer.checkAnswer = 1;
    answerer.answers = {1};
    ASSERT_TRUE(GuiClickView(window->GetControlHandle(kIdSynchronizeButton)));
    ASSERT_TRUE(GuiPumpUntil([&] { return lines.Count("Synchronize completed.") == 1; }, 60000)) << Log();
    ASSERT_GE(answerer.log.size(), 1u);
    EXPECT_EQ("Synchronize", answerer.log[0].caption);
    EXPECT_EQ("Do not ask again.", answerer.log[0].checkBox);
    for (size_t i = 1; i < answerer.log.size(); i++)
        EXPECT_EQ("Overwrite", answerer.log[i].caption) << answerer.log[i].text;
    ExpectSynchronised(local, remote);
    GuiPumpUntil([&] { return LocalLine("ronly.txt") >= 0 && RemoteLine("lonly.txt") >= 0; }, 5000);
    EXPECT_GE(LocalLine("ronly.txt"), 0) << "the local pane shows what arrived";
    EXPECT_GE(RemoteLine("lonly.txt"), 0) << "the remote pane shows what was sent";
    EXPECT_EQ(0, LMacWindow::SleepDenyCount());
    GuiPumpEvents(500);  // the panes redrawn after the progress window
    EXPECT_TRUE(TakeScreenshot("main-window-synchronized"));

    // The next click asks nothing and transfers nothing.
    Tree left = TreeOf(local), right = TreeOf(remote);
    answerer.log.clear();
    answerer.checkAnswer = -1;
    size_t logged = lines.Lines().size();
    ASSERT_TRUE(GuiClickView(window->GetControlHandle(kIdSynchronizeButton)));
    ASSERT_TRUE(GuiPumpUntil([&] { return lines.Count("Synchronize completed.") == 2; }, 60000)) << Log();
    EXPECT_TRUE(answerer.log.empty()) << answerer.log[0].caption << ": " << answerer.log[0].text;
    std::vector<std::string> second = lines.Lines();
    second.erase(second.begin(), second.begin() + logged);
    for (const std::string& line : second) {
        EXPECT_NE(0u, line.rfind("RETR", 0)) << "downloaded again: " << line;
        EXPECT_NE(0u, line.rfind("STOR", 0)) << "uploaded again: " << line;
    }
    EXPECT_EQ(1, std::count(second.begin(), second.end(), "Synchronizing...This may take a few minutes."));
    EXPECT_EQ(left, TreeOf(local));
    EXPECT_EQ(right, TreeOf(remote));
    GuiPumpEvents(500);
    EXPECT_TRUE(TakeScreenshot("main-window-synchronized-again"));
}

}  // namespace
