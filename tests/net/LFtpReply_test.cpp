// The text rules of FTP replies and commands: line classes, PASV and PWD replies, sendable lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "net/LFtpReply.h"

namespace {

// open is the code of the multi-line reply being read, or 0 between replies. The same text can
// change class with it: "Welcome to the server" is garbage at 0 but an inner line at 230.
TEST(LFtpReplyLine, Classes)
{
    struct Case {
        const char* line;
        unsigned open;
        LFtpReplyLineKind kind;
        unsigned code;
    } cases[] = {
        {"220 Ready", 0, kLFtpLineFinal, 220},
        {"220", 0, kLFtpLineFinal, 220},  // only the digits: final, empty text
        {"230-Welcome", 0, kLFtpLineFirstOfMany, 230},
        {"", 0, kLFtpLineSkip, 0},
        {" stray continuation", 0, kLFtpLineSkip, 0},
        {"Welcome to the server", 0, kLFtpLineGarbage, 0},  // a letter line between replies
        {"099 too small", 0, kLFtpLineGarbage, 0},
        {"600 out of range", 0, kLFtpLineGarbage, 0},
        {"22 short", 0, kLFtpLineGarbage, 0},
        {"2200 no separator", 0, kLFtpLineGarbage, 0},
        {"220x", 0, kLFtpLineGarbage, 0},
        // Inside "230-": only "230 " or "230" ends it (RFC 959 4.2).
        {"Welcome to the server", 230, kLFtpLineInner, 0},
        {" 230 indented", 230, kLFtpLineInner, 0},
        {"230-more", 230, kLFtpLineInner, 0},
        {"220 other code", 230, kLFtpLineInner, 0},
        {"", 230, kLFtpLineInner, 0},
        {"230 Done", 230, kLFtpLineFinal, 230},
        {"230", 230, kLFtpLineFinal, 230},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Starts at 0, the value expected for the kinds that carry no code: skipped, garbage and
        // inner lines.
        unsigned code = 0;
        EXPECT_EQ(c.kind, LFtpClassifyReplyLine(c.line, strlen(c.line), c.open, &code));
        EXPECT_EQ(c.code, code);
    }
}

// The last two numbers are the high and low byte of the port: 19,137 gives 19 * 256 + 137 = 5001,
// and 4,1 gives 1025. Blanks around numbers are accepted, but "0019" is refused although its value
// would fit a byte.
TEST(LFtpReplyPassive, Table)
{
    struct Case {
        const char* text;
        bool ok;
        const char* address;
        unsigned port;
    } cases[] = {
        {"Entering Passive Mode (10,0,0,5,19,137).", true, "10.0.0.5", 5001},
        {"Entering Passive Mode (127,0,0,1,255,255)", true, "127.0.0.1", 65535},
        {"=( 192, 168, 1, 2, 4, 1)", true, "192.168.1.2", 1025},
        {"Entering Passive Mode 10,0,0,5,19,137", false, "", 0},  // no parenthesis
        {"Entering Passive Mode (10,0,0,5,19)", false, "", 0},
        {"Entering Passive Mode (10,0,0,5,300,1)", false, "", 0},  // a port byte above 255
        {"Entering Passive Mode (10,0,0,256,19,137)", false, "", 0},
        {"Entering Passive Mode (10,0,0,5,0,0)", false, "", 0},  // port 0
        {"Entering Passive Mode (10,0,0,5,-1,137)", false, "", 0},
        {"Entering Passive Mode (10,0,0,5,0019,137)", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        uint8_t a[4] = {};
        uint16_t port = 0;
        ASSERT_EQ(c.ok, LFtpParsePassiveReply(c.text, a, port));
        // Address and port are compared only for accepted replies; a refusal promises nothing
        // about them here.
        if (!c.ok) continue;
        char text[32];
        snprintf(text, sizeof text, "%u.%u.%u.%u", a[0], a[1], a[2], a[3]);
        EXPECT_STREQ(c.address, text);
        EXPECT_EQ(c.port, port);
    }
}

// The path stands between quotes, and a doubled quote inside stands for one. A reply without
// quotes is accepted with an empty path, so a caller must look at the path as well as the result.
TEST(LFtpReplyPwd, Table)
{
    struct Case {
        const char* text;
        bool ok;
        const char* path;
    } cases[] = {
        {"\"/home/my folder\" is the current directory", true, "/home/my folder"},
        {"\"/a \"\"quoted\"\" name\" is current", true, "/a \"quoted\" name"},
        {"\"/unterminated", false, ""},  // the reply may have been cut
        {"no quotes at all", true, ""},
        {"\"\" empty", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Left uninitialized on purpose of the check: comparing with "" for refused replies shows
        // that the parser ends the string in that case too.
        char out[260];
        EXPECT_EQ(c.ok, LFtpParsePwdReply(c.text, out));
        EXPECT_STREQ(c.path, out);
    }
    // The limit of the 260-byte buffer: "/" and 258 letters are 259 characters plus the end mark,
    // which just fits. One letter more would need 261 bytes.
    std::string fits = "\"/" + std::string(258, 'a') + "\"";
    std::string tooLong = "\"/" + std::string(259, 'a') + "\"";
    char out[260];
    EXPECT_TRUE(LFtpParsePwdReply(fits.c_str(), out));
    EXPECT_EQ(259u, strlen(out));
    EXPECT_FALSE(LFtpParsePwdReply(tooLong.c_str(), out));  // never a cut path
    EXPECT_STREQ("", out);
    // The last argument says that the text was cut. Here the doubled quote gives one quote, and
    // the third is followed by a blank, so the path surely ended before the cut.
    EXPECT_TRUE(LFtpParsePwdReply("\"/a\"\"\" is", out, true));  // closed before the cut
    EXPECT_STREQ("/a\"", out);
    // The quote is the last character kept, so the next, lost one could have been its twin and the
    // path could go on. Refusing avoids returning a path that is too short.
    EXPECT_FALSE(LFtpParsePwdReply("\"/a\"", out, true));  // may be the first of a doubled pair
    EXPECT_STREQ("", out);
}

// A command must end in CR LF and hold no other CR or LF. A file name with a line break would
// otherwise reach the server as a second command, here a DELETE of another file.
TEST(LFtpCommand, OnlyOneLineIsSendable)
{
    EXPECT_TRUE(LFtpIsCommandSendable("NOOP\r\n"));
    EXPECT_TRUE(LFtpIsCommandSendable("STOR name with blanks.txt\r\n"));
    EXPECT_FALSE(LFtpIsCommandSendable("STOR x\r\nDELE keep.txt\r\n"));  // a name with a line break
    EXPECT_FALSE(LFtpIsCommandSendable("STOR x\rDELE keep.txt\r\n"));
    EXPECT_FALSE(LFtpIsCommandSendable("STOR x\nDELE keep.txt\r\n"));
    EXPECT_FALSE(LFtpIsCommandSendable("NOOP"));
    EXPECT_FALSE(LFtpIsCommandSendable("NOOP\n"));
    EXPECT_FALSE(LFtpIsCommandSendable(nullptr));
    // "STOR " and the line end take 7 bytes, so this command is exactly kLFtpMaxCommandBytes long
    // and still allowed. The next one is a byte longer and refused.
    std::string longest = "STOR " + std::string(kLFtpMaxCommandBytes - 7, 'a') + "\r\n";
    EXPECT_TRUE(LFtpIsCommandSendable(longest.c_str()));
    std::string tooLong = "STOR " + std::string(kLFtpMaxCommandBytes - 6, 'a') + "\r\n";
    EXPECT_FALSE(LFtpIsCommandSendable(tooLong.c_str()));
}

// The verb comes back in upper case and ends at the blank or the line end. LFtpIsDataVerb is given
// that form, without arguments.
TEST(LFtpCommand, VerbsAndDataVerbs)
{
    char verb[8];
    LFtpCommandVerb("retr a.txt\r\n", verb);
    EXPECT_STREQ("RETR", verb);
    LFtpCommandVerb("PWD\r\n", verb);
    EXPECT_STREQ("PWD", verb);
    EXPECT_TRUE(LFtpIsDataVerb("LIST"));
    EXPECT_TRUE(LFtpIsDataVerb("APPE"));
    EXPECT_FALSE(LFtpIsDataVerb("CWD"));
    EXPECT_FALSE(LFtpIsDataVerb("NOOP"));
}

}  // namespace
