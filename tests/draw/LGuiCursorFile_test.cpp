// Cursor-file hotspots: the header fields read, files that give none, and a file that another
// process keeps locked past the 3000 ms wait.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "gui/LGuiCursor.h"
#include "support/TestFileTree.h"

namespace {

// Owns one scratch folder for the length of a test: the constructor creates it and the destructor
// removes it with its contents, so the files written through Write need no cleanup of their own.
struct TempFolder {
    TempFolder()
    {
        // mkdtemp replaces the X characters in place, so the template has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/cursor-test-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempFolder()
    {
        TestRemoveTree(path);
    }
    std::string Write(const char* name, const std::vector<unsigned char>& bytes)
    {
        std::string p = path + "/" + name;
        FILE* f = fopen(p.c_str(), "wb");
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        return p;
    }
    std::string path;
};

// reserved, type, count, width, height, colours, reserved, hotspot x, hotspot y.
std::vector<unsigned char> Header(int type, int count, int hx, int hy)
{
    // Builds 14 bytes, with the hotspot as two little-endian 16-bit values at offsets 10 and 12. A
    // y of 300 is 0x012C and becomes 0x2C, 0x01, so the table's first row also proves that the
    // high byte is read.
    return {0, 0, (unsigned char)type, 0, (unsigned char)count, 0, 32, 32, 0, 0,
            (unsigned char)(hx & 0xFF), (unsigned char)(hx >> 8), (unsigned char)(hy & 0xFF), (unsigned char)(hy >> 8)};
}

TEST(LGuiCursorFileTest, HotspotTable)
{
    TempFolder t;
    std::vector<unsigned char> shortFile = Header(2, 1, 3, 4);
    // Twelve bytes end right after the hotspot x, so type, count and x are all valid and only y is
    // absent.
    shortFile.resize(12);
    struct {
        const char* what;
        std::string path;
        bool ok;
        int x, y;
    } rows[] = {
        {"a cursor", t.Write("a.cur", Header(2, 1, 7, 300)), true, 7, 300},
        {"an icon file (type 1)", t.Write("b.cur", Header(1, 1, 7, 9)), false, 0, 0},
        {"no entries", t.Write("c.cur", Header(2, 0, 7, 9)), false, 0, 0},
        {"cut short", t.Write("d.cur", shortFile), false, 0, 0},
        {"missing", t.path + "/none.cur", false, 0, 0},
    };
    for (auto& r : rows) {
        int x = 0, y = 0;
        EXPECT_EQ(r.ok, LGuiCursor::GetCursorFileHotspot(r.path.c_str(), x, y)) << r.what;
        EXPECT_EQ(r.x, x) << r.what;
        EXPECT_EQ(r.y, y) << r.what;
    }
    // The project's own busy cursor.
    int x = 0, y = 0;
    EXPECT_TRUE(LGuiCursor::GetCursorFileHotspot(RAVELIN_SOURCE_DIR "/resources/cur/345.cur", x, y));
    EXPECT_EQ(15, x);
    EXPECT_EQ(15, y);
}

TEST(LGuiCursorFileTest, AFileLockedByAnotherProcessPastTheWaitGivesNoHotspot)
{
    TempFolder t;
    std::string path = t.Write("locked.cur", Header(2, 1, 5, 6));
    int ready[2];
    ASSERT_EQ(0, pipe(ready));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int fd = open(path.c_str(), O_RDWR);
        // If the lock fails, the child exits without writing. The parent's read then returns 0 and
        // the assertion fails instead of testing an unlocked file.
        if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
        (void)!write(ready[1], "x", 1);
        pause();  // holds the lock until killed
        _exit(0);
    }
    // The parent must drop its own write end, or its read would never see end of file if the child
    // died early.
    close(ready[1]);
    char c;
    ASSERT_EQ(1, read(ready[0], &c, 1));
    close(ready[0]);
    int x = 0, y = 0;
    EXPECT_FALSE(LGuiCursor::GetCursorFileHotspot(path.c_str(), x, y));
    // Killing the child closes its descriptor and so releases the lock. waitpid returns only once
    // the child has ended, so the second call cannot race with the release.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(LGuiCursor::GetCursorFileHotspot(path.c_str(), x, y));
    EXPECT_EQ(5, x);
}

}  // namespace
