/*
 * Turns bytes into Base64 text and back. The two encoders here only prepare and terminate their
 * destination; the header's writer template produces the characters, looking them up in the table
 * below. Decoding maps characters back to 6-bit values and packs four of them into three bytes.
 */
#include "foundation/LBase64.h"

const char s_chBase64EncodingTable[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

size_t Base64EncodeGetRequiredLength(size_t n, int flags)
{
    size_t b = (n / 3) * 4 + ((n % 3) * 4) / 3;
    if (!(flags & LBASE64_NO_PADDING))
        b += n % 3;
    // Rounds up to a whole group, so an unpadded tail is overestimated: 4 bytes give 8 with or
    // without padding, and 10 once line breaks are allowed for.
    if (b % 76 != 0 && (b % 76) % 4 != 0)
        b += 4 - b % 4;
    if (!(flags & LBASE64_NO_LINE_BREAKS))
        b += 2 * (b / 76) + 2;
    return b;
}

void LBase64Encode(const void* data, size_t length, LStringLongTemplate<char>& out, int flags)
{
    out.Clear();
    if (!data)
        return;
    out.GrowToSize(Base64EncodeGetRequiredLength(length, flags) + 1);
    LStringLongTemplateWriter<char> writer(out);
    LBase64Encode(data, length, writer, flags);
    if (out.data)
        out.data[out.length] = 0;
}

void LBase64Encode(const void* data, size_t length, char* out, int flags)
{
    if (!out)
        return;
    // The caller's buffer must hold 260 bytes: up to 259 characters and the terminator, which is
    // written even for null data.
    LFixedLengthStringWriterTemplate<char> writer(out, 259);
    LBase64Encode(data, length, writer, flags);
    writer.Terminate();
}

namespace {

int Base64DecodeValue(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

}  // namespace

void LBase64Decode(const char* text, size_t length, LSizedArray<unsigned char>& out)
{
    out.size = 0;
    if (!text || length == 0 || !text[0]) {
        delete[] out.data;
        out.data = nullptr;
        return;
    }
    if (!out.SetArrayCapacityLarge((length + 3) / 4 * 3))
        return;
    size_t n = 0;
    unsigned group = 0;
    int count = 0;
    for (size_t i = 0; i < length && text[i]; i++) {
        int v = Base64DecodeValue(static_cast<unsigned char>(text[i]));
        // A skipped character leaves the partial group as it is, so a line break may fall inside a
        // group.
        if (v < 0)
            continue;
        group = (group << 6) | unsigned(v);
        if (++count == 4) {
            out.data[n++] = static_cast<unsigned char>(group >> 16);
            out.data[n++] = static_cast<unsigned char>(group >> 8);
            out.data[n++] = static_cast<unsigned char>(group);
            group = 0;
            count = 0;
        }
    }
    // Leftover bits that fill no whole byte are dropped: TWE= leaves 18 bits, and the shifts by 10
    // and 2 give the bytes 77 and 97.
    if (count == 2) {
        out.data[n++] = static_cast<unsigned char>(group >> 4);
    } else if (count == 3) {
        out.data[n++] = static_cast<unsigned char>(group >> 10);
        out.data[n++] = static_cast<unsigned char>(group >> 2);
    }
    out.size = n;
}
