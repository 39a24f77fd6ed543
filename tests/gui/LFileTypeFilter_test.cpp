// The file-type filter's groups and extensions, and the save panel's name and extension
// questions, without a panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/LFileTypeFilter.h"

namespace {

// Feeds filter strings to LParseFileTypeList and checks the group names, the flat list of
// extensions, the index where each group starts, the chosen default group and the widest name.
// LFileTypeGroupExtensions then reads one group back out of that list. The two save panel
// functions are tested separately with paths and extensions. Length stands in for text
// measurement: one unit per character, so expected widths are simply name lengths.
float Length(const char* name) { return (float)std::string(name).size(); }

// Ends each part with a null and the whole list with one more: "Text", "*.txt" becomes
// Text\0*.txt\0\0. An empty part therefore puts two nulls together early, which is how the
// "Broken" row ends its list.
std::string Filter(const std::vector<const char*>& parts)
{
    std::string f;
    for (const char* p : parts)
        f.append(p).push_back('\0');
    f.push_back('\0');
    return f;
}

using Strings = std::vector<std::string>;

TEST(FileTypeFilter, GroupsExtensionsAndFirstIndices)
{
    struct Case {
        std::vector<const char*> parts;
        const char* defaultExt;
        Strings groups, extensions;
        // Position in extensions of each group's first entry, or -1 for a group that accepts all
        // files. Such a group adds nothing to the list, not even the "bin" of "*.*;*.bin".
        std::vector<int> first;
        // Counted from 1, with 0 for no match. The comparison ignores case and a leading dot, so
        // ".TXT" finds "txt".
        int defaultGroup;
    } cases[] = {
        {{"Text", "*.txt;*.text", "All Files", "*.*"}, ".TXT", {"Text", "All Files"}, {"txt", "text"}, {0, -1}, 1},
        {{"Text", "*.txt", "Logs", "*.log;*.LOG1"}, "log1", {"Text", "Logs"}, {"txt", "log", "LOG1"}, {0, 1}, 2},
        // A group without a usable pattern goes whole: later groups keep their own indices.
        {{"Odd", "readme;notes", "Images", "*.png;*.jpg"}, "", {"Images"}, {"png", "jpg"}, {0}, 0},
        {{"Text", "*.txt", "Nothing", "*.", "All", "*.*;*.bin", "Images", "*.png"},
         "png",
         {"Text", "All", "Images"},
         {"txt", "png"},
         {0, -1, 1},
         3},
        // An empty pattern list ends the filter.
        {{"Text", "*.txt", "Broken", "", "Images", "*.png"}, nullptr, {"Text"}, {"txt"}, {0}, 0},
        {{}, "txt", {}, {}, {}, 0},
    };
    for (const Case& c : cases) {
        LFileTypeList list;
        int group = 0;
        float width = -1;
        std::string filter = Filter(c.parts);
        LParseFileTypeList(c.parts.empty() ? "" : filter.c_str(), c.defaultExt, group, width, Length, list);
        EXPECT_EQ(c.groups, list.groupNames);
        EXPECT_EQ(c.extensions, list.extensions);
        EXPECT_EQ(c.first, list.firstIndices);
        EXPECT_EQ(c.defaultGroup, group);
        EXPECT_EQ(list.groupNames.size(), list.firstIndices.size());
        // An empty filter leaves the width at the -1 passed in. Otherwise only groups that are
        // kept count: "Nothing" has 7 letters but is dropped, so that row expects 6, from
        // "Images".
        float widest = c.parts.empty() ? -1 : 0;
        for (const std::string& g : c.groups)
            widest = std::max(widest, (float)g.size());
        EXPECT_EQ(widest, width);
    }
}

TEST(FileTypeFilter, DefaultGroupIsKeptWhenAlreadyChosen)
{
    LFileTypeList list;
    // The extension "txt" would choose group 1, so a result of 2 shows that a group passed in as
    // nonzero is left alone.
    int group = 2;
    float width = 0;
    std::string filter = Filter({"Text", "*.txt", "Logs", "*.log"});
    LParseFileTypeList(filter.c_str(), "txt", group, width, Length, list);
    EXPECT_EQ(2, group);
}

TEST(FileTypeFilter, EachGroupAllowsOnlyItsOwnExtensions)
{
    LFileTypeList list;
    int group = 0;
    float width = 0;
    std::string filter = Filter({"Text", "*.txt;*.text", "All Files", "*.*", "Images", "*.png;*.gif", "Logs", "*.log"});
    LParseFileTypeList(filter.c_str(), nullptr, group, width, Length, list);
    Strings out;
    // The first indices here are 0, -1, 2 and 4. Group 1 must end at 2, so the search for its end
    // has to pass over the -1 of All Files.
    EXPECT_TRUE(LFileTypeGroupExtensions(list, 1, out));
    EXPECT_EQ(Strings({"txt", "text"}), out);  // not the images after All Files
    // False means that there is no list to restrict to. The same answer is given below for the
    // numbers 0 and 5, which lie outside the four groups.
    EXPECT_FALSE(LFileTypeGroupExtensions(list, 2, out));
    EXPECT_TRUE(LFileTypeGroupExtensions(list, 3, out));
    EXPECT_EQ(Strings({"png", "gif"}), out);
    EXPECT_TRUE(LFileTypeGroupExtensions(list, 4, out));
    EXPECT_EQ(Strings({"log"}), out);
    EXPECT_FALSE(LFileTypeGroupExtensions(list, 0, out));
    EXPECT_FALSE(LFileTypeGroupExtensions(list, 5, out));
}

TEST(FileTypeFilter, SavePanelInitialName)
{
    struct Case {
        const char* path;
        const char* ext;
        const char* name;
    } cases[] = {
        {"/home/u/report.txt", ".csv", "report.csv"},
        {"/home/u/report", "csv", "report.csv"},
        {"", "txt", "Untitled.txt"},
        {nullptr, nullptr, "Untitled"},
        {"/home/u/archive.tar.gz", "", "archive.tar"},
    };
    for (const Case& c : cases) {
        char out[260];
        // Only the last extension is replaced, so "archive.tar.gz" with an empty one becomes
        // "archive.tar". The new extension may come with or without its dot, and a missing path
        // gives "Untitled".
        EXPECT_TRUE(LSavePanelInitialName(c.path, c.ext, out));
        EXPECT_STREQ(c.name, out);
    }
    char out[260];
    // 255 characters plus the 5 of ".html" are 260, and the terminating null no longer fits in
    // out. The call must fail and leave an empty string, not a shortened name.
    std::string longName(255, 'n');
    EXPECT_FALSE(LSavePanelInitialName(("/x/" + longName).c_str(), ".html", out));
    EXPECT_STREQ("", out);
}

TEST(FileTypeFilter, SaveExtensionQuestion)
{
    struct Case {
        const char* path;
        const char* ext;
        // With a count of 2, a different extension raises no question. With 0 it does, and found
        // then keeps its dot (".md"), unlike the rows with 1 or 2.
        size_t count;
        LSaveExtensionQuestion q;
        const char* found;
    } cases[] = {
        {"/d/notes", "txt", 1, kLSaveAskNoExtension, ""},
        {"/d/.profile", ".txt", 1, kLSaveAskNoExtension, ""},
        {"/d.dir/notes", "txt", 1, kLSaveAskNoExtension, ""},
        {"/d/notes.TXT", "txt", 1, kLSaveNoQuestion, "TXT"},
        {"/d/notes.md", "txt", 1, kLSaveAskDifferentExtension, "md"},
        {"/d/notes.md", ".txt", 0, kLSaveAskDifferentExtension, ".md"},
        {"/d/notes.md", "txt", 2, kLSaveNoQuestion, "md"},
        {"/d/notes", "", 1, kLSaveNoQuestion, ""},
        {"/d/notes", nullptr, 1, kLSaveNoQuestion, ""},
    };
    for (const Case& c : cases) {
        char found[260];
        // A dot at the start of the name (".profile") or in a folder ("/d.dir/notes") does not
        // begin an extension. The message prints "-" for a null extension, because a null char
        // pointer must not be streamed.
        EXPECT_EQ(c.q, LSaveExtensionDecision(c.path, c.ext, c.count, found)) << c.path << " " << (c.ext ? c.ext : "-");
        EXPECT_STREQ(c.found, found) << c.path;
    }
}

}  // namespace
