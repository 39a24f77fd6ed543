// LXMLDocument: the root of a parsed XML text, and the forgiving reader that fills it.
//
// The reader keeps going after errors and reports the first one as "Ln %d, Col %d: message";
// the document then holds what could be read. Callers that must not act on a half-read file
// check the error text (shared settings do). Nesting deeper than kLXMLMaxDepth elements is an
// error and stops the reading. "&#0;", character codes of the UTF-16 surrogate range and
// codes that are 0 after the cut to 16 bits read as U+FFFD.
#pragma once

#include "foundation/LProcessInterface.h"
#include "foundation/LXMLElement.h"

enum : int { kLXMLMaxDepth = 256 };

// A root element with no name and no attributes; its children are the top-level nodes.
class LXMLDocument : public LXMLElement {
public:
    // preserveSpace sets preserve, which every loaded element inherits (shared settings
    // documents start with it set).
    explicit LXMLDocument(bool preserveSpace = false) { preserve = preserveSpace; }

    // Loads and parses a file (read with LLoadTextAutoChar, so a byte-order mark selects the
    // encoding). errorOut (260 bytes) gets "" or the first error. Returns 0 done, 1 stopped
    // through job, 2 failed (file missing, too large for the free memory, unreadable). Parse
    // errors give 0 with errorOut set.
    LProcessResult LoadFromFile(LProcessInterface& job, const char* path, char* errorOut);

    // Parses text (UTF-8) into the document's children, asking job every 512 characters.
    // errorOut (260 bytes) gets "" or the first error. Returns 0, or 1 when job asked to stop.
    LProcessResult LoadFromText(LProcessInterface& job, const char* text, char* errorOut);
    // The same over length bytes; a NUL byte before their end is an error that ends the reading.
    LProcessResult LoadFromText(LProcessInterface& job, const char* text, size_t length, char* errorOut);

    // Removes every child.
    void Clear() { children.Clear(); }
};
