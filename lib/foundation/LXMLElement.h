// LXMLElement: one node of the library's small XML model.
//
// Kinds by name:
//   a normal name                 an element with sorted attributes and child nodes;
//   "?xml", "?..."                a processing instruction: attributes, no children;
//   "!--", "![CDATA[", "!DOCTYPE" raw content held as one text child (no terminator);
//   null                          a text node; its text is in text.
// An element owns its name, text, children and attributes and frees them when deleted.
#pragma once

#include "foundation/LList.h"
#include "foundation/LRBTree.h"
#include "foundation/LStringLongTemplate.h"

class LXMLElement {
public:
    typedef LRBTree<LStringLongKeyTemplate<char>, LStringLongTemplate<char>> AttributeTree;

    LXMLElement* next;            // the following sibling (the children list's link)
    bool preserve;                // keep text untrimmed ("xml:space" here or on an ancestor)
    AttributeTree attributes;     // name -> owned value; names unique
    LList<LXMLElement> children;  // in document order
    char* name;                   // owned; null for a text node
    char* text;                   // owned; text nodes and the raw content of '!' nodes

    LXMLElement();
    // An element named name (copied; null makes a text node).
    explicit LXMLElement(const char* elementName);
    ~LXMLElement();
    LXMLElement(const LXMLElement&) = delete;
    LXMLElement& operator=(const LXMLElement&) = delete;

    bool IsTextNode() const { return name == nullptr; }

    // The first child whose name equals name exactly, or null.
    LXMLElement* GetElement(const char* elementName) const;

    // The value of attribute attributeName, or null when it is not set. Borrowed.
    const char* GetAttribute(const char* attributeName) const;
    // Sets an attribute, replacing an old value. False when out of memory.
    bool SetAttribute(const char* attributeName, const char* value);

    // Appends child (owned from now on) behind the last child.
    void AppendChild(LXMLElement* child);
    // Appends a new element named elementName and returns it (null when out of memory). It
    // inherits preserve.
    LXMLElement* AddElement(const char* elementName);
    // Appends a text node holding text (copied) and returns it, or null.
    LXMLElement* AddText(const char* nodeText);

    // Appends the element's XML text to out. indent >= 0 is the number of leading tabs; -1
    // writes it on one line, without tabs or line ends except the LF after a closing tag.
    // A text node writes its text escaped, each line break as one LF, and nothing at all when
    // it holds only blanks, TABs, CRs and LFs. An element or attribute name holding a blank,
    // TAB, CR, LF, '/', '=', '>', a quote, '&' or '<' is written in double quotes with entities,
    // which the reader reads back as the same name.
    void SaveToBuffer(LStringLongTemplate<char>& out, int indent) const;

    // Replaces name or text by a copy of value (null clears it). False when out of memory.
    bool SetName(const char* value);
    bool SetText(const char* value);
};

// Appends text escaping '"' as "&quot;", '&' as "&amp;", '<' as "&lt;" and '>' as "&gt;"
// (the apostrophe is not escaped).
void LHTMLEncodeToWriterSimple(LStringLongTemplateAppender<char>& appender, const char* text);
