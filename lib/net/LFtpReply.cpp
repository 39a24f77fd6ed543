// Text rules of FTP replies and commands. RFC 959 4.2: a reply is one line "xyz text", or a
// first line "xyz-text", any lines, and a last line that begins with the same code and a blank.
#include "net/LFtpReply.h"

#include <cstring>

void LFtpReply::Clear()
{
    code = 0;
    replyClass = 0;
    text[0] = 0;
    textCut = false;
    besideTransfer = false;
    lineCount = 0;
    failure = kLFtpReplyOK;
}

static bool FtpIsReplyDigit(char c) { return c >= '0' && c <= '9'; }

// openCode is 0 between replies and the code of the first line while a reply of many lines is
// being read. *code is written for a first or final line and left alone otherwise.
LFtpReplyLineKind LFtpClassifyReplyLine(const char* line, size_t length, unsigned openCode,
                                        unsigned* code)
{
    bool hasCode = length >= 3 && FtpIsReplyDigit(line[0]) && FtpIsReplyDigit(line[1]) && FtpIsReplyDigit(line[2]);
    unsigned value = hasCode ? (unsigned)((line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0')) : 0;
    char after = length > 3 ? line[3] : 0;
    // Inside an open 230 reply, "230 Done" or a bare "230" ends it. "230-more" and "226 text" are
    // inner lines, so text that looks like another reply cannot close this one.
    if (openCode) {
        if (hasCode && value == openCode && (after == 0 || after == ' ')) {
            if (code)
                *code = value;
            return kLFtpLineFinal;
        }
        return kLFtpLineInner;
    }
    if (length == 0 || line[0] == ' ')
        return kLFtpLineSkip;
    if (!hasCode || value < 100 || value > 599 || (after != 0 && after != ' ' && after != '-'))
        return kLFtpLineGarbage;
    if (code)
        *code = value;
    return after == '-' ? kLFtpLineFirstOfMany : kLFtpLineFinal;
}

// Reads the decimal number at *p (0 to 255) and moves past it.
static bool FtpReadPassiveNumber(const char*& p, unsigned& out)
{
    // p ends just after the digits. "256" fails by value and "0012" by its fourth digit, which
    // also keeps v small.
    while (*p == ' ')
        ++p;
    if (!FtpIsReplyDigit(*p))
        return false;
    unsigned v = 0;
    int digits = 0;
    while (FtpIsReplyDigit(*p)) {
        v = v * 10 + (unsigned)(*p++ - '0');
        if (++digits > 3 || v > 255)
            return false;
    }
    out = v;
    return true;
}

bool LFtpParsePassiveReply(const char* text, uint8_t address[4], uint16_t& port)
{
    if (!text)
        return false;
    const char* p = strchr(text, '(');
    if (!p)
        return false;
    ++p;
    unsigned n[6];
    for (int i = 0; i < 6; ++i) {
        if (i > 0) {
            // Moves to the next comma, skipping whatever follows the previous number.
            p = strchr(p, ',');
            if (!p)
                return false;
            ++p;
        }
        if (!FtpReadPassiveNumber(p, n[i]))
            return false;
    }
    for (int i = 0; i < 4; ++i)
        address[i] = (uint8_t)n[i];
    // The last two numbers are the high and low byte: 4 and 210 give 4 * 256 + 210 = 1234. Both
    // outputs are already written when port 0 returns false, so callers must go by the result.
    port = (uint16_t)((n[4] << 8) | n[5]);
    return port != 0;
}

// True with an empty out means that no quoted path was given; false means that one began but could
// not be read whole. The text "/a""b" gives /a"b.
bool LFtpParsePwdReply(const char* text, char out[260], bool textCut)
{
    out[0] = 0;
    if (!text)
        return true;
    const char* p = strchr(text, '"');
    if (!p)
        return true;
    ++p;
    size_t n = 0;
    for (;;) {
        if (!*p) {
            out[0] = 0;  // no closing quote: the text may have been cut
            return false;
        }
        if (*p == '"') {
            // In a cut text, a quote at the very end may be the first half of a doubled one, so
            // the path cannot be taken as complete.
            if (p[1] == 0 && textCut) {
                out[0] = 0;
                return false;
            }
            if (p[1] != '"')
                break;
            ++p;  // "" is one quote
        }
        // An overlong path is refused rather than shortened, since a shortened one would name a
        // different folder.
        if (n >= 259) {
            out[0] = 0;
            return false;
        }
        out[n++] = *p++;
    }
    out[n] = 0;
    return true;
}

bool LFtpIsCommandSendable(const char* command)
{
    if (!command)
        return false;
    size_t n = strlen(command);
    if (n < 3 || n > kLFtpMaxCommandBytes || command[n - 2] != '\r' || command[n - 1] != '\n')
        return false;
    // A CR or LF before the final pair would end the command early and make the server read the
    // rest as another command.
    for (size_t i = 0; i + 2 < n; ++i)
        if (command[i] == '\r' || command[i] == '\n')
            return false;
    return true;
}

// Gives the verb in upper case, cut to 7 bytes: "retr a.txt" becomes "RETR". A null command gives
// an empty verb.
void LFtpCommandVerb(const char* command, char out[8])
{
    size_t n = 0;
    if (command)
        for (; n < 7 && command[n] && command[n] != ' ' && command[n] != '\r' && command[n] != '\n'; ++n)
            out[n] = (command[n] >= 'a' && command[n] <= 'z') ? (char)(command[n] - 32) : command[n];
    out[n] = 0;
}

// Compares exactly, so verb must be in upper case, as LFtpCommandVerb delivers it.
bool LFtpIsDataVerb(const char* verb)
{
    static const char* const kVerbs[] = {"LIST", "NLST", "MLSD", "RETR", "STOR", "STOU", "APPE"};
    for (const char* v : kVerbs)
        if (strcmp(v, verb) == 0)
            return true;
    return false;
}
