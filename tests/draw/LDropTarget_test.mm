// Drop-target format negotiation and the data handed on, over a pasteboard of the process.
#include "gui/LDragDrop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingTarget : public LDropTarget {
public:
    uint32_t accept = 0;
    std::vector<uint32_t> offered;
    std::vector<std::string> files;
    std::string bytes;
    uint32_t droppedFormat = 0;
    bool EvAcceptFormat(uint32_t f) override
    {
        offered.push_back(f);
        return f == accept;
    }
    bool EvDropFilePaths(LDropDataFilePathList& list, uint32_t f, int, int) override
    {
        droppedFormat = f;
        for (LDropDataFilePathNode* n = list.first; n; n = n->next)
            files.push_back(n->path);
        return true;
    }
    bool EvDropBytes(LDropDataByteArray& data, uint32_t f, int, int) override
    {
        droppedFormat = f;
        bytes.assign((const char*)data.bytes, data.length);
        return true;
    }
};

LMemoryPasteboard* Board()
{
    LMemoryPasteboard* b = new LMemoryPasteboard("drag");
    b->PutItemData(1, LPasteboardTypeFileURL, "file:///b/x", 11);
    b->PutItemData(2, LPasteboardTypeFileURL, "file:///A/y", 11);
    b->PutItemData(2, "org.example.kind", "xyz", 3);
    b->PutItemData(3, LPasteboardTypeFileURL, "file:///c%20z", 13);
    return b;
}

TEST(DropTarget, FilesComeSortedWithoutRegardToCase)
{
    RecordingTarget t;
    t.accept = kLDragFormatFileURL;
    t.board = Board();
    t.Negotiate(*t.board, nil, nil);
    EXPECT_EQ((uint32_t)kLDragFormatFileURL, t.format);
    EXPECT_EQ(1u, t.item);
    ASSERT_TRUE(t.HandOn(5, 6));
    EXPECT_EQ((uint32_t)kLDragFormatFileURL, t.droppedFormat);
    EXPECT_EQ((std::vector<std::string>{"/A/y", "/b/x", "/c z"}), t.files);
    t.EvDraggingEnded();
    EXPECT_EQ(nullptr, t.board);
}

TEST(DropTarget, APrivateFormatHandsOnTheChosenItemsBytes)
{
    RecordingTarget t;
    t.accept = GetDragFormatIdFromString("org.example.kind");
    t.board = Board();
    t.Negotiate(*t.board, nil, nil);
    EXPECT_EQ(t.accept, t.format);
    EXPECT_EQ(2u, t.item);
    ASSERT_TRUE(t.HandOn(0, 0));
    EXPECT_EQ("xyz", t.bytes);
    // Every flavour was offered in order until one was taken.
    EXPECT_EQ((std::vector<uint32_t>{kLDragFormatFileURL, kLDragFormatFileURL, t.accept}), t.offered);
}

// A target set up for other applications' files that takes nothing of one drag stays set up for
// them, and the next drag of files is taken.
TEST(DropTarget, NothingAcceptedAndNoPromisesGivesNoFormat)
{
    RecordingTarget t;
    t.acceptedFormat = kLDragFormatFileURL;
    t.accept = 12345;
    t.board = Board();
    t.Negotiate(*t.board, nil, nil);
    EXPECT_EQ(0u, t.format);
    EXPECT_FALSE(t.HandOn(0, 0));
    EXPECT_TRUE(t.files.empty());
    t.EvDraggingEnded();
    EXPECT_EQ((uint32_t)kLDragFormatFileURL, t.acceptedFormat);

    t.accept = kLDragFormatFileURL;
    t.board = Board();
    t.Negotiate(*t.board, nil, nil);
    EXPECT_EQ((uint32_t)kLDragFormatFileURL, t.format);
    ASSERT_TRUE(t.HandOn(0, 0));
    EXPECT_EQ(3u, t.files.size());
    t.EvDraggingEnded();
    EXPECT_EQ(0u, t.format) << "forgotten at the end of the drag";
    EXPECT_EQ((uint32_t)kLDragFormatFileURL, t.acceptedFormat);
}

}  // namespace
