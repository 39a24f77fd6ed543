// The path rules of the file-panel wrappers.
#include "foundation/LFileBrowsePaths.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/LFile.h"
#include "foundation/support/LFileTestFolder.h"

namespace {

class LFileBrowsePathsTest : public LFileTestFolder {};

TEST_F(LFileBrowsePathsTest, StartFolderOnlyWhenItIsAnExistingFolder)
{
    Write("file", "");
    // An accepted folder comes back as its text; the refusals below come back as a null pointer,
    // never as an empty string.
    EXPECT_EQ(root.c_str(), std::string(LBrowseStartFolder(root.c_str())));
    EXPECT_EQ(nullptr, LBrowseStartFolder(Path("file").c_str()));
    EXPECT_EQ(nullptr, LBrowseStartFolder(Path("missing").c_str()));
    EXPECT_EQ(nullptr, LBrowseStartFolder(""));
    EXPECT_EQ(nullptr, LBrowseStartFolder(nullptr));
}

TEST(LFileBrowseChosenPathTest, StoresThePathAndItsFolder)
{
    char out[LFile::PathBufferSize];
    char folder[LFile::PathBufferSize] = "/old";
    EXPECT_TRUE(LBrowseStoreChosenPath("/home/u/docs/a.txt", out, folder));
    EXPECT_STREQ("/home/u/docs/a.txt", out);
    EXPECT_STREQ("/home/u/docs", folder);
    // One buffer for both: it keeps the chosen path.
    char both[LFile::PathBufferSize] = "/start";
    // Both results go to the same memory, so the path has to be what remains. If the folder were
    // stored last, this would read /x.
    EXPECT_TRUE(LBrowseStoreChosenPath("/x/y.txt", both, both));
    EXPECT_STREQ("/x/y.txt", both);
}

TEST(LFileBrowseChosenPathTest, RefusesALongChoiceRatherThanCutIt)
{
    // The choice is 301 characters long, more than the buffers can take.
    std::string chosen = "/" + std::string(300, 'c');
    char out[LFile::PathBufferSize] = "garbage";
    char folder[LFile::PathBufferSize] = "/kept";
    EXPECT_FALSE(LBrowseStoreChosenPath(chosen.c_str(), out, folder));
    // A refusal empties the path, so old content cannot pass for a choice, but leaves the folder
    // as it was.
    EXPECT_STREQ("", out);
    EXPECT_STREQ("/kept", folder);
}

}  // namespace
