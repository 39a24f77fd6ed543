// Whole-file text: load (with byte-order marks) and save.
//
// Saves are atomic: the text goes to a temporary file in the target's folder, which is synced and
// renamed over the target, so a reader, a crash or a full disk sees the old or the new file, never
// an empty or partial one. The target keeps its permissions (a new file gets read and write for
// everyone as limited by the file-creation mask); a symbolic link is saved through to its target.
#pragma once

#include "foundation/LStringLongTemplate.h"

// The xattr that tags saved text as UTF-8 ("user." because Linux names user attributes so).
#define LTEXTFILE_ENCODING_XATTR "user.com.apple.TextEncoding"
#define LTEXTFILE_ENCODING_UTF8 "utf-8;134217984"

// Reads the whole file at path into out (length = the bytes read, terminated) under a shared lock
// taken within 5000 ms. False, with out empty, when the file cannot be opened, the lock cannot be
// had, the file is larger than 3,000,000,000 bytes or than memory allows, or fewer bytes than its
// size can be read.
bool LLoadText(const char* path, LStringLongTemplate<char>& out);

// LLoadText, then by the byte-order mark: FF FE is UTF-16 little-endian, FE FF big-endian (both
// converted to UTF-8 by byte count: an odd last byte is ignored, a unit 0 ends the text); EF BB BF
// (and at least three bytes) is dropped; other bytes stay as they are. False only when the load
// (or the memory for the conversion) failed; out is then empty.
bool LLoadTextAutoChar(const char* path, LStringLongTemplate<char>& out);

// Saves text (null counts as "") to path atomically, under an exclusive lock on an existing target
// taken within 500 ms, and tags it with LTEXTFILE_ENCODING_XATTR where the file system allows.
// True when path holds the text. False when the lock cannot be had, the path is empty or longer
// than 259 characters, or anything fails; the target is then left exactly as it was and no
// temporary file stays behind.
bool LSaveText(const char* path, const char* text);

// LSaveText of the string (null data saves "").
bool LSaveTextAsUTF8(const char* path, const LStringLongTemplate<char>& text);
