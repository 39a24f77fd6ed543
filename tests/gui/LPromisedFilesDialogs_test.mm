// The promised-files flow on the real alerts and progress window, answered as a user would.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LPlatformPasteboard.h"
#include "gui/LModalAnswerer.h"
#include "gui/LPromisedFilesDialogPrompter.h"
#include "gui/LPromisedFilesReceive.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"
#include "support/GuiTestSupport.h"

namespace {

bool Exists(const std::string& p)
{
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

// Plays the source application too: when the destination is asked, it writes the promised files
// into the paste location, as the source does once it has the location.
class SourceAndUser : public LModalAnswerer {
public:
    LMemoryPasteboard* board = nullptr;
    int Answer(const Question& q) override
    {
        if (q.caption == "Source Application Destination Folder")
            for (const char* name : {"a.txt", "b.txt"}) {
                FILE* f = fopen((board->pasteLocation + "/" + name).c_str(), "wb");
                if (f) {
                    fputs(name, f);
                    fclose(f);
                }
            }
        return LModalAnswerer::Answer(q);
    }
};

class PromisedDialogsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        LPromisedFilesForget();
        board.PutItemData(1, "com.apple.UXCollectionView.draggingitem", "1", 1);
        board.PutItemData(1, LPasteboardTypePromisedFileURL, "file:///promised/a.txt", 22);
        board.PutItemData(2, "com.apple.UXCollectionView.draggingitem", "2", 1);
        user.board = &board;
    }
    void TearDown() override { LPromisedFilesForget(); }
    int Receive(std::vector<std::string>* out)
    {
        LStringListTemplate<char> paths;
        int r = LPromisedFilesReceive(&board, &drag, nil, true, paths);
        out->clear();
        for (size_t i = 0; i < paths.GetCount(); ++i)
            out->push_back(paths[i]);
        return r;
    }
    LMemoryPasteboard board{"drag"};
    SourceAndUser user;
    int drag = 0;
};

TEST_F(PromisedDialogsTest, CopyRunsTheJobInAProgressWindowAndOffersToShowTheFiles)
{
    user.answers = {1, 2};  // "Copy", then "Cancel" to showing them
    std::vector<std::string> paths;
    ASSERT_EQ(0, Receive(&paths));
    ASSERT_EQ(2u, user.log.size());
    EXPECT_EQ("Source Application Destination Folder", user.log[0].caption);
    EXPECT_EQ((std::vector<std::string>{"Copy", "Cancel", "Move to folder..."}), user.log[0].buttons);
    EXPECT_NE(std::string::npos, user.log[0].text.find(board.pasteLocation)) << user.log[0].text;
    EXPECT_EQ("Successful Copy From Source Application", user.log[1].caption);
    EXPECT_EQ((std::vector<std::string>{"Show in Finder", "Cancel"}), user.log[1].buttons);
    ASSERT_EQ(2u, paths.size());
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(board.pasteLocation + "/a.txt", paths[0]);
    EXPECT_EQ(board.pasteLocation + "/b.txt", paths[1]);
    // The same drag again asks nothing: the files received are handed out.
    std::vector<std::string> again;
    ASSERT_EQ(0, Receive(&again));
    EXPECT_EQ(2u, user.log.size());
    EXPECT_EQ(2u, again.size());
}

TEST_F(PromisedDialogsTest, CancelRemovesTheFolderAndIsRemembered)
{
    user.answers = {2};  // "Cancel"
    std::vector<std::string> paths;
    ASSERT_EQ(1, Receive(&paths));
    ASSERT_EQ(1u, user.log.size());
    EXPECT_TRUE(paths.empty());
    ASSERT_FALSE(board.pasteLocation.empty());
    EXPECT_FALSE(Exists(board.pasteLocation));
    EXPECT_EQ(2, Receive(&paths));  // the cancelled drag again: nothing asked, nothing received
    EXPECT_EQ(1u, user.log.size());
}

}  // namespace
