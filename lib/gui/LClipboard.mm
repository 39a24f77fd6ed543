// The clipboard over the platform's general pasteboard.
#include "gui/LClipboard.h"

#include <string.h>

#include "LPlatformFileURL.h"
#include "LPlatformMacRoman.h"
#include "foundation/LLog.h"

bool LMacPasteBoard::CreateClipboardPasteBoard()
{
    board = LPlatformGeneralPasteboard();
    if (board == nullptr) return false;
    board->Synchronize();
    itemId = 1;
    itemCount = board->ItemCount();
    return true;
}

size_t LMacPasteBoard::CopyAppleFormat(const char* type, const void* bytes, size_t length)
{
    if (board == nullptr || !board->PutItemData(itemId, type, bytes, length)) return 0;
    return length;
}

bool LMacPasteBoard::PasteAppleFormat(size_t index, const char* type, std::string* data, bool checkOnly)
{
    if (board == nullptr || index == 0 || index > itemCount) return false;
    if (checkOnly) return board->ItemData(index, type, nullptr);
    std::string d;
    if (!board->ItemData(index, type, &d)) return false;
    if (data) *data = d;
    return true;
}

bool LMacPasteBoard::PasteAppleFormat(const char* type, std::string* data)
{
    for (size_t i = 1; i <= itemCount; ++i)
        if (PasteAppleFormat(i, type, data, data == nullptr)) return true;
    return false;
}

LMacPasteBoard* LClipboardGetOrCreatePasteboard()
{
    static LMacPasteBoard* clipboard = nullptr;
    if (clipboard == nullptr) clipboard = new LMacPasteBoard;
    return clipboard->CreateClipboardPasteBoard() ? clipboard : nullptr;
}

bool LClipboard::HasAppleFormat(const char* type)
{
    LMacPasteBoard* pb = LClipboardGetOrCreatePasteboard();
    return pb != nullptr && pb->PasteAppleFormat(type, nullptr);
}

void LClipboard::StartCopyOperation()
{
    if (cleared) return;
    LMacPasteBoard* pb = LClipboardGetOrCreatePasteboard();
    if (pb == nullptr) return;
    pb->board->Clear();
    pb->itemId = 1;
    cleared = true;
}

bool LClipboard::HasText()
{
    return HasAppleFormat(LPasteboardTypeMacText) || HasAppleFormat(LPasteboardTypeUTF8Text) ||
           HasAppleFormat(LPasteboardTypeUTF16Text);
}

// Cuts at the first NUL.
static void LClipboardCutAtNul(std::string& s)
{
    size_t nul = s.find('\0');
    if (nul != std::string::npos) s.resize(nul);
}

bool LClipboard::PasteText(std::string& text)
{
    text.clear();
    LMacPasteBoard* pb = LClipboardGetOrCreatePasteboard();
    if (pb == nullptr) return false;
    std::string d;
    if (pb->PasteAppleFormat(1, LPasteboardTypeUTF8Text, &d, false)) {
        text = d;
    } else if (pb->PasteAppleFormat(1, LPasteboardTypeMacText, &d, false)) {
        LClipboardCutAtNul(d);
        LPlatformMacRomanToUTF8(d.data(), d.size(), &text);
    } else if (pb->PasteAppleFormat(1, LPasteboardTypeUTF16Text, &d, false)) {
        for (size_t i = 0; i + 1 < d.size(); i += 2) {
            unsigned c = (unsigned char)d[i] | ((unsigned char)d[i + 1] << 8);
            if (c == 0) break;
            if (c >= 0xD800 && c < 0xDC00 && i + 3 < d.size()) {
                unsigned lo = (unsigned char)d[i + 2] | ((unsigned char)d[i + 3] << 8);
                if (lo >= 0xDC00 && lo < 0xE000) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
                    i += 2;
                } else {
                    c = 0xFFFD;
                }
            } else if (c >= 0xD800 && c < 0xE000) {
                c = 0xFFFD;
            }
            if (c < 0x80) {
                text.push_back((char)c);
            } else if (c < 0x800) {
                text.push_back((char)(0xC0 | (c >> 6)));
                text.push_back((char)(0x80 | (c & 0x3F)));
            } else if (c < 0x10000) {
                text.push_back((char)(0xE0 | (c >> 12)));
                text.push_back((char)(0x80 | ((c >> 6) & 0x3F)));
                text.push_back((char)(0x80 | (c & 0x3F)));
            } else {
                text.push_back((char)(0xF0 | (c >> 18)));
                text.push_back((char)(0x80 | ((c >> 12) & 0x3F)));
                text.push_back((char)(0x80 | ((c >> 6) & 0x3F)));
                text.push_back((char)(0x80 | (c & 0x3F)));
            }
        }
        return true;
    } else {
        return false;
    }
    LClipboardCutAtNul(text);
    return true;
}

bool LClipboardRenderFilePaths(const char* path, std::string* url) { return LFileURLFromPath(path, url); }

void LClipboardCopyFilePaths(const LStringListTemplate<char>& paths)
{
    LClipboard clipboard;
    clipboard.StartCopyOperation();
    LMacPasteBoard* pb = LClipboardGetOrCreatePasteboard();
    if (pb == nullptr) return;
    pb->itemId = 1;
    for (size_t i = 0; i < paths.GetCount(); ++i) {
        std::string url;
        if (!LClipboardRenderFilePaths(paths[i], &url)) {
            LOGERRORF("Clipboard: not an absolute path: %s", paths[i]);
            continue;
        }
        if (pb->CopyAppleFormat(LPasteboardTypeFileURL, url.data(), url.size()) == 0)
            LOGERRORF("Clipboard: path not published: %s", paths[i]);
        pb->itemId++;  // one item per path, also after a failure
    }
}

bool LClipboardHasFilePaths()
{
    LMacPasteBoard* pb = LClipboardGetOrCreatePasteboard();
    return pb != nullptr && pb->PasteAppleFormat(LPasteboardTypeFileURL, nullptr);
}

void LClipboardPasteFilePaths(LStringListTemplate<char>& paths)
{
    paths.Clear();
    LMacPasteBoard* pb = LClipboardGetOrCreatePasteboard();
    if (pb == nullptr) return;
    for (size_t i = 1; i <= pb->itemCount; ++i) {
        std::string url;
        if (!pb->PasteAppleFormat(i, LPasteboardTypeFileURL, &url, false)) break;
        char path[260];
        if (!LFileURLToPath(url.data(), url.size(), path)) {
            LOGERRORF("Clipboard: file URL refused: %.300s", url.c_str());
            continue;
        }
        paths.Add(path);
    }
}
