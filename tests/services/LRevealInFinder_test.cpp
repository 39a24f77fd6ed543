// Reveal: what is selected, and how the file manager is asked (recording gdbus and xdg-open).
#include "services/LRevealInFinder.h"

#include <gtest/gtest.h>

#include "services/ServicesTestSupport.h"
#include "support/RecordingFake.h"

namespace {
// Puts a private bin folder ahead of the system ones on PATH, so the recording gdbus and xdg-open
// are found first. Members are built in declaration order, and each needs the earlier ones: home,
// then the folder in it, then PATH and the two fakes.
class LRevealInFinderTest : public ::testing::Test {
protected:
    LRevealInFinderTest()
        : bin(MakeBin(home.path)), path("PATH", (bin + ":/usr/bin:/bin").c_str()), gdbus(bin, "gdbus"), opener(bin, "xdg-open") {}
    // Static because it runs while the fixture's members are still being built; it may use only
    // what it is given.
    static std::string MakeBin(const std::string& home)
    {
        const std::string bin = home + "/bin";
        mkdir(bin.c_str(), 0700);
        return bin;
    }
    // Makes one level only, so a parent has to be created before its subfolder.
    std::string Folder(const char* name)
    {
        const std::string folder = home.path + "/" + name;
        mkdir(folder.c_str(), 0700);
        return folder;
    }
    // The item the recorded ShowItems call named.
    static std::string ShownItem(const RecordingFake::Call& call)
    {
        // The item list is the last argument but one; an empty argument follows it. A call that is
        // too short gives "", which fails the comparison instead of reading outside the vector.
        return call.argv.size() >= 2 ? call.argv[call.argv.size() - 2] : "";
    }
    ServicesTestHome home;
    std::string bin;
    ScopedEnv path;
    RecordingFake gdbus;
    RecordingFake opener;
};
}  // namespace

TEST_F(LRevealInFinderTest, FolderWithoutFilesRevealsTheFolderItself)
{
    const std::string empty = Folder("empty");
    const std::string onlyFolders = Folder("only folders");
    Folder("only folders/sub");
    // A symbolic link does not count as a file to reveal, so this folder is still treated as
    // having none.
    ASSERT_EQ(0, symlink("/etc/hostname", (onlyFolders + "/link").c_str()));
    for (const std::string& folder : {empty, onlyFolders}) {
        char chosen[260];
        LRevealChooseItem(folder.c_str(), chosen);
        EXPECT_EQ(folder, chosen);
    }
    LRevealInFinder(onlyFolders.c_str());
    const auto calls = gdbus.Calls();
    ASSERT_EQ(1u, calls.size());
    // The item travels as a one-element list in text form, with the blank in the path escaped as
    // %20. As this call succeeds, xdg-open is not run.
    const std::vector<std::string> expected = {
        gdbus.Path(), "call", "--session", "--timeout", "5", "--dest", "org.freedesktop.FileManager1",
        "--object-path", "/org/freedesktop/FileManager1", "--method", "org.freedesktop.FileManager1.ShowItems",
        "['file://" + home.path + "/only%20folders']", ""};
    EXPECT_EQ(expected, calls[0].argv);
    EXPECT_TRUE(opener.Calls().empty());
}

TEST_F(LRevealInFinderTest, FolderRevealsItsFirstFileAndFailuresMoveOn)
{
    const std::string folder = Folder("files");
    Folder("files/aaa");
    ASSERT_TRUE(ServicesWriteFile(folder + "/b'x.txt", "b"));
    ASSERT_TRUE(ServicesWriteFile(folder + "/C.txt", "c"));
    char chosen[260];
    LRevealChooseItem(folder.c_str(), chosen);
    // The subfolder aaa is passed over, and b'x.txt comes before C.txt although 'C' sorts before
    // 'b' by byte value: the order ignores case.
    EXPECT_EQ(folder + "/b'x.txt", chosen);

    LRevealInFinder(folder.c_str());
    auto calls = gdbus.Calls();
    ASSERT_EQ(1u, calls.size());
    // Escaping the apostrophe as %27 keeps it from ending the quoted string early.
    EXPECT_EQ("['file://" + home.path + "/files/b%27x.txt']", ShownItem(calls[0]));

    // The file manager refuses everything: each file, then the folder, then xdg-open on the folder.
    gdbus.SetExitCode(1);
    LRevealInFinder(folder.c_str());
    calls = gdbus.Calls();
    // The record accumulates: call 0 is the earlier success, and calls 1 to 3 are b'x.txt, C.txt
    // and the folder.
    ASSERT_EQ(4u, calls.size());
    EXPECT_EQ("['file://" + home.path + "/files/C.txt']", ShownItem(calls[2]));
    EXPECT_EQ("['file://" + home.path + "/files']", ShownItem(calls[3]));
    ASSERT_TRUE(opener.WaitForCalls(1, 10000));
    const std::vector<std::string> open = {opener.Path(), folder};
    EXPECT_EQ(open, opener.Calls()[0].argv);
}

TEST_F(LRevealInFinderTest, FileIsShownItselfOrItsFolderOpened)
{
    const std::string folder = Folder("one");
    const std::string file = folder + "/f.txt";
    ASSERT_TRUE(ServicesWriteFile(file, "f"));
    gdbus.SetExitCode(1);
    LRevealInFinder(file.c_str());
    // For a path that is itself a file there is a single attempt; after its failure the containing
    // folder goes straight to xdg-open.
    ASSERT_EQ(1u, gdbus.Calls().size());
    EXPECT_EQ("['file://" + file + "']", ShownItem(gdbus.Calls()[0]));
    ASSERT_TRUE(opener.WaitForCalls(1, 10000));
    EXPECT_EQ(folder, opener.Calls()[0].argv.at(1));
}
