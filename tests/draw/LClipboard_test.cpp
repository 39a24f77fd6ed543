// File URLs, drag format ids and the clipboard's paste rules, over a pasteboard of the process.
#include "gui/LClipboard.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "LPlatformFileURL.h"
#include "gui/LDragFormats.h"

namespace {

// Checks the conversion between paths and file URLs, the numbering of drag formats, and then copy
// and paste built on top of them. The URL tests call the converters directly with tables of
// accepted and refused input. ClipboardTest installs an in-memory pasteboard as the general one
// before each test, so the clipboard functions work on the same object that the test seeds and
// inspects. Put fills it with raw flavours as another program might leave them, and Pasted
// collects the paths that a paste returns.
TEST(FileURL, RendersAndParsesBack)
{
    struct Case {
        const char* path;
        const char* url;
    } cases[] = {
        {"/tmp/a b.txt", "file:///tmp/a%20b.txt"},
        {"/home/u/\xc3\xa9t\xc3\xa9", "file:///home/u/%C3%A9t%C3%A9"},
        {"/x/100%/y", "file:///x/100%25/y"},
        {"/x/#1?.txt", "file:///x/%231%3F.txt"},
        {"/a-b_c.~d/(e)+f,g;h=i@j:k!$&'*", "file:///a-b_c.~d/(e)+f,g;h=i@j:k!$&'*"},
        {"/", "file:///"},
    };
    // Each path goes to a URL and back, so both directions have to agree. Spaces, "%", "#", "?"
    // and bytes outside ASCII become "%" with two upper-case hex digits: the two UTF-8 bytes of an
    // e with acute give %C3%A9. The other punctuation in the table stays as it is.
    for (const Case& c : cases) {
        std::string url;
        ASSERT_TRUE(LFileURLFromPath(c.path, &url)) << c.path;
        EXPECT_EQ(c.url, url);
        char back[260];
        ASSERT_TRUE(LFileURLToPath(url.data(), url.size(), back)) << url;
        EXPECT_STREQ(c.path, back);
    }
    std::string url;
    // Only absolute paths have a file URL; a relative or empty one is refused.
    EXPECT_FALSE(LFileURLFromPath("relative/x", &url));
    EXPECT_FALSE(LFileURLFromPath("", &url));
}

TEST(FileURL, ParsesLocalhostAndRefusesWhatIsNotALocalPath)
{
    // The third slash belongs to the path, so 258 letters make 259 characters. With the ending NUL
    // that exactly fills a buffer of 260; one letter more no longer fits.
    std::string longPath = "file:///" + std::string(258, 'a');  // a path of 259 characters
    std::string tooLong = "file:///" + std::string(259, 'a');
    // The explicit length keeps the NUL and the "b" after it; without it the string would end at
    // "a".
    std::string rawNul = std::string("file:///a\0b", 11);
    // The host must be empty or exactly "localhost", so "localhostile" is refused although it
    // begins the same way. A NUL is refused both raw and as %00, since it would cut the path
    // short, and so are escapes that are incomplete or not hexadecimal.
    struct Case {
        std::string url;
        const char* path;  // null: refused
    } cases[] = {
        {"file://localhost/etc/x%20y", "/etc/x y"},
        {"file:///etc/x", "/etc/x"},
        {longPath, nullptr},
        {tooLong, nullptr},
        {"file://server/share/x", nullptr},
        {"file://localhostile/x", nullptr},
        {"file:///a%00b", nullptr},
        {rawNul, nullptr},
        {"file:///a%zz", nullptr},
        {"file:///a%4", nullptr},
        {"file://", nullptr},
        {"file:relative", nullptr},
        {"http://host/x", nullptr},
    };
    // Tied to the position of longPath in the table: a row added above it needs this index
    // changed. The empty string selects the branch below that checks only the length.
    cases[2].path = "";  // marker: the 259-character path is accepted whole
    for (const Case& c : cases) {
        // Filled beforehand to show that a refusal also empties the buffer.
        char out[260] = "unchanged";
        bool ok = LFileURLToPath(c.url.data(), c.url.size(), out);
        if (c.path == nullptr) {
            EXPECT_FALSE(ok) << c.url;
            EXPECT_STREQ("", out) << c.url;
        } else if (c.path[0] == 0) {
            ASSERT_TRUE(ok);
            EXPECT_EQ(259u, strlen(out));
        } else {
            ASSERT_TRUE(ok) << c.url;
            EXPECT_STREQ(c.path, out);
        }
    }
}

TEST(DragFormats, IdsFromOneFileURLAsHfsAndZeroAsEmpty)
{
    EXPECT_EQ("", GetStringFromDragFormatId(0));
    // Ids are given out from 1 in the order in which names are first asked for. The exact numbers
    // hold only if nothing earlier in the same process has registered a name.
    uint32_t a = GetDragFormatIdFromString("org.example.a");
    uint32_t b = GetDragFormatIdFromString("org.example.b");
    EXPECT_EQ(1u, a);
    EXPECT_EQ(2u, b);
    EXPECT_EQ(a, GetDragFormatIdFromString("org.example.a"));
    EXPECT_EQ("org.example.b", GetStringFromDragFormatId(b));
    EXPECT_EQ("", GetStringFromDragFormatId(77));
    EXPECT_EQ(LPasteboardTypeFileURL, GetStringFromDragFormatId(kLDragFormatFileURL));
    EXPECT_EQ((uint32_t)kLDragFormatFileURL, GetDragFormatIdFromString(LPasteboardTypeFileURL));
    // Gets 3, so neither the repeated name, the unknown id 77 nor the file URL type, which has a
    // fixed id, used up a number.
    EXPECT_EQ(3u, GetDragFormatIdFromString("org.example.c"));
}

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        board = new LMemoryPasteboard(LPasteboardGeneralName);
        // The clipboard functions take no pasteboard argument, so the test's board has to be
        // installed as the general one for them to reach it.
        LPlatformSetGeneralPasteboard(board);
    }
    void TearDown() override { LPlatformSetGeneralPasteboard(nullptr); }
    // Calls with the same item number add flavours to one item; the tests number items from 1,
    // while board->items counts from 0. The size is passed along, so data may contain NUL bytes.
    void Put(size_t item, const char* type, const std::string& data)
    {
        board->PutItemData(item, type, data.data(), data.size());
    }
    std::vector<std::string> Pasted()
    {
        LStringListTemplate<char> paths;
        LClipboardPasteFilePaths(paths);
        std::vector<std::string> v;
        for (size_t i = 0; i < paths.GetCount(); ++i)
            v.push_back(paths[i]);
        return v;
    }
    LMemoryPasteboard* board = nullptr;
};

TEST_F(ClipboardTest, CopiesEachPathAsItsOwnItemAndPastesThemBack)
{
    // Must be gone after the copy, or the count of three items below would fail.
    Put(1, LPasteboardTypeUTF8Text, "old contents");
    LStringListTemplate<char> paths;
    paths.Add("/tmp/one two");
    // The literal is split because "b" and "e" are hex digits and would otherwise be read as part
    // of the \xbc escape.
    paths.Add("/tmp/\xc3\xbc"
              "ber");
    paths.Add("/tmp/3%#");
    LClipboardCopyFilePaths(paths);
    // Stops the test on a wrong count, before items are reached by index.
    ASSERT_EQ(3u, board->items.size());
    for (const auto& item : board->items) {
        ASSERT_EQ(1u, item.size());
        EXPECT_EQ(LPasteboardTypeFileURL, item[0].type);
    }
    EXPECT_EQ("file:///tmp/one%20two", board->items[0][0].data);
    EXPECT_TRUE(LClipboardHasFilePaths());
    EXPECT_EQ((std::vector<std::string>{"/tmp/one two", "/tmp/\xc3\xbc"
                                                        "ber",
                                        "/tmp/3%#"}),
              Pasted());
}

TEST_F(ClipboardTest, PasteStopsAtTheFirstItemWithoutAFileURLAndLeavesOutRefusedOnes)
{
    Put(1, LPasteboardTypeFileURL, "file://localhost/a");
    Put(2, LPasteboardTypeFileURL, "file://elsewhere/b");
    Put(3, LPasteboardTypeFileURL, "file:///c");
    Put(4, LPasteboardTypeUTF8Text, "text");
    Put(5, LPasteboardTypeFileURL, "file:///e");
    // Item 2 names another host and is skipped, while item 4 has no file URL and ends the paste,
    // so "/e" in item 5 is not reached.
    EXPECT_EQ((std::vector<std::string>{"/a", "/c"}), Pasted());
    board->items.clear();
    Put(1, LPasteboardTypeUTF8Text, "text");
    Put(2, LPasteboardTypeFileURL, "file:///b");
    EXPECT_TRUE(Pasted().empty());
    // Having file paths and being able to paste them differ here: the check finds the URL in the
    // second item, but the paste already stops at the text in the first.
    EXPECT_TRUE(LClipboardHasFilePaths());
    board->items.clear();
    EXPECT_FALSE(LClipboardHasFilePaths());
}

TEST_F(ClipboardTest, PasteTextPrecedenceConversionAndNulCut)
{
    // UTF-8 wins even when UTF-16 comes before it, and Mac text wins over the UTF-16 that follows
    // it. Text ends at its first NUL, so "ab\0cd" gives "ab". The Mac bytes are read as Mac OS
    // Roman. The UTF-16 is low byte first, and its surrogate pair D83D DE00 becomes the four UTF-8
    // bytes F0 9F 98 80.
    struct Case {
        std::vector<std::pair<const char*, std::string>> first;  // the first item's flavours
        std::string text;
    } cases[] = {
        {{{LPasteboardTypeUTF16Text, std::string("x\0", 2)}, {LPasteboardTypeUTF8Text, "utf8"}}, "utf8"},
        {{{LPasteboardTypeUTF8Text, std::string("ab\0cd", 5)}}, "ab"},
        {{{LPasteboardTypeMacText, "caf\x8e \xd2q\xd3 \xa5"}}, "caf\xc3\xa9 \xe2\x80\x9cq\xe2\x80\x9d \xe2\x80\xa2"},
        {{{LPasteboardTypeMacText, std::string("m\0n", 3)}, {LPasteboardTypeUTF16Text, std::string("z\0", 2)}}, "m"},
        {{{LPasteboardTypeUTF16Text, std::string("h\0\xe9\0\x3d\xd8\x00\xde\0\0x\0", 12)}},
         "h\xc3\xa9\xf0\x9f\x98\x80"},
    };
    for (const Case& c : cases) {
        board->items.clear();
        for (const auto& f : c.first)
            Put(1, f.first, f.second);
        // Present in each case to show that only the first item's text is used.
        Put(2, LPasteboardTypeUTF8Text, "second item");
        LClipboard clipboard;
        EXPECT_TRUE(clipboard.HasText());
        std::string text = "stale";
        EXPECT_TRUE(clipboard.PasteText(text));
        EXPECT_EQ(c.text, text);
    }
    board->items.clear();
    Put(1, LPasteboardTypeFileURL, "file:///x");
    LClipboard clipboard;
    EXPECT_FALSE(clipboard.HasText());
    std::string text = "stale";
    // A failed paste still clears the string, so no old text is left in it.
    EXPECT_FALSE(clipboard.PasteText(text));
    EXPECT_EQ("", text);
}

TEST_F(ClipboardTest, ACopyOperationClearsOnce)
{
    Put(1, LPasteboardTypeUTF8Text, "old");
    LClipboard clipboard;
    clipboard.StartCopyOperation();
    EXPECT_TRUE(board->items.empty());
    LMacPasteBoard* pb = LClipboardGetOrCreatePasteboard();
    ASSERT_NE(nullptr, pb);
    // Returns the number of bytes stored.
    EXPECT_EQ(3u, pb->CopyAppleFormat("org.example.private", "abc", 3));
    clipboard.StartCopyOperation();  // no second clear
    // The flavour stored between the two starts is still there, so the second start on the same
    // object left the board alone.
    EXPECT_TRUE(clipboard.HasAppleFormat("org.example.private"));
    std::string data;
    EXPECT_TRUE(LClipboardGetOrCreatePasteboard()->PasteAppleFormat("org.example.private", &data));
    EXPECT_EQ("abc", data);
}

}  // namespace
