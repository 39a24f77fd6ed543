/*
 * Converts a map of strings to the XML text of a preferences file and back. The writing side
 * appends fixed markup and passes keys and values through AppendEscaped. The reading side runs one
 * Reader over the caller's buffer, matching exact tags at a single cursor, and ReadText undoes the
 * escapes. The first mismatch ends the parse with a line number; LPreferencesPlistRead then drops
 * the pairs already collected, so a caller gets a whole dictionary or an empty one.
 */
#include "LPreferencesPlistCodec.h"

#include <stdio.h>
#include <string.h>

namespace {

void AppendEscaped(std::string& out, const std::string& text)
{
    // Unsigned on purpose: with a signed char, the bytes of a UTF-8 sequence would be negative and
    // fall into the control character branch below.
    for (unsigned char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default:
            // Tab and line breaks are escaped too, so a newline becomes "&#10;". The longest
            // result is "&#31;", five characters and a terminator, which fits entity.
            if (c < 0x20) {
                char entity[8];
                snprintf(entity, sizeof(entity), "&#%u;", static_cast<unsigned>(c));
                out += entity;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
}

// Single-use parser over a buffer it does not own, which must outlive it. The invariant is begin
// <= p <= end, and no step relies on a terminating NUL.
class Reader {
public:
    Reader(const char* data, size_t length) : p(data), begin(data), end(data + length) {}

    bool Read(LPreferencesValues& values)
    {
        SkipMisc();
        if (Take("<?xml")) {
            if (!SkipPast("?>"))
                return Fail("unterminated XML declaration");
        }
        SkipMisc();
        if (Take("<!DOCTYPE")) {
            if (!SkipPast(">"))
                return Fail("unterminated DOCTYPE");
        }
        SkipMisc();
        if (!Take("<plist"))
            return Fail("no <plist> element");
        // Take matches a bare prefix, so this keeps a longer element name such as "<plistx>" from
        // passing as "<plist".
        if (p < end && *p != '>' && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
            return Fail("no <plist> element");
        while (p < end && *p != '>')
            p++;
        // Attributes are skipped unread, the version included. At this point p[-1] is within the
        // buffer because "<plist" was consumed; a '/' there means "<plist/>", which has no
        // dictionary.
        if (p >= end || p[-1] == '/')
            return Fail("empty or unterminated <plist> element");
        p++;
        SkipMisc();
        if (Take("<dict/>")) {
            // empty store
        } else {
            // Tags are compared byte for byte, so "<dict >" or an attribute on the tag is refused.
            if (!Take("<dict>"))
                return Fail("no <dict> element");
            for (;;) {
                SkipMisc();
                if (Take("</dict>"))
                    break;
                std::string key, value;
                if (!Take("<key>"))
                    return Fail("expected <key> or </dict>");
                if (!ReadText(key))
                    return false;
                if (!Take("</key>"))
                    return Fail("expected </key>");
                SkipMisc();
                if (Take("<string/>")) {
                    // empty value
                } else {
                    if (!Take("<string>"))
                        return Fail("expected <string> after a key");
                    // ReadText keeps white space as part of the value and stops at the next '<'. A
                    // comment inside a value therefore fails the closing tag match.
                    if (!ReadText(value))
                        return false;
                    if (!Take("</string>"))
                        return Fail("expected </string>");
                }
                // emplace leaves an existing key alone and reports false, which is how a repeated
                // key is found. It relies on values being empty at the start.
                if (!values.emplace(std::move(key), std::move(value)).second)
                    return Fail("duplicate key");
            }
        }
        SkipMisc();
        if (!Take("</plist>"))
            return Fail("expected </plist>");
        SkipMisc();
        if (p != end)
            return Fail("text after </plist>");
        return true;
    }

    std::string error;

private:
    const char* p;
    const char* begin;
    const char* end;

    // Returns false so that callers can write "return Fail(...)". The line is one plus the
    // newlines before p, so p should still stand near the problem when this is called.
    bool Fail(const char* what)
    {
        unsigned line = 1;
        for (const char* q = begin; q < p && q < end; q++)
            if (*q == '\n')
                line++;
        char text[160];
        snprintf(text, sizeof(text), "line %u: %s", line, what);
        error = text;
        return false;
    }

    // Moves p only on a full match. A failed attempt leaves it in place, which lets Read try
    // "<string/>" first and "<string>" next.
    bool Take(const char* literal)
    {
        size_t n = strlen(literal);
        if (static_cast<size_t>(end - p) < n || memcmp(p, literal, n) != 0)
            return false;
        p += n;
        return true;
    }

    // On failure p has moved close to the end of the buffer; a caller that needs the old position
    // must save it.
    bool SkipPast(const char* literal)
    {
        size_t n = strlen(literal);
        while (static_cast<size_t>(end - p) >= n) {
            if (memcmp(p, literal, n) == 0) {
                p += n;
                return true;
            }
            p++;
        }
        return false;
    }

    // White space and comments.
    void SkipMisc()
    {
        for (;;) {
            while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n'))
                p++;
            if (static_cast<size_t>(end - p) >= 4 && memcmp(p, "<!--", 4) == 0) {
                const char* save = p;
                p += 4;
                if (!SkipPast("-->")) {
                    // An unterminated comment is not skipped: the cursor returns to its "<!--", so
                    // the caller's next match fails and the error names the line where the comment
                    // starts.
                    p = save;
                    return;
                }
                continue;
            }
            return;
        }
    }

    // Encodes one code point as one to four bytes. For example 0xE9 gives 0xC3 (0xC0 | 3) and 0xA9
    // (0x80 | 0x29). ReadText has already excluded surrogates and values above 0x10FFFF.
    static void AppendUtf8(std::string& out, unsigned long cp)
    {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Character data up to the next '<', entities decoded.
    bool ReadText(std::string& out)
    {
        while (p < end && *p != '<') {
            char c = *p;
            if (c == 0)
                return Fail("NUL byte in text");
            if (c != '&') {
                out += c;
                p++;
                continue;
            }
            const char* semi = static_cast<const char*>(memchr(p, ';', static_cast<size_t>(end - p)));
            // The limit leaves up to 11 characters between '&' and ';', enough for "#x10FFFF" or
            // "#1114111". It also stops a stray '&' from pairing with a distant ';'.
            if (!semi || semi - p > 12)
                return Fail("unterminated entity");
            std::string name(p + 1, semi);
            p = semi + 1;
            if (name == "amp")
                out += '&';
            else if (name == "lt")
                out += '<';
            else if (name == "gt")
                out += '>';
            else if (name == "quot")
                out += '"';
            else if (name == "apos")
                out += '\'';
            else if (name.size() >= 2 && name[0] == '#') {
                unsigned long cp = 0;
                bool hex = name[1] == 'x';
                size_t i = hex ? 2 : 1;
                if (i >= name.size())
                    return Fail("bad character reference");
                for (; i < name.size(); i++) {
                    char d = name[i];
                    int v;
                    if (d >= '0' && d <= '9')
                        v = d - '0';
                    else if (hex && d >= 'a' && d <= 'f')
                        v = d - 'a' + 10;
                    else if (hex && d >= 'A' && d <= 'F')
                        v = d - 'A' + 10;
                    else
                        return Fail("bad character reference");
                    cp = cp * (hex ? 16 : 10) + static_cast<unsigned long>(v);
                    // Tested after each digit, so cp is at most 0x10FFFF before the next
                    // multiplication and cannot overflow, even where unsigned long has 32 bits.
                    if (cp > 0x10FFFF)
                        return Fail("bad character reference");
                }
                // Zero is refused like a raw NUL byte, and surrogates have no UTF-8 form.
                if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF))
                    return Fail("bad character reference");
                AppendUtf8(out, cp);
            } else {
                return Fail("unknown entity");
            }
        }
        return true;
    }
};

}  // namespace

void LPreferencesPlistWrite(const LPreferencesValues& values, std::string& out)
{
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    if (values.empty()) {
        out += "<dict/>\n</plist>\n";
        return;
    }
    out += "<dict>\n";
    for (const auto& item : values) {
        out += "\t<key>";
        AppendEscaped(out, item.first);
        out += "</key>\n";
        if (item.second.empty()) {
            out += "\t<string/>\n";
        } else {
            out += "\t<string>";
            AppendEscaped(out, item.second);
            out += "</string>\n";
        }
    }
    out += "</dict>\n</plist>\n";
}

bool LPreferencesPlistRead(const char* data, size_t length, LPreferencesValues& values, std::string& error)
{
    values.clear();
    error.clear();
    // A zero-length file is an error, not an empty dictionary; an empty dictionary is written as
    // "<dict/>".
    if (!data || length == 0) {
        error = "line 1: empty file";
        return false;
    }
    Reader reader(data, length);
    if (!reader.Read(values)) {
        values.clear();
        error = reader.error;
        return false;
    }
    return true;
}
