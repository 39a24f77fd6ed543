// The XML writer: elements indented with tabs, attributes in ascending byte order of their
// names, text escaped with LHTMLEncodeToWriterSimple's four entities.
#include "foundation/LXMLElement.h"

#include <string.h>

// Puts a NUL just past the counted characters without changing length; null data, a buffer with no
// storage yet, is left alone.
static void LXMLTerminate(LStringLongTemplate<char>& out)
{
    if (out.data)
        out.data[out.length] = 0;
}

static void LXMLEncodeChar(LStringLongTemplateAppender<char>& appender, char c)
{
    const char* entity = nullptr;
    switch (c) {
    case '"': entity = "&quot;"; break;
    case '&': entity = "&amp;"; break;
    case '<': entity = "&lt;"; break;
    case '>': entity = "&gt;"; break;
    default: appender.Write(c); return;
    }
    while (*entity)
        appender.Write(*entity++);
}

void LHTMLEncodeToWriterSimple(LStringLongTemplateAppender<char>& appender, const char* text)
{
    if (text)
        for (; *text; ++text)
            LXMLEncodeChar(appender, *text);
    LXMLTerminate(*appender.string);
}

// True when text holds only blanks, TABs, CRs and LFs (or nothing).
static bool LXMLIsBlankText(const char* text)
{
    // Null counts as blank, which lets SaveToBuffer pass a child's text unchecked.
    if (text)
        for (; *text; ++text)
            if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n')
                return false;
    return true;
}

// Text escaped line by line; CR LF and a lone CR become one LF.
static void LXMLWriteText(LStringLongTemplate<char>& out, const char* text)
{
    LStringLongTemplateAppender<char> appender(out);
    for (const char* p = text; *p; ++p) {
        if (*p == '\r') {
            // Skipping the LF keeps a pair from giving two line feeds: CR LF CR gives two in all,
            // not three. At the last character p[1] is the NUL, so the look-ahead stays inside the
            // string.
            if (p[1] == '\n')
                ++p;
            appender.Write('\n');
        } else {
            LXMLEncodeChar(appender, *p);
        }
    }
    LXMLTerminate(out);
}

// A name as the reader reads it back: in double quotes, with the four entities, when it holds
// a character that would end a name or that the reader decodes.
static void LXMLWriteName(LStringLongTemplate<char>& out, const char* name)
{
    // strcspn gives the index of the first listed character, or the length when there is none, so
    // only a name free of them lands on the NUL. For "a b" it gives 1, a blank, and the name is
    // quoted.
    if (!name[strcspn(name, " \t\r\n/=>\"'&<")]) {
        out.Append(name);
        return;
    }
    out.Append('"');
    LStringLongTemplateAppender<char> appender(out);
    LHTMLEncodeToWriterSimple(appender, name);
    out.Append('"');
}

static void LXMLWriteTabs(LStringLongTemplate<char>& out, int indent)
{
    // An indent of -1 gives no tabs.
    for (int i = 0; i < indent; ++i)
        out.Append('\t');
}

static void LXMLWriteClosingTag(LStringLongTemplate<char>& out, const char* name)
{
    out.Append("</");
    LXMLWriteName(out, name);
    out.Append(">\n");
}

// The terminator of a raw '!' node.
static const char* LXMLRawTerminator(const char* name)
{
    if (strncmp(name, "!--", 3) == 0)
        return "-->";
    if (strncmp(name, "![CDATA[", 8) == 0)
        return "]]>";
    return ">";
}

// Recurses through the children, appending to out. A node without a name is text; indent is the
// depth in tabs, or -1 inside a text-only element, where added whitespace would become part of the
// text.
void LXMLElement::SaveToBuffer(LStringLongTemplate<char>& out, int indent) const
{
    if (!name) {
        if (text && !LXMLIsBlankText(text))
            LXMLWriteText(out, text);
        return;
    }
    LXMLWriteTabs(out, indent);
    out.Append('<');
    if (name[0] == '!' || name[0] == '?')
        out.Append(name);
    else
        LXMLWriteName(out, name);
    // Content of a raw node goes out unescaped, since entities are not decoded inside comments or
    // CDATA; its attributes are not written.
    if (name[0] == '!') {
        for (const LXMLElement* child = children.head; child; child = child->next)
            if (child->text)
                out.Append(child->text);
        out.Append(LXMLRawTerminator(name));
        if (indent != -1)
            out.Append('\n');
        return;
    }
    const bool isXmlDeclaration = strcmp(name, "?xml") == 0;
    // XML requires version ahead of encoding, which ascending order would put first, so it is
    // written here and skipped in the loop.
    if (isXmlDeclaration) {
        if (const char* version = GetAttribute("version")) {
            out.Append(" version=\"");
            out.Append(version);
            out.Append('"');
        }
    }
    for (AttributeTree::Node* node = attributes.First(); node; node = AttributeTree::Next(node)) {
        if (isXmlDeclaration && strcmp(node->key.Text(), "version") == 0)
            continue;
        out.Append(' ');
        LXMLWriteName(out, node->key.Text());
        out.Append("=\"");
        LStringLongTemplateAppender<char> appender(out);
        LHTMLEncodeToWriterSimple(appender, node->value ? node->value->c_str() : "");
        out.Append('"');
    }
    bool hasElementChild = false;
    bool hasText = false;
    for (const LXMLElement* child = children.head; child; child = child->next) {
        if (child->name)
            hasElementChild = true;
        else if (!LXMLIsBlankText(child->text))
            hasText = true;
    }
    // One named child is enough to choose the multi-line form, even next to text.
    if (hasElementChild) {
        out.Append('>');
        if (indent != -1)
            out.Append('\n');
        // -1 must be passed on as it is; adding 1 would give 0 and turn line breaks back on.
        for (const LXMLElement* child = children.head; child; child = child->next)
            child->SaveToBuffer(out, indent == -1 ? -1 : indent + 1);
        LXMLWriteTabs(out, indent);
        LXMLWriteClosingTag(out, name);
    } else if (hasText) {
        out.Append('>');
        for (const LXMLElement* child = children.head; child; child = child->next)
            child->SaveToBuffer(out, -1);
        LXMLWriteClosingTag(out, name);
    } else {
        // Reached with no children or only blank text, which is dropped.
        out.Append(name[0] == '?' ? "?>" : "/>");
        if (indent != -1)
            out.Append('\n');
    }
}
