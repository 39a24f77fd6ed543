// The promised-files flow and the dropped-files walk over a pasteboard that promises files, with a
// scripted prompter and a job whose source writes into the paste location.
#include "gui/LPromisedFilesReceive.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "foundation/LSettings.h"
#include "foundation/support/LSettingsTestFolders.h"
#include "gui/LDragDrop.h"

namespace {

bool Exists(const std::string& p)
{
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

void WriteFile(const std::string& path, const std::string& data)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fwrite(data.data(), 1, data.size(), f);
    fclose(f);
}

// Stops at once when stop is set; otherwise never waits.
class InstantJob : public LProcessInterface {
public:
    bool IsToStop() override { return false; }
    int ProcessWait(unsigned) override { return ++waits > 50; }
    int ProcessWaitSignal(LSignalObjectRef, unsigned) override { return 2; }
    int ProcessWaitSignalObjectGroup(LSignalObjectGroup&, unsigned) override { return 2; }
    int waits = 0;
};

// Answers from a script and plays the source application: it writes the promised files into
// the paste location when the job starts.
class ScriptedPrompter : public LPromisedFilesPrompter {
public:
    std::vector<int> answers;         // AskDestination, in turn
    std::vector<std::string> browse;  // BrowseFolder results ("" closes the browser)
    std::vector<std::string> files;   // written by the "source" before the job runs
    bool show = false;
    int asked = 0, browsed = 0, jobs = 0, shows = 0;
    std::string lastText, lastStart;
    LMemoryPasteboard* board = nullptr;

    int AskDestination(NSView*, const char* caption, const char* text) override
    {
        EXPECT_STREQ("Source Application Destination Folder", caption);
        lastText = text;
        return asked < (int)answers.size() ? answers[asked++] : 1;
    }
    bool BrowseFolder(NSView*, const char* title, const char* start, char* chosen) override
    {
        EXPECT_STREQ("Select Destination Folder", title);
        lastStart = start;
        std::string b = browsed < (int)browse.size() ? browse[browsed] : "";
        browsed++;
        strcpy(chosen, b.c_str());
        return !b.empty();
    }
    LProcessResult RunJob(NSView*, const char* title, LMacPasteBoardGetPromisedFilePathsData& data) override
    {
        EXPECT_STREQ("Getting Files From Source Application", title);
        jobs++;
        EXPECT_EQ(board->pasteLocation, data.receivingFolder);
        for (const std::string& f : files)
            WriteFile(board->pasteLocation + "/" + f, "data of " + f);
        InstantJob job;
        return Process(job, data);
    }
    bool AskShow(NSView*, const char* caption, const char* text) override
    {
        EXPECT_STREQ("Successful Copy From Source Application", caption);
        EXPECT_STREQ("Copying of files finished successfully. Would you like to see them in Finder?", text);
        shows++;
        return show;
    }
};

class PromisedFlowTest : public LSettingsTestFolders {
protected:
    void SetUp() override
    {
        LSettingsTestFolders::SetUp();
        LPromisedFilesForget();
        board.PutItemData(1, "com.apple.UXCollectionView.draggingitem", "1", 1);
        board.PutItemData(1, LPasteboardTypePromisedFileURL, "file:///promised/a.txt", 22);
        board.PutItemData(2, "com.apple.UXCollectionView.draggingitem", "2", 1);
        prompter.board = &board;
        prompter.files = {"a.txt", "b.txt"};
        LPromisedFilesSetPrompter(&prompter);
    }
    void TearDown() override
    {
        LPromisedFilesSetPrompter(nullptr);
        LPromisedFilesForget();
        LSettingsTestFolders::TearDown();
    }
    int Receive(const void* drag, std::vector<std::string>* out = nullptr, bool receive = true)
    {
        LStringListTemplate<char> paths;
        int r = LPromisedFilesReceive(&board, drag, nil, receive, paths);
        if (out) {
            out->clear();
            for (size_t i = 0; i < paths.GetCount(); ++i)
                out->push_back(paths[i]);
        }
        return r;
    }
    LMemoryPasteboard board{"drag"};
    ScriptedPrompter prompter;
    int dragA = 0, dragB = 0;
};

TEST_F(PromisedFlowTest, CopyReceivesIntoAPrivateFolderInTheTemporaryFolder)
{
    prompter.answers = {0};
    std::vector<std::string> paths;
    ASSERT_EQ(0, Receive(&dragA, &paths));
    ASSERT_EQ(2u, paths.size());
    std::string folder = board.pasteLocation;
    EXPECT_EQ(home + "/.cache", folder.substr(0, home.size() + 7));
    struct stat st;
    ASSERT_EQ(0, stat(folder.c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 0777);
    for (const std::string& p : paths)
        EXPECT_EQ(folder + "/", p.substr(0, folder.size() + 1));
    EXPECT_NE(std::string::npos, prompter.lastText.find("\"" + folder + "\""));
    EXPECT_EQ(1, prompter.shows);
    // The same drag again (the drop after the enter): the received files, nothing asked.
    ASSERT_EQ(0, Receive(&dragA, &paths));
    EXPECT_EQ(2u, paths.size());
    EXPECT_EQ(1, prompter.asked);
    EXPECT_EQ(1, prompter.jobs);
}

TEST_F(PromisedFlowTest, CancelDeletesTheFolderAndIsRememberedForTheDrag)
{
    prompter.answers = {1};
    ASSERT_EQ(1, Receive(&dragA));
    EXPECT_FALSE(Exists(board.pasteLocation));
    EXPECT_EQ(2, Receive(&dragA));
    EXPECT_EQ(1, prompter.asked);
    EXPECT_EQ(0, prompter.jobs);
    prompter.answers = {1, 0};
    EXPECT_EQ(0, Receive(&dragB));  // a new drag asks again
    EXPECT_EQ(2, prompter.asked);
}

TEST_F(PromisedFlowTest, MoveToFolderAsksAgainWhenTheBrowserIsClosedAndRemembersTheChoice)
{
    std::string dest = root + "/chosen";
    ASSERT_EQ(0, mkdir(dest.c_str(), 0700));
    prompter.answers = {2, 2};
    prompter.browse = {"", dest};
    std::vector<std::string> paths;
    ASSERT_EQ(0, Receive(&dragA, &paths));
    EXPECT_EQ(2, prompter.asked);
    EXPECT_EQ(2, prompter.browsed);
    EXPECT_EQ(board.pasteLocation, prompter.lastStart);  // the default start
    ASSERT_EQ(2u, paths.size());
    for (const std::string& p : paths)
        EXPECT_EQ(dest + "/", p.substr(0, dest.size() + 1));
    EXPECT_FALSE(Exists(board.pasteLocation));
    char stored[260];
    LUserSettingGetString("Settings", "PasteboardPromisedFilesDestinationFolder", "", stored);
    EXPECT_EQ(dest, stored);

    // A later drag starts the browser there.
    prompter.answers = {2};
    prompter.asked = 0;
    prompter.browse = {""};
    prompter.browsed = 0;
    EXPECT_EQ(1, Receive(&dragB));  // closed browser, then the script's default answer: Cancel
    EXPECT_EQ(dest, prompter.lastStart);
}

TEST_F(PromisedFlowTest, ARememberedDragWhoseFileVanishedReceivesAgain)
{
    prompter.answers = {0, 0};
    std::vector<std::string> paths;
    ASSERT_EQ(0, Receive(&dragA, &paths));
    ASSERT_EQ(0, unlink(paths[0].c_str()));
    ASSERT_EQ(0, Receive(&dragA, &paths));
    EXPECT_EQ(2, prompter.jobs);
    EXPECT_EQ(2u, paths.size());
    for (const std::string& p : paths)
        EXPECT_TRUE(Exists(p)) << p;
}

TEST_F(PromisedFlowTest, ShowInFinderRunsXdgOpenOnTheFolder)
{
    std::string bin = root + "/bin", record = root + "/argv";
    ASSERT_EQ(0, mkdir(bin.c_str(), 0700));
    // Writes record (root/argv, found from the script's own path) in one go.
    WriteFile(bin + "/xdg-open", "#!/bin/sh\nrecord=\"${0%/*}/../argv\"\n"
                                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$record.tmp\"\n"
                                 "mv \"$record.tmp\" \"$record\"\n");
    ASSERT_EQ(0, chmod((bin + "/xdg-open").c_str(), 0700));
    // No file manager on the session bus: the folder is opened.
    WriteFile(bin + "/gdbus", "#!/bin/sh\nexit 1\n");
    ASSERT_EQ(0, chmod((bin + "/gdbus").c_str(), 0700));
    std::string oldPath = getenv("PATH");
    setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
    prompter.answers = {0};
    prompter.show = true;
    int r = Receive(&dragA);
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_EQ(0, r);
    int status;
    for (int i = 0; i < 500 && !Exists(record); ++i)
        usleep(10000);
    while (waitpid(-1, &status, WNOHANG) > 0) {
    }
    FILE* f = fopen(record.c_str(), "r");
    ASSERT_NE(nullptr, f);
    char line[512] = {0};
    ASSERT_NE(nullptr, fgets(line, sizeof line, f));
    fclose(f);
    EXPECT_EQ(board.pasteLocation + "\n", line);
}

TEST_F(PromisedFlowTest, FailuresAskNothing)
{
    LMemoryPasteboard noCount("drag2");
    noCount.PutItemData(1, LPasteboardTypePromisedFileURL, "file:///x", 9);
    LStringListTemplate<char> paths;
    EXPECT_EQ(2, LPromisedFilesReceive(&noCount, &dragA, nil, true, paths));  // no collection-view flavour
    LMemoryPasteboard empty("drag3");
    EXPECT_EQ(2, LPromisedFilesReceive(&empty, &dragA, nil, true, paths));
    EXPECT_EQ(2, LPromisedFilesReceive(&board, nullptr, nil, true, paths));
    EXPECT_EQ(0, prompter.asked);
    // Without receiving: the promised URL's path.
    std::vector<std::string> out;
    EXPECT_EQ(0, Receive(&dragA, &out, false));
    EXPECT_EQ(std::vector<std::string>{"/promised/a.txt"}, out);
    EXPECT_EQ(0, prompter.asked);
}

TEST_F(PromisedFlowTest, DroppedFilesIteratorWalksFileURLsOrPromisedFiles)
{
    LMemoryPasteboard files("files");
    files.PutItemData(1, LPasteboardTypeFileURL, "file:///b/one%20x", 17);
    files.PutItemData(2, LPasteboardTypeUTF8Text, "t", 1);
    files.PutItemData(3, LPasteboardTypeFileURL, "file:///a/%C3%BC", 16);
    LDroppedFilesIterator it(files, nil, nil);
    std::vector<std::string> walked;
    for (; it.IsCurrent(); it.Next())
        walked.push_back(it.path);
    EXPECT_EQ((std::vector<std::string>{"/b/one x", "/a/\xc3\xbc"}), walked);

    LMemoryPasteboard none("none");
    none.PutItemData(1, LPasteboardTypeUTF8Text, "t", 1);
    LDroppedFilesIterator empty(none, nil, nil);
    EXPECT_FALSE(empty.IsCurrent());
    EXPECT_STREQ("", empty.path);

    // Promised files: received through the flow (the walk's drag is the null dragging info, which
    // fails: no path).
    LDroppedFilesIterator promised(board, nil, nil);
    EXPECT_FALSE(promised.IsCurrent());
    EXPECT_EQ(0, prompter.asked);
}

}  // namespace
