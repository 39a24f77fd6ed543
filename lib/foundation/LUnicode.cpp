// UTF-8 / UTF-16 / UTF-32 converters. The UTF-8 decoder follows the Unicode table of well-formed
// byte sequences: the allowed range of the second byte depends on the lead byte (E0, ED, F0, F4),
// every other continuation byte is 80-BF; decoding never reads past the terminator.
#include "foundation/LUnicode.h"

#include <cstdlib>
#include <cstring>

namespace LUnicodeImpl {

// Converts zero-terminated text between UTF-8, UTF-16 and UTF-32, with UTF-32 as the middle form:
// the UTF-8 and UTF-16 converters each run two steps through a temporary UTF-32 buffer. Sizes
// count output units including the terminator, and a converter that runs out of room ends its
// output at a whole character and returns kLUnicodeFull. Broken UTF-8 sequences stop the decoder,
// while values that are no character are replaced by U+FFFD and conversion goes on.
// LCopyFromUnicode puts the same steps behind a growing string.
const char32_t kReplacement = 0xFFFD;

// D800-DFFF are the halves of UTF-16 pairs and stand for no character alone, so a converter must
// not pass them on as values.
bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Encodes c (a scalar value) into out; returns the number of bytes (1 to 4).
size_t EncodeUTF8(char32_t c, unsigned char* out)
{
    if (c < 0x80) {
        out[0] = (unsigned char)c;
        return 1;
    }
    if (c < 0x800) {
        out[0] = (unsigned char)(0xC0 | (c >> 6));
        out[1] = (unsigned char)(0x80 | (c & 0x3F));
        return 2;
    }
    // Example: U+20AC gives E2 (0xE0 | 2), 82 (0x80 | 2) and AC (0x80 | 0x2C).
    if (c < 0x10000) {
        out[0] = (unsigned char)(0xE0 | (c >> 12));
        out[1] = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
        out[2] = (unsigned char)(0x80 | (c & 0x3F));
        return 3;
    }
    // There is no range check here: the caller must already have replaced values above 0x10FFFF,
    // and out must have room for 4 bytes.
    out[0] = (unsigned char)(0xF0 | (c >> 18));
    out[1] = (unsigned char)(0x80 | ((c >> 12) & 0x3F));
    out[2] = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
    out[3] = (unsigned char)(0x80 | (c & 0x3F));
    return 4;
}

// Looks at the lead byte alone and does not validate it. Continuation bytes give 1, and the old 5
// and 6 byte forms get their own lengths; the decoder rejects both.
size_t SequenceLength(unsigned char lead)
{
    if (lead < 0xC0)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF8)
        return 4;
    if (lead < 0xFC)
        return 5;
    return 6;
}

}  // namespace LUnicodeImpl

// On ill-formed input the characters decoded so far stay in out, terminated, so a caller can still
// use the part before the error.
int LCopyUTF32FromUTF8Native(char32_t* out, const char* utf8, size_t size)
{
    if (!out || size == 0)
        return kLUnicodeFull;
    int result = kLUnicodeOK;
    size_t written = 0;
    const unsigned char* p = (const unsigned char*)(utf8 ? utf8 : "");
    while (*p) {
        // One unit stays reserved for the terminator. With size 1 an empty text succeeds and any
        // other returns kLUnicodeFull.
        if (written >= size - 1) {
            out[written] = 0;
            return kLUnicodeFull;
        }
        const unsigned char lead = *p;
        const size_t n = LUnicodeImpl::SequenceLength(lead);
        if (lead >= 0x80 && lead < 0xC2) {
            out[written] = 0;  // stray continuation byte, or an overlong C0/C1 lead
            return kLUnicodeIllFormed;
        }
        if (n > 4) {
            out[written] = 0;
            return kLUnicodeIllFormed;
        }
        // The narrowed ranges shut out second forms of short characters (E0 80, F0 80), surrogates
        // (ED A0) and values above 0x10FFFF (F4 90).
        unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
        else if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
        // Keeps the payload bits of the lead; each continuation byte then adds six. E2 82 AC goes
        // 0x2, 0x82, 0x20AC.
        char32_t value = n == 1 ? lead : n == 2 ? (lead & 0x1F)
                                     : n == 3   ? (lead & 0x0F)
                                                : (lead & 0x07);
        for (size_t i = 1; i < n; ++i) {
            const unsigned char b = p[i];  // p[i - 1] was not 0, so p[i] is readable
            const bool ok = i == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
            // A sequence cut off by the end of the text fails here as well, since the terminator 0
            // lies in neither range. This is what keeps the loop from reading past it.
            if (!ok) {
                out[written] = 0;
                return kLUnicodeIllFormed;
            }
            value = (value << 6) | (b & 0x3F);
        }
        p += n;
        // F5 80 80 80 passes the byte checks but gives 0x140000. It becomes one U+FFFD and
        // decoding continues, unlike the errors above, which stop it.
        if (value > 0x10FFFF) {
            value = LUnicodeImpl::kReplacement;  // F5-F7 leads
            result = kLUnicodeIllFormed;
        } else if (LUnicodeImpl::IsSurrogate(value)) {
            value = LUnicodeImpl::kReplacement;
        }
        out[written++] = value;
    }
    out[written] = 0;
    return result;
}

int LCopyUTF8FromUTF32Native(char* out, const char32_t* utf32, size_t size)
{
    if (!out || size == 0)
        return kLUnicodeFull;
    int result = kLUnicodeOK;
    size_t written = 0;
    for (const char32_t* p = utf32; p && *p; ++p) {
        char32_t c = *p;
        if (c >= 0x110000 || LUnicodeImpl::IsSurrogate(c)) {
            c = LUnicodeImpl::kReplacement;
            result = kLUnicodeIllFormed;
        }
        unsigned char bytes[4];
        const size_t n = LUnicodeImpl::EncodeUTF8(c, bytes);
        // A character is written whole or not at all: with size 4, "a" and U+20AC would need 1 + 3
        // bytes plus the terminator, so out holds just "a".
        if (written + n > size - 1) {
            out[written] = 0;
            return kLUnicodeFull;
        }
        memcpy(out + written, bytes, n);
        written += n;
    }
    out[written] = 0;
    return result;
}

int LCopyUTF32FromUnicode(char32_t* out, const char16_t* utf16, size_t size)
{
    if (!out || size == 0)
        return kLUnicodeFull;
    int result = kLUnicodeOK;
    size_t written = 0;
    for (const char16_t* p = utf16; p && *p;) {
        if (written >= size - 1) {
            out[written] = 0;
            return kLUnicodeFull;
        }
        char32_t c = *p++;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (!*p)
                break;  // a surrogate followed by the terminator ends the text
            if (*p >= 0xDC00 && *p <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x3D * 0x400 + 0x200 + 0x10000 =
                // 0x1F600.
                c = (c - 0xD800) * 0x400 + (*p++ - 0xDC00) + 0x10000;
            } else {
                // The unit after the unpaired high half is not consumed, so the next round
                // converts it as a character of its own.
                c = LUnicodeImpl::kReplacement;
                result = kLUnicodeIllFormed;
            }
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            if (!*p)
                break;
            c = LUnicodeImpl::kReplacement;
            result = kLUnicodeIllFormed;
        }
        out[written++] = c;
    }
    out[written] = 0;
    return result;
}

int LCopyUnicodeFromUTF32(char16_t* out, const char32_t* utf32, size_t size)
{
    if (!out || size == 0)
        return kLUnicodeFull;
    int result = kLUnicodeOK;
    size_t written = 0;
    for (const char32_t* p = utf32; p && *p; ++p) {
        char32_t c = *p;
        if (c >= 0x110000 || LUnicodeImpl::IsSurrogate(c)) {
            c = LUnicodeImpl::kReplacement;
            result = kLUnicodeIllFormed;
        }
        const size_t n = c > 0xFFFF ? 2 : 1;
        // Both halves of a pair must fit, so a full buffer never ends in a lone high half.
        if (written + n > size - 1) {
            out[written] = 0;
            return kLUnicodeFull;
        }
        if (n == 2) {
            // Example: U+1F600 less 0x10000 is 0xF600, which gives D83D and DE00. The low half can
            // skip the subtraction because 0x10000 has no bits among the lowest ten.
            out[written++] = (char16_t)(0xD800 + ((c - 0x10000) >> 10));
            out[written++] = (char16_t)(0xDC00 + (c & 0x3FF));
        } else {
            out[written++] = (char16_t)c;
        }
    }
    out[written] = 0;
    return result;
}

int LCopyUTF8FromUnicode(char* out, const char16_t* utf16, size_t size)
{
    if (!out || size == 0)
        return kLUnicodeFull;
    // size units are enough for the middle form, since each character takes at least one byte in
    // out.
    char32_t* wide = (char32_t*)malloc(size * sizeof(char32_t));
    if (!wide) {
        out[0] = 0;
        return kLUnicodeFull;
    }
    const int first = LCopyUTF32FromUnicode(wide, utf16, size);
    const int second = LCopyUTF8FromUTF32Native(out, wide, size);
    free(wide);
    out[size - 1] = 0;
    // The second step sees only what the first one wrote and may succeed on a shortened text, so
    // both results count and the larger code is returned.
    return first > second ? first : second;
}

int LCopyUnicodeFromUTF8(char16_t* out, const char* utf8, size_t size)
{
    if (!out || size == 0)
        return kLUnicodeFull;
    char32_t* wide = (char32_t*)malloc(size * sizeof(char32_t));
    if (!wide) {
        out[0] = 0;
        return kLUnicodeFull;
    }
    // When decoding stops at an error, wide is still terminated, and the second step converts the
    // part before it.
    const int first = LCopyUTF32FromUTF8Native(wide, utf8, size);
    const int second = LCopyUnicodeFromUTF32(out, wide, size);
    free(wide);
    return first > second ? first : second;
}

bool LCopyFromUnicode(LStringLongTemplate<char>& out, const char16_t* utf16)
{
    const size_t units = lstrlen(utf16);
    // A UTF-16 unit needs at most 3 bytes of UTF-8 (a pair needs 4 for two units), so 6 per unit
    // leaves ample room.
    if (!out.GrowToSize(6 * units + 1))
        return false;
    // The result code is not used: unpaired surrogates arrive as U+FFFD and the function still
    // returns true.
    LCopyUTF8FromUnicode(out.data, utf16 ? utf16 : u"", out.capacity);
    out.length = strlen(out.data);
    return true;
}

// Null counts as an empty text, which LCopyFromUnicode relies on when it sizes its buffer.
size_t lstrlen(const char16_t* utf16)
{
    size_t n = 0;
    if (utf16)
        while (utf16[n])
            ++n;
    return n;
}

// Returns the full length of text, not the number of bytes copied, so a result of size or more
// tells the caller that the text was cut.
size_t utf8strlcpy(char* out, const char* text, size_t size)
{
    const size_t length = text ? strlen(text) : 0;
    if (!out || size == 0)
        return length;
    if (length < size) {
        memcpy(out, text ? text : "", length + 1);
        return length;
    }
    // cut: when the first byte left out continues a character, leave out that whole character
    // (its lead is at most three bytes back)
    auto isContinuation = [](char c) { return ((unsigned char)c & 0xC0) == 0x80; };
    // text[cut] is the first byte left out. For "a" and U+20AC (61 E2 82 AC) with size 4, cut is 3
    // and points at AC; stepping back finds E2 at 1, so only "a" is kept.
    size_t cut = size - 1;
    if (isContinuation(text[cut])) {
        size_t lead = cut;
        for (int k = 0; k < 3 && lead > 0; ++k) {
            --lead;
            if (!isContinuation(text[lead]))
                break;
        }
        // Moves the cut only when a lead byte was found. A run of stray continuation bytes is cut
        // at size - 1 instead.
        if (((unsigned char)text[lead] & 0xC0) == 0xC0)
            cut = lead;
    }
    memcpy(out, text, cut);
    out[cut] = 0;
    return length;
}
