// The forgiving XML reader. A cursor walks the text once: element content collects text up to
// '<', a tag name decides between child element, closing tag and error, and an element reads
// its attributes (or the raw text of a '!' node) and then its own content recursively.
// Only the first error is kept; reading goes on after it, except when nesting is too deep.
#include "foundation/LXMLDocument.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <new>

#include "foundation/LStringHelpers.h"

namespace {

const char* const kLXMLEntityError =
    "Strings starting with an ampersand (&) must end with a semicolon (;). Either replace the '&' "
    "with '&amp;' or add a ';' at the end of the control string.";

// True for the characters that end a tag or attribute name.
bool LXMLIsNameEnd(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '/' || c == '=' || c == '>';
}

bool LXMLIsSpace(int c) { return c == ' ' || c == '\t' || c == '\n'; }

// A name of at most 259 bytes; longer names are cut, the rest still consumed.
struct LXMLName {
    char text[260];
    size_t length;

    LXMLName() : length(0) { text[0] = 0; }
    void Append(const char* bytes, size_t n)
    {
        for (size_t i = 0; i < n && length < sizeof(text) - 1; ++i)
            text[length++] = bytes[i];
        text[length] = 0;
    }
    void Append(char c) { Append(&c, 1); }
    bool Equals(const char* other) const { return strcmp(text, other) == 0; }
};

}  // namespace

// The reader's cursor over a terminated text.
template <class T>
class LXMLLoaderTemplate {
public:
    const T* text;
    int line;
    int column;
    size_t offset;
    LProcessInterface* job;
    char error[260];

    LXMLLoaderTemplate(const T* source, size_t sourceLength, LProcessInterface& jobInterface)
        : text(source), line(1), column(1), offset(0), job(&jobInterface), length(sourceLength)
    {
        error[0] = 0;
    }

    bool IsStopped() const { return stopped; }

    void LoadData(LXMLElement& element, int depth);

private:
    size_t length;           // bytes of text; a NUL before it is an error
    unsigned readCount = 0;  // characters read, for the job's stop check
    bool stopped = false;    // the job asked to stop
    bool aborted = false;    // reading ends (nesting too deep, NUL in the text)

    // The next character without reading it: CR reads as LF; 0 at the end.
    int Peek() const
    {
        if (stopped || aborted)
            return 0;
        const int c = (unsigned char)text[offset];
        return c == '\r' ? '\n' : c;
    }

    // Reads one character: CR, LF, CR LF and LF CR are one LF that starts a new line. The
    // end reads as 0 and does not advance.
    int Get()
    {
        if (stopped || aborted)
            return 0;
        int c = (unsigned char)text[offset];
        if (c == 0) {
            if (offset < length) {
                Error("Unexpected NUL character in the text.");
                aborted = true;
            }
            return 0;
        }
        ++offset;
        if ((++readCount & 511) == 0 && job->IsToStop())
            stopped = true;
        if (c == '\r' || c == '\n') {
            const int other = c == '\r' ? '\n' : '\r';
            if ((unsigned char)text[offset] == other)
                ++offset;
            ++line;
            column = 1;
            return '\n';
        }
        if ((c & 0xC0) != 0x80)  // UTF-8 continuation bytes belong to the character before
            ++column;
        return c;
    }

    void Error(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        if (error[0] || stopped)
            return;
        char message[1024];
        va_list args;
        va_start(args, format);
        vsnprintf(message, sizeof(message), format, args);
        va_end(args);
        snprintf(error, sizeof(error), "Ln %d, Col %d: %s", line, column, message);
    }

    // After '&': appends the decoded entity to out (nothing on an error).
    template <class TOut>
    void ReadEntity(TOut& out)
    {
        char name[24];
        size_t n = 0;
        for (;;) {
            const int c = Peek();
            if (c == ';') {
                Get();
                break;
            }
            if (c == 0 || c == ' ' || c == '\t' || c == '\n' || n == 23) {
                Error("%s", kLXMLEntityError);
                return;
            }
            name[n++] = (char)Get();
        }
        name[n] = 0;
        if (strcmp(name, "amp") == 0)
            out.Append('&');
        else if (strcmp(name, "lt") == 0)
            out.Append('<');
        else if (strcmp(name, "gt") == 0)
            out.Append('>');
        else if (strcmp(name, "quot") == 0)
            out.Append('"');
        else if (strcmp(name, "apos") == 0)
            out.Append('\'');
        else if (name[0] == '#')
            AppendCharacterCode(out, name + 1);
        else
            out.Append('&');
    }

    // "x" + hexadecimal digits or decimal digits, cut to 16 bits, as UTF-8. 0 and the
    // surrogate range (which UTF-8 cannot hold alone) become U+FFFD.
    template <class TOut>
    static void AppendCharacterCode(TOut& out, const char* digits)
    {
        unsigned code = 0;
        if (*digits == 'x' || *digits == 'X') {
            for (++digits;; ++digits) {
                const char c = *digits;
                unsigned v;
                if (c >= '0' && c <= '9')
                    v = (unsigned)(c - '0');
                else if (c >= 'a' && c <= 'f')
                    v = (unsigned)(c - 'a' + 10);
                else if (c >= 'A' && c <= 'F')
                    v = (unsigned)(c - 'A' + 10);
                else
                    break;
                code = (code * 16 + v) & 0xFFFF;
            }
        } else {
            for (; *digits >= '0' && *digits <= '9'; ++digits)
                code = (code * 10 + (unsigned)(*digits - '0')) & 0xFFFF;
        }
        if (code == 0 || (code >= 0xD800 && code <= 0xDFFF))
            code = 0xFFFD;
        char utf8[3];
        size_t n;
        if (code < 0x80) {
            utf8[0] = (char)code;
            n = 1;
        } else if (code < 0x800) {
            utf8[0] = (char)(0xC0 | (code >> 6));
            utf8[1] = (char)(0x80 | (code & 0x3F));
            n = 2;
        } else {
            utf8[0] = (char)(0xE0 | (code >> 12));
            utf8[1] = (char)(0x80 | ((code >> 6) & 0x3F));
            utf8[2] = (char)(0x80 | (code & 0x3F));
            n = 3;
        }
        out.Append(utf8, n);
    }

    // After '<' (or inside a tag): a name up to a blank, TAB, LF, '/', '=' or '>', which is
    // read too and returned in terminator (0 at the end of the text or after a '!' prefix).
    // Entities are decoded; quotes are dropped and what they enclose is taken as it is.
    void ReadName(LXMLName& name, int& terminator, bool isTagName)
    {
        terminator = 0;
        for (;;) {
            if (isTagName && (name.Equals("!--") || name.Equals("![CDATA[") || name.Equals("!DOCTYPE")))
                return;
            const int c = Peek();
            if (c == 0)
                return;
            Get();
            if (LXMLIsNameEnd(c)) {
                terminator = c;
                return;
            }
            if (c == '&') {
                ReadEntity(name);
            } else if (c == '"' || c == '\'') {
                for (int q = Get(); q != 0 && q != c; q = Get()) {
                    if (q == '&')
                        ReadEntity(name);
                    else
                        name.Append((char)q);
                }
            } else {
                name.Append((char)c);
            }
        }
    }

    // An attribute value after '=': quoted, or unquoted up to (not including) a name end.
    void ReadValue(LStringLongTemplate<char>& value)
    {
        while (LXMLIsSpace(Peek()))
            Get();
        const int quote = Peek();
        if (quote == '"' || quote == '\'') {
            Get();
            for (int c = Get(); c != 0 && c != quote; c = Get()) {
                if (c == '&')
                    ReadEntity(value);
                else
                    value.Append((char)c);
            }
            return;
        }
        while (Peek() != 0 && !LXMLIsNameEnd(Peek())) {
            const int c = Get();
            if (c == '&')
                ReadEntity(value);
            else
                value.Append((char)c);
        }
        // "<?xml version=1.0?>": the '?' belongs to the tag's end
        if (Peek() == '>' && value.length > 0 && value.data[value.length - 1] == '?')
            value.data[--value.length] = 0;
    }

    void StoreAttribute(LXMLElement& element, const LXMLName& name, const LStringLongTemplate<char>& value)
    {
        if (name.length == 0)
            return;
        if (strcasecmp(name.text, "xml:space") == 0) {
            element.preserve = true;
            return;
        }
        element.SetAttribute(name.text, value.c_str());
    }

    // Attributes after the element's name (terminator is what ended the name). Returns true
    // when the element is empty ("/>") or the tag is not closed.
    bool ReadAttributes(LXMLElement& element, int terminator)
    {
        if (terminator == '>')
            return false;
        if (terminator == '/' && Peek() == '>') {
            Get();
            return true;
        }
        for (;;) {
            const int c = Peek();
            if (c == 0) {
                Error("Tag <%s> does not have a closing '>'", element.name);
                return true;
            }
            if (LXMLIsSpace(c) || c == '=') {
                Get();
                continue;
            }
            if (c == '>') {
                Get();
                return false;
            }
            if (c == '/' || (c == '?' && (unsigned char)text[offset + 1] == '>')) {
                Get();
                if (c == '/' && Peek() == '>') {
                    Get();
                    return true;
                }
                continue;
            }
            LXMLName name;
            int end = 0;
            ReadName(name, end, false);
            LStringLongTemplate<char> value;
            if (end == ' ' || end == '\t' || end == '\n') {
                while (LXMLIsSpace(Peek()))
                    Get();
                if (Peek() == '=') {
                    Get();
                    end = '=';
                }
            }
            if (end == '=')
                ReadValue(value);
            StoreAttribute(element, name, value);
            if (end == '>')
                return false;
            if (end == '/' && Peek() == '>') {
                Get();
                return true;
            }
        }
    }

    // The raw content of a '!' node up to its terminator, stored as one text child.
    void ReadRaw(LXMLElement& element)
    {
        const char* terminator = nullptr;
        if (strcmp(element.name, "!--") == 0)
            terminator = "-->";
        else if (strcmp(element.name, "![CDATA[") == 0)
            terminator = "]]>";
        const bool isDoctype = strcmp(element.name, "!DOCTYPE") == 0;
        LStringLongTemplate<char> raw;
        bool ended = false;
        int brackets = 0;
        for (int c = Get(); c != 0; c = Get()) {
            raw.Append((char)c);
            if (terminator) {
                const size_t n = strlen(terminator);
                if (raw.length >= n && memcmp(raw.data + raw.length - n, terminator, n) == 0) {
                    raw.length -= n;
                    raw.data[raw.length] = 0;
                    ended = true;
                    break;
                }
            } else if (isDoctype) {
                if (c == '[')
                    ++brackets;
                else if (c == ']' && brackets > 0)
                    --brackets;
                else if (c == '>' && brackets == 0) {
                    raw.data[--raw.length] = 0;
                    ended = true;
                    break;
                }
            }
        }
        if (!ended)
            Error("(EOF) Element <%s> should be terminated with </%s>. Check you have terminated your element properly.",
                  element.name, element.name);
        element.AddText(raw.c_str());
    }

    // One element after its name: attributes or raw text, then its content.
    void ReadElement(LXMLElement& element, int terminator, int depth)
    {
        if (element.name[0] == '!') {
            ReadRaw(element);
            return;
        }
        const bool empty = ReadAttributes(element, terminator);
        if (!empty && element.name[0] != '?')
            LoadData(element, depth);
    }

    // The collected text becomes a text child: trimmed of control characters unless
    // preserve is set, and dropped when empty.
    void FlushText(LXMLElement& element, LStringLongTemplate<char>& pending, LXMLElement**& tail)
    {
        if (pending.data && !element.preserve) {
            LStringTrimFormatting(pending.data);
            pending.length = strlen(pending.data);
        }
        if (pending.length == 0)
            return;
        LXMLElement* node = new (std::nothrow) LXMLElement();
        if (node && node->SetText(pending.data)) {
            node->preserve = element.preserve;
            *tail = node;
            tail = &node->next;
        } else {
            delete node;
        }
        pending.Clear();
    }
};

template <class T>
void LXMLLoaderTemplate<T>::LoadData(LXMLElement& element, int depth)
{
    LXMLElement** tail = &element.children.head;
    while (*tail)
        tail = &(*tail)->next;
    LStringLongTemplate<char> pending;
    for (;;) {
        const int c = Get();
        if (c == 0)
            break;
        if (c == '&') {
            ReadEntity(pending);
            continue;
        }
        if (c != '<') {
            pending.Append((char)c);
            continue;
        }
        LXMLName tag;
        int terminator = 0;
        ReadName(tag, terminator, true);
        if (tag.length > 0) {
            FlushText(element, pending, tail);
            if (depth >= kLXMLMaxDepth) {
                Error("Elements are nested more than %d levels deep.", (int)kLXMLMaxDepth);
                aborted = true;
                break;
            }
            // "<?xml?>": the '?' before '>' ends the tag, not the name
            if (tag.text[0] == '?' && tag.length > 1 && tag.text[tag.length - 1] == '?' && terminator == '>')
                tag.text[--tag.length] = 0;
            LXMLElement* child = new (std::nothrow) LXMLElement(tag.text);
            if (!child || !child->name) {
                delete child;
                Error("Out of memory.");
                aborted = true;
                break;
            }
            child->preserve = element.preserve;
            *tail = child;
            tail = &child->next;
            ReadElement(*child, terminator, depth + 1);
            continue;
        }
        if (terminator == '/') {
            LXMLName closing;
            int end = 0;
            ReadName(closing, end, true);
            if (!element.name)
                Error("Misplaced </%s> which does not match a <%s>.", closing.text, closing.text);
            else if (!closing.Equals(element.name))
                Error("Element <%s> should be terminated with </%s>, was with %s. Check you have terminated your element properly.",
                      element.name, element.name, closing.text);
            if (end != '>')
                for (int s = Get(); s != 0 && s != '>'; s = Get()) {
                }
        } else {
            Error("Misplaced < without name. Use &lt; instead of < if appropriate.");
        }
        FlushText(element, pending, tail);
        return;
    }
    if (element.name)
        Error("(EOF) Element <%s> should be terminated with </%s>. Check you have terminated your element properly.",
              element.name, element.name);
    FlushText(element, pending, tail);
}

LProcessResult LXMLDocument::LoadFromText(LProcessInterface& job, const char* source, char* errorOut)
{
    return LoadFromText(job, source, source ? strlen(source) : 0, errorOut);
}

LProcessResult LXMLDocument::LoadFromText(LProcessInterface& job, const char* source, size_t length, char* errorOut)
{
    if (errorOut)
        errorOut[0] = 0;
    children.Clear();
    if (!source) {
        source = "";
        length = 0;
    }
    LXMLLoaderTemplate<char> loader(source, length, job);
    loader.LoadData(*this, 0);
    if (errorOut)
        snprintf(errorOut, 260, "%s", loader.error);
    return loader.IsStopped() ? 1 : 0;
}
