// The XML reader (good and bad inputs, error texts and positions) and writer (golden output).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "foundation/LXMLDocument.h"

namespace {

// For loads that have to run to the end; it relies on the inherited IsToStop not asking for a
// stop.
class NeverStop : public LProcessInterfaceVoid {};

// Asks for a stop at the first question and counts the questions, so a test can tell whether the
// reader asked at all and whether it went on after the answer.
class StopAtOnce : public LProcessInterfaceVoid {
public:
    int asked = 0;
    bool IsToStop() override
    {
        ++asked;
        return true;
    }
};

// A compact picture of a tree: name{attr=value,...}(children) and 'text' for text nodes.
std::string Dump(const LXMLElement& element)
{
    std::string out;
    // A node without a name is a text node; a null text is shown as ''.
    if (!element.name)
        return "'" + std::string(element.text ? element.text : "") + "'";
    out += element.name;
    if (element.attributes.root) {
        out += "{";
        bool first = true;
        // Attributes come in the order of the tree's keys, not of the input: version before
        // encoding in the source is dumped as encoding, version.
        for (auto* node = element.attributes.First(); node; node = LXMLElement::AttributeTree::Next(node)) {
            if (!first)
                out += ",";
            first = false;
            out += node->key.Text();
            out += "=";
            out += node->value ? node->value->c_str() : "";
        }
        out += "}";
    }
    out += "(";
    for (const LXMLElement* child = element.children.head; child; child = child->next) {
        if (child != element.children.head)
            out += ",";
        out += Dump(*child);
    }
    out += ")";
    return out;
}

// The document itself has no place in the picture: its top-level nodes are listed side by side, so
// <a/><b /> gives a(),b().
std::string DumpChildren(const LXMLElement& element)
{
    std::string out;
    for (const LXMLElement* child = element.children.head; child; child = child->next) {
        if (child != element.children.head)
            out += ",";
        out += Dump(*child);
    }
    return out;
}

// Writes one element with what is below it, starting at the given indent.
std::string Save(const LXMLElement& element, int indent)
{
    LStringLongTemplate<char> out;
    element.SaveToBuffer(out, indent);
    return out.c_str();
}

std::string SaveDocument(const LXMLDocument& document)
{
    LStringLongTemplate<char> out;
    // SaveToBuffer has to append, since one buffer collects the top-level nodes one after the
    // other.
    for (const LXMLElement* child = document.children.head; child; child = child->next)
        child->SaveToBuffer(out, 0);
    return out.c_str();
}

struct ReadCase {
    const char* input;
    const char* tree;
    const char* error;  // "" for none
};

// Compared as a whole with the reader's message, so it must match to the letter.
const char* const kEntityError =
    "Strings starting with an ampersand (&) must end with a semicolon (;). Either replace the '&' "
    "with '&amp;' or add a ';' at the end of the control string.";

// Builds the position prefix of an error: At(1, 8, "x") gives "Ln 1, Col 8: x".
std::string At(int line, int column, const std::string& message)
{
    return "Ln " + std::to_string(line) + ", Col " + std::to_string(column) + ": " + message;
}

}  // namespace

TEST(LXMLReaderTest, GoodAndBadInputs)
{
    const std::string entityError = kEntityError;
    // Shared by the rows that leave <b> open and then close <a>; the closing tag found is named in
    // the message.
    const std::string bTerminated =
        "Element <b> should be terminated with </b>, was with a. Check you have terminated your element properly.";
    // The column is where the reader stood when it noticed the error, often just past the cause:
    // <a><b></a> has 10 characters and reports column 11. In AT&T</a> the search for ';' meets no
    // blank and runs to the end, column 12, taking the closing tag with it; in "AT&T and more" it
    // ends at the blank, column 8, and only "&T" is lost. Text loses tabs and line ends at its
    // edges but keeps blanks, unless xml:space is given, which also reaches nested elements and is
    // not listed as an attribute.
    struct Row {
        const char* input;
        const char* tree;
        std::string error;
    } rows[] = {
        {"<a>hi</a>", "a('hi')", ""},
        {"<a x=\"1\" y='2' z=3>t</a>", "a{x=1,y=2,z=3}('t')", ""},
        {"<a x = \"1\" x=\"2\"/>", "a{x=2}()", ""},
        {"<a/><b />", "a(),b()", ""},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>", "?xml{encoding=UTF-8,version=1.0}(),r()", ""},
        {"<!-- c -- x --><r/>", "!--(' c -- x '),r()", ""},
        {"<r><![CDATA[<a&b>]]></r>", "r(![CDATA[('<a&b>'))", ""},
        {"<!DOCTYPE r [<!ENTITY x \"y\">]><r/>", "!DOCTYPE(' r [<!ENTITY x \"y\">]'),r()", ""},
        {"<a>&amp;&lt;&gt;&quot;&apos;&#65;&#x41;&foo;</a>", "a('&<>\"'AA&')", ""},
        {"<a v=\"&lt;&amp;&quot;\"/>", "a{v=<&\"}()", ""},
        // 0 and lone surrogates become U+FFFD; codes are cut to 16 bits (65601 -> 65)
        {"<a>&#0;&#xD800;&#xdfff;&#65601;&#xE9;</a>", "a('\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
                                                      "A\xC3\xA9')",
         ""},
        {"<a>\t x \n</a>", "a(' x ')", ""},
        {"<a xml:space=\"preserve\">\t x \n</a>", "a('\t x \n')", ""},
        {"<a XML:Space=\"default\"><b>\n</b></a>", "a(b('\n'))", ""},
        {"<a>\n\t<b/>\n</a>", "a(b())", ""},
        {"<n \"a b\"=1/>", "n{a b=1}()", ""},
        // errors: the first is kept with its position, reading goes on
        {"<a>AT&T</a>", "a('AT')", At(1, 12, entityError)},
        {"<a>AT&T and more</a>", "a('AT and more')", At(1, 8, entityError)},
        {"<a><b></a>", "a(b())", At(1, 11, bTerminated)},
        {"</a><b/>", "", At(1, 5, "Misplaced </a> which does not match a <a>.")},
        {"<a>< b</a>", "a(),'b'", At(1, 6, "Misplaced < without name. Use &lt; instead of < if appropriate.")},
        {"<a>x", "a('x')",
         At(1, 5, "(EOF) Element <a> should be terminated with </a>. Check you have terminated your element properly.")},
        {"<a x=\"1\"", "a{x=1}()", At(1, 9, "Tag <a> does not have a closing '>'")},
        {"<!-- x", "!--(' x')",
         At(1, 7, "(EOF) Element <!--> should be terminated with </!-->. Check you have terminated your element properly.")},
        // line ends: CR LF, LF and LF CR each count as one line
        {"<a>\r\n<b>\r\n</a>", "a(b())", At(3, 5, bTerminated)},
        {"<a>\n<b>\n</a>", "a(b())", At(3, 5, bTerminated)},
        {"<a>\n\r<b>\n\r</a>", "a(b())", At(3, 5, bTerminated)},
        {"<a>\r<b>\r</a>", "a(b())", At(3, 5, bTerminated)},
        // columns count characters, not bytes
        {"<\xC3\xA9><b></\xC3\xA9>", "\xC3\xA9(b())",
         At(1, 11, "Element <b> should be terminated with </b>, was with \xC3\xA9. Check you have terminated your element properly.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        NeverStop job;
        LXMLDocument document;
        // Preset so that a good input passes only if the reader itself writes an empty message.
        char error[260] = "unset";
        // Malformed input still returns 0; the error is told by the message alone. The result 1 is
        // for a stop asked by the job.
        EXPECT_EQ(0, document.LoadFromText(job, row.input, error));
        EXPECT_EQ(row.tree, DumpChildren(document));
        EXPECT_EQ(row.error, error);
    }
}

TEST(LXMLReaderTest, NestingDepthIsBounded)
{
    // Opens far more levels than the reader accepts and closes none of them.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    NeverStop job;
    LXMLDocument document;
    char error[260];
    EXPECT_EQ(0, document.LoadFromText(job, deep.c_str(), error));
    // Looks for the message inside the text because a position may come before it.
    EXPECT_NE(nullptr, strstr(error, "Elements are nested more than 256 levels deep.")) << error;
    int depth = 0;
    // Follows first children only, which is enough as the input is a single chain.
    for (const LXMLElement* e = document.children.head; e; e = e->children.head)
        ++depth;
    EXPECT_EQ(256, depth);

    // Exactly 256 levels is still allowed, so the limit is tested from both sides.
    std::string ok;
    for (int i = 0; i < 256; ++i)
        ok += "<a>";
    for (int i = 0; i < 256; ++i)
        ok += "</a>";
    EXPECT_EQ(0, document.LoadFromText(job, ok.c_str(), error));
    // error still held the message of the first load, so this also shows that a load clears it.
    EXPECT_STREQ("", error);
}

TEST(LXMLReaderTest, NulInsideTheTextIsAnError)
{
    const char text[] = "<a>x\0y</a>";
    NeverStop job;
    LXMLDocument document;
    char error[260];
    // The length is passed because a plain C string would end at the embedded NUL. sizeof counts
    // 11 bytes with the literal's own terminator; taking off 1 leaves the 10 bytes of text.
    EXPECT_EQ(0, document.LoadFromText(job, text, sizeof(text) - 1, error));
    // Four characters come before the NUL, so it stands in column 5.
    EXPECT_EQ(At(1, 5, "Unexpected NUL character in the text."), error);
}

TEST(LXMLReaderTest, StopsWhenTheJobAsks)
{
    // Long enough to pass the 512-character mark several times, so a count of 1 shows that the
    // reader gave up at the first answer.
    std::string text = "<a>" + std::string(2000, 'x') + "</a>";
    StopAtOnce job;
    LXMLDocument document;
    char error[260];
    EXPECT_EQ(1, document.LoadFromText(job, text.c_str(), error));
    EXPECT_EQ(1, job.asked);  // asked once, after 512 characters
    // A stop is reported by the result and leaves the message empty.
    EXPECT_STREQ("", error);

    StopAtOnce shortJob;
    // 12 characters do not reach the first question, so the load completes although this job would
    // have stopped it.
    EXPECT_EQ(0, document.LoadFromText(shortJob, "<a>short</a>", error));
    EXPECT_EQ(0, shortJob.asked);
}

TEST(LXMLWriterTest, SharedSettingsShape)
{
    LXMLDocument document(true);
    LXMLElement* section = document.AddElement("Proxy");
    section->AddElement("Port")->SetAttribute("value", "21");
    // The writer escapes &, <, > and the double quote; the apostrophe can stay because values are
    // written in double quotes.
    section->AddElement("Host")->SetAttribute("value", "<a & \"b\"> 'c'");
    // Text made of white space alone does not count as content, so the element is written in its
    // short form.
    document.AddElement("Empty")->AddText(" \t\r\n");
    EXPECT_EQ("<Proxy>\n"
              "\t<Port value=\"21\"/>\n"
              "\t<Host value=\"&lt;a &amp; &quot;b&quot;&gt; 'c'\"/>\n"
              "</Proxy>\n"
              "<Empty/>\n",
              SaveDocument(document));
}

TEST(LXMLWriterTest, Golden)
{
    // Attributes are written sorted, z b m becoming b m z, except that the xml declaration puts
    // version before encoding. An indent of n puts n tabs before the element and one more for each
    // level below; -1 puts none. An element holding just text stays on one line, and a line end
    // inside that text is written unchanged.
    struct Row {
        const char* input;
        int indent;
        const char* output;
    } rows[] = {
        {"<a z=\"1\" b=\"2\" m=\"3\"/>", 0, "<a b=\"2\" m=\"3\" z=\"1\"/>\n"},
        {"<?xml encoding=\"UTF-8\" version=\"1.0\"?>", 0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"},
        {"<?pi a=\"1\"?>", 1, "\t<?pi a=\"1\"?>\n"},
        {"<a>x &amp; y</a>", 2, "\t\t<a>x &amp; y</a>\n"},
        {"<a>l1\nl2</a>", 0, "<a>l1\nl2</a>\n"},
        {"<a><b><c/></b></a>", 0, "<a>\n\t<b>\n\t\t<c/>\n\t</b>\n</a>\n"},
        {"<a><b><c/></b></a>", -1, "<a><b><c/></b>\n</a>\n"},
        {"<!-- note -->", 1, "\t<!-- note -->\n"},
        {"<!-- note -->", -1, "<!-- note -->"},
        {"<a><![CDATA[x<y]]></a>", 0, "<a>\n\t<![CDATA[x<y]]>\n</a>\n"},
        {"<!DOCTYPE html>", 0, "<!DOCTYPE html>\n"},
        {"<a>  </a>", 0, "<a/>\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        NeverStop job;
        LXMLDocument document;
        char error[260];
        ASSERT_EQ(0, document.LoadFromText(job, row.input, error));
        // A reading error ends the test here, so that a wrong output below can be put down to the
        // writer.
        ASSERT_STREQ("", error);
        ASSERT_NE(nullptr, document.children.head);
        // Saves only the first top-level node; each input has just one.
        EXPECT_EQ(row.output, Save(*document.children.head, row.indent));
    }
}

TEST(LXMLWriterTest, GoldenFileRoundTrip)
{
    const std::string path = std::string(RAVELIN_SOURCE_DIR) + "/tests/foundation/data/xml/settings-golden.xml";
    // Binary mode keeps the line ends as they are in the file, which the exact comparison below
    // needs.
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << path;
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string golden = buffer.str();

    NeverStop job;
    LXMLDocument document(true);
    char error[260];
    ASSERT_EQ(0, document.LoadFromText(job, golden.c_str(), error));
    EXPECT_STREQ("", error);
    // The file must already be in the writer's own form, with its attribute order, tabs and
    // escapes; a valid file laid out differently would fail.
    EXPECT_EQ(golden, SaveDocument(document));
    // GetElement gives null for an unknown name; the check turns a missing section into a test
    // failure instead of a crash.
    const LXMLElement* port = document.GetElement("Proxy") ? document.GetElement("Proxy")->GetElement("Port") : nullptr;
    ASSERT_NE(nullptr, port);
    EXPECT_STREQ("21", port->GetAttribute("value"));
    // GetAttribute returns the decoded text, without entities.
    EXPECT_STREQ("<a & \"b\">", document.GetElement("Odd")->GetElement("Text")->GetAttribute("value"));
}

TEST(LXMLWriterTest, NamesThatWouldEndATagAreQuotedAndReadBack)
{
    LXMLDocument document(true);
    // Blanks, '/', '=' and '>' in a bare name would end it or the tag too early, so the writer
    // quotes such names and escapes them like attribute values. Names without such characters,
    // like plain and value, stay bare.
    LXMLElement* section = document.AddElement("My Site/bob");
    section->AddElement("a=b>c&\"d\" 'e'")->SetAttribute("x y", "1");
    section->AddElement("plain")->SetAttribute("value", "2");
    const std::string saved = SaveDocument(document);
    EXPECT_EQ("<\"My Site/bob\">\n"
              "\t<\"a=b&gt;c&amp;&quot;d&quot; 'e'\" \"x y\"=\"1\"/>\n"
              "\t<plain value=\"2\"/>\n"
              "</\"My Site/bob\">\n",
              saved);
    NeverStop job;
    LXMLDocument back(true);
    char error[260];
    ASSERT_EQ(0, back.LoadFromText(job, saved.c_str(), error));
    EXPECT_STREQ("", error);
    // Saving what was read must give the same text again, so quoting and unquoting undo each
    // other.
    EXPECT_EQ(saved, SaveDocument(back));
    ASSERT_NE(nullptr, back.GetElement("My Site/bob"));
    // Lookups use the original name, without quotes or escapes.
    const LXMLElement* odd = back.GetElement("My Site/bob")->GetElement("a=b>c&\"d\" 'e'");
    ASSERT_NE(nullptr, odd);
    EXPECT_STREQ("1", odd->GetAttribute("x y"));
}

TEST(LXMLElementTest, LookupAndEditing)
{
    LXMLDocument document;
    LXMLElement* a = document.AddElement("a");
    document.AddText("t");
    LXMLElement* a2 = document.AddElement("a");
    // Of several children with the same name the first is returned; the second a can be reached
    // only by walking the list.
    EXPECT_EQ(a, document.GetElement("a"));
    EXPECT_NE(a2, document.GetElement("a"));
    // Element names are compared with case.
    EXPECT_EQ(nullptr, document.GetElement("A"));
    EXPECT_EQ(nullptr, a->GetAttribute("v"));
    a->SetAttribute("v", "1");
    // Setting an existing attribute replaces its value; the dump below shows a single v.
    a->SetAttribute("v", "2");
    EXPECT_STREQ("2", a->GetAttribute("v"));
    // Children keep the order in which they were added, text nodes included.
    EXPECT_EQ("a{v=2}(),'t',a()", DumpChildren(document));
}
