// The clipboard: file paths out and in as file URLs, text in, private data kinds by type name.
//
// One process-wide LMacPasteBoard serves as the clipboard, on the general pasteboard. A clipboard
// that cannot be created makes every read empty or false and every write a no-op.
#pragma once

#include <stddef.h>
#include <string>

#include "LPlatformPasteboard.h"
#include "foundation/LStringListTemplate.h"

class LWindow;

class LMacPasteBoard {
public:
    LPlatformPasteboard* board = nullptr;  // the general pasteboard (not owned)
    size_t itemId = 1;                     // the item being written
    size_t itemCount = 0;

    // (Re)opens the general pasteboard, reads it, sets the item identifier to 1 and reads the count.
    bool CreateClipboardPasteBoard();
    // Puts bytes as a flavour of type on the current item; the length, or 0 on failure.
    size_t CopyAppleFormat(const char* type, const void* bytes, size_t length);
    // Item index (from 1): the first flavour conforming to type. checkOnly: whether there is one;
    // else copies its data into *data and answers whether data came back.
    bool PasteAppleFormat(size_t index, const char* type, std::string* data, bool checkOnly);
    // Items 1 to count in turn: without data, whether one has the type; with data, the first such
    // item's data.
    bool PasteAppleFormat(const char* type, std::string* data);
};

// The clipboard object, opened and synchronised with the system; null when it cannot be created.
LMacPasteBoard* LClipboardGetOrCreatePasteboard();

class LClipboard {
public:
    bool cleared = false;

    explicit LClipboard(LWindow* /*unused*/ = nullptr) {}
    bool HasAppleFormat(const char* type);
    // Once per LClipboard: clears the clipboard and starts writing at item 1.
    void StartCopyOperation();
    // Some item has Mac, UTF-8 or UTF-16 plain text.
    bool HasText();
    // The first item's UTF-8 text; else its Mac text converted from Mac Roman; else its UTF-16 text
    // as UTF-8. Ends at the data's length or its first NUL.
    bool PasteText(std::string& text);
};

// "file://" and the path with the bytes that URLs do not allow percent-encoded.
bool LClipboardRenderFilePaths(const char* path, std::string* url);
// Each path its own item with one "public.file-url" flavour. A relative path is left out.
void LClipboardCopyFilePaths(const LStringListTemplate<char>& paths);
bool LClipboardHasFilePaths();
// The items' file URLs from the first item on, up to the first item without one. A URL naming
// another host, holding a NUL or a path over 259 characters is logged and left out.
void LClipboardPasteFilePaths(LStringListTemplate<char>& paths);
