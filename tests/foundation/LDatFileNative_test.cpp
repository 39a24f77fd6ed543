/*
 * Saves section-and-entry files to a fresh temporary folder and compares the bytes on disk
 * exactly. The tests build sections and entries in memory, set the changed flag by hand where it
 * matters, trigger a save and read the file back through the fixture. Together they pin the text
 * layout, the limit on line length, saving on deletion, and the rule that a failed save leaves the
 * changed flag set.
 */
#include "foundation/LDatFileNative.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

class DatFileTest : public ::testing::Test {
protected:
    std::string folder, path;
    void SetUp() override
    {
        char tmpl[] = "/tmp/ravelin-dat-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        folder = tmpl;
        path = folder + "/data.dat";
    }
    void TearDown() override
    {
        // rmdir removes only an empty folder, so a test that leaves another file behind keeps its
        // folder too.
        unlink(path.c_str());
        rmdir(folder.c_str());
    }
    std::string Contents()
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

}  // namespace

TEST_F(DatFileTest, WritesSectionsAndEntriesInOrder)
{
    {
        std::ofstream old(path);
        old << std::string(5000, 'o');  // longer than the new text: truncated away
    }
    LDatFileNativeFile file(path.c_str());
    LDatFileNativeSection* a = file.AddSection("General");
    a->Add("Name", "value one");
    a->Add("Empty", "");
    file.AddSection("Other")->Add("k", "v");
    file.AddSection("Nothing");
    file.changed = true;
    ASSERT_TRUE(file.Save());
    EXPECT_EQ("[General]\r\nName=value one\r\nEmpty=\r\n\r\n[Other]\r\nk=v\r\n\r\n[Nothing]\r\n\r\n", Contents());
    EXPECT_FALSE(file.changed);
    struct stat st;
    ASSERT_EQ(0, stat(path.c_str(), &st));
    EXPECT_EQ(st.st_size, file.size);
    EXPECT_EQ(st.st_mtime, file.modificationTime);
    // umask can be read only by setting it, so it is set to 0 and put back. With a mask of 022 the
    // expected mode is 0644.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(0666u & ~mask, st.st_mode & 0777u);
}

TEST_F(DatFileTest, OverlongLineIsCutButKeepsItsLineEnd)
{
    LDatFileNativeFile file(path.c_str());
    file.AddSection("S")->Add("key", std::string(600, 'v').c_str());
    file.sections.head->Add("next", "1");
    ASSERT_TRUE(file.Save());
    const std::string text = Contents();
    // A line holds at most 551 bytes with its line end: 4 for "key=" and 2 for the line end leave
    // 545 of the 600 v's.
    const std::string cutLine = "key=" + std::string(551 - 2 - 4, 'v') + "\r\n";
    EXPECT_EQ("[S]\r\n" + cutLine + "next=1\r\n\r\n", text);
}

TEST_F(DatFileTest, LockedFileIsLeftAloneAndStaysChanged)
{
    {
        std::ofstream old(path);
        old << "keep";
    }
    // An flock lock belongs to the open file, not to the process, so this second descriptor blocks
    // Save just as another program would.
    const int holder = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(0, flock(holder, LOCK_EX));
    LDatFileNativeFile file(path.c_str());
    file.AddSection("S")->Add("a", "b");
    file.changed = true;
    EXPECT_FALSE(file.Save());
    EXPECT_TRUE(file.changed);
    EXPECT_EQ("keep", Contents());
    close(holder);
    EXPECT_TRUE(file.Save());
    EXPECT_EQ("[S]\r\na=b\r\n\r\n", Contents());
}

TEST_F(DatFileTest, DeletingAChangedFileSavesIt)
{
    LDatFileNativeSystem system;
    LDatFileNativeFile* changed = new LDatFileNativeFile(path.c_str());
    changed->AddSection("S")->Add("x", "y");
    changed->changed = true;
    const std::string other = folder + "/untouched.dat";
    LDatFileNativeFile* unchanged = new LDatFileNativeFile(other.c_str());
    unchanged->AddSection("T");
    system.files.Add(changed);
    system.files.Add(unchanged);
    // No test code calls Save here: clearing the list writes the changed file, and the unchanged
    // one never appears on disk.
    system.files.Clear();
    EXPECT_EQ("[S]\r\nx=y\r\n\r\n", Contents());
    struct stat st;
    EXPECT_NE(0, stat(other.c_str(), &st));
}

TEST_F(DatFileTest, UnwritablePathFails)
{
    LDatFileNativeFile file((folder + "/missing/data.dat").c_str());
    file.changed = true;
    EXPECT_FALSE(file.Save());
    EXPECT_TRUE(file.changed);
    // The flag is cleared so that the destructor does not try the save again.
    file.changed = false;
}
