// Image buffers, pixel readers and writers, the eight scan orders and the converters.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "foundation/LProcessInterface.h"
#include "gui/LImageBuffer.h"
#include "gui/LImageIterator.h"
#include "gui/LPixelConvert.h"

namespace {

// The arguments go blue first, in the byte order of the B8G8R8A8 format, so C(3, 2, 1, 4) means
// red 1 and blue 3.
LPixelColour C(uint8_t b, uint8_t g, uint8_t r, uint8_t a)
{
    LPixelColour c;
    c.b = b;
    c.g = g;
    c.r = r;
    c.a = a;
    return c;
}

// Uses the smallest stride the format allows, which can still leave padding: three 24-bit pixels
// take 9 bytes in a 12-byte row. Tests that need another stride allocate the store themselves.
void Make(LImageBuffer& buf, int format, int w, int h)
{
    LImageFormat f;
    f.format = format;
    f.width = w;
    f.height = h;
    int stride = f.GetMinWidthBytes();
    buf.AllocateNewStore(f, new LImageBufferStoreHeap((size_t)stride * h), stride);
}

// Turns a colour into text so that a failed comparison prints all four channels.
std::string Str(const LPixelColour& c)
{
    char s[40];
    snprintf(s, sizeof s, "(%d,%d,%d,%d)", c.b, c.g, c.r, c.a);
    return s;
}

TEST(LImageBufferTest, MinWidthBytesAndStorage)
{
    // Rows are rounded up to a multiple of 4 bytes: 3 pixels of format 1 need 9 and give 12.
    // Format 7 packs two pixels into a byte, so 8 pixels fit in 4 bytes and 9 need 5, which gives
    // 8. Unknown formats and a width whose byte count overflows give 0.
    struct {
        int format, width, bytes;
    } rows[] = {{0, 3, 12}, {1, 3, 12}, {1, 4, 12}, {2, 3, 8}, {7, 3, 4}, {7, 9, 8}, {7, 8, 4}, {8, 5, 8}, {9, 3, 0}, {-1, 3, 0}, {0, 0x40000000, 0}};  // the last overflows an int
    for (auto& r : rows) {
        LImageFormat f;
        f.format = r.format;
        f.width = r.width;
        EXPECT_EQ(r.bytes, f.GetMinWidthBytes()) << r.format << " x " << r.width;
    }
    LImageBufferStoreHeap heap(100);
    EXPECT_EQ(0u, (uintptr_t)heap.data % 64);
    // A store is accepted for requests between half its size and its full size. With 100 bytes, 50
    // and 100 pass, while 49 would waste too much, and 101 or 10 times 100 would not fit.
    EXPECT_TRUE(heap.IsCompatibleStore(1, 100));
    EXPECT_TRUE(heap.IsCompatibleStore(1, 50));
    EXPECT_FALSE(heap.IsCompatibleStore(1, 49));
    EXPECT_FALSE(heap.IsCompatibleStore(1, 101));
    EXPECT_FALSE(heap.IsCompatibleStore(10, 100));
    LImageBufferStoreHeap none(0);
    EXPECT_EQ(nullptr, none.data);
}

TEST(LImageBufferTest, AFailedAllocationEmptiesTheBuffer)
{
    LImageBuffer buf;
    LImageFormat f;
    f.format = 0;
    f.width = 4;
    f.height = 4;
    // A heap store of size 0 has null data, which gives the same state as a failed allocation
    // without having to exhaust memory.
    buf.AllocateNewStore(f, new LImageBufferStoreHeap(0), 16);
    // Format, size, stride and store have to be reset together, because a size left over without
    // data would let later code compute row addresses from a null pointer.
    EXPECT_EQ(-1, buf.format.format);
    EXPECT_EQ(0, buf.format.width);
    EXPECT_EQ(0, buf.stride);
    EXPECT_EQ(nullptr, buf.store);
    EXPECT_EQ(nullptr, buf.GetData());
}

TEST(LImageBufferTest, EnsureDataValidFillsMagentaOrTransparentAfterAPlaceholder)
{
    for (bool placeholder : {false, true}) {
        LImageBuffer buf;
        // Only the format is set and no store is allocated, so the GetData call below has to
        // create the memory on demand.
        buf.format.format = kPixelFormatB8G8R8;
        buf.format.width = 3;
        buf.format.height = 2;
        // The placeholder changes the fill of the memory that is created later: transparent black
        // instead of magenta.
        if (placeholder) buf.store = new LImageBufferStorePlaceholder;
        ASSERT_NE(nullptr, buf.GetData());
        // Three pixels of 3 bytes are 9, rounded up to 12. With two rows, the last scan line
        // therefore starts 12 bytes into the data.
        EXPECT_EQ(12, buf.stride);
        EXPECT_EQ(0u, (uintptr_t)buf.GetData() % 64);
        EXPECT_EQ(buf.GetData() + 12, buf.GetLastScanLine());
        LImageConstIterator it(buf, 0, 0, 3, 2, 0);
        LPixelColour c;
        int n = 0;
        // Read returns false once the rectangle is used up, so the count also proves that 3 x 2
        // pixels are visited and no padding is.
        while (it.Read(c)) {
            ++n;
            if (placeholder)
                EXPECT_EQ(Str(C(0, 0, 0, 255)), Str(c));  // no alpha channel in 24 bits
            else
                EXPECT_EQ(Str(C(255, 0, 255, 255)), Str(c));
        }
        EXPECT_EQ(6, n);
    }
    LImageBuffer none;
    // Without a valid format there is no size to allocate, so the call fails and the row pointer
    // stays null.
    EXPECT_FALSE(none.EnsureDataValid());
    EXPECT_EQ(nullptr, none.GetLastScanLine());
}

TEST(LImageBufferTest, ReadersAndWritersPerFormat)
{
    // Multi-byte pixels are listed low byte first. In format 2, {0x00, 3 << 3} is the word 0x1800,
    // whose top five bits hold red 3, and 3 x 255 / 31 = 24.7 rounds to 25. Format 7 and the
    // unknown format 42 read as magenta, and format 8 puts its one byte into blue and leaves the
    // other channels, alpha included, at 0.
    struct {
        int format;
        uint8_t bytes[4];
        LPixelColour read;
    } reads[] = {
        {0, {1, 2, 3, 4}, C(1, 2, 3, 4)},
        {1, {1, 2, 3}, C(1, 2, 3, 255)},
        {2, {0xFF, 0xFF}, C(255, 255, 255, 255)},
        {2, {0x00, 0x00}, C(0, 0, 0, 255)},
        {2, {0x00, 3 << 3}, C(0, 0, 25, 255)},   // 5-bit red 3 reads as 25 (nearest)
        {3, {0xFF, 0x7F}, C(255, 255, 255, 0)},  // bit 15 clear: alpha 0
        {3, {0x00, 0x80}, C(0, 0, 0, 255)},
        {4, {0x00, 0x00}, C(0, 0, 0, 255)},
        {5, {1, 2, 3, 4}, C(3, 2, 1, 4)},
        {6, {1, 2, 3}, C(3, 2, 1, 255)},
        {7, {0x12}, C(255, 0, 255, 255)},
        {8, {77}, C(77, 0, 0, 0)},
        {42, {0}, C(255, 0, 255, 255)},
    };
    for (auto& r : reads)
        EXPECT_EQ(Str(r.read), Str(LPixelReaderFor(r.format)(r.bytes))) << r.format;

    struct {
        int format;
        LPixelColour c;
        uint8_t bytes[4];
        int n;
    } writes[] = {
        {0, C(1, 2, 3, 4), {1, 2, 3, 4}, 4},
        {1, C(1, 2, 3, 4), {1, 2, 3}, 3},
        {2, C(255, 255, 255, 0), {0xFF, 0xFF}, 2},
        {3, C(255, 255, 255, 128), {0xFF, 0xFF}, 2},  // alpha 128 or more sets bit 15
        {3, C(255, 255, 255, 127), {0xFF, 0x7F}, 2},
        {5, C(1, 2, 3, 4), {3, 2, 1, 4}, 4},
        {6, C(1, 2, 3, 4), {3, 2, 1}, 3},
        {8, C(9, 8, 7, 6), {9}, 1},
    };
    for (auto& w : writes) {
        // The 0xEE filler exposes a writer that stores too much: for pixels shorter than 4 bytes,
        // the first byte after the pixel must still hold it.
        uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        LPixelWriterFor(w.format)(out, w.c);
        EXPECT_EQ(0, memcmp(out, w.bytes, w.n)) << w.format;
        if (w.n < 4) EXPECT_EQ(0xEE, out[w.n]) << w.format;
    }
    // The writer for format 7 can be called but stores nothing, so callers need no null check for
    // this format.
    uint8_t untouched[2] = {5, 6};
    LPixelWriterFor(7)(untouched, C(1, 1, 1, 1));
    EXPECT_EQ(5, untouched[0]);
}

TEST(LImageBufferTest, TheEightScanOrdersOverThreeByTwo)
{
    // Pixel (x, y) holds B = 10 y + x: top row 0 1 2, bottom row 10 11 12.
    LImageBuffer buf;
    // The stride is 4 for a width of 3, so the second row starts at offset 4. An iterator that
    // took the width for the stride would read wrong values in the lower row.
    Make(buf, kPixelFormatI8, 3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            buf.GetData()[y * buf.stride + x] = (uint8_t)(10 * y + x);
    // Orders 0, 2, 5 and 7 go row by row, and 1, 3, 4 and 6 column by column. Order 3, for
    // example, takes the columns from left to right and each from the bottom up: 10 0, 11 1, 12 2.
    const char* expected[8] = {"0 1 2 10 11 12", "2 12 1 11 0 10", "12 11 10 2 1 0", "10 0 11 1 12 2",
                               "0 10 1 11 2 12", "10 11 12 0 1 2", "12 2 11 1 10 0", "2 1 0 12 11 10"};
    for (int order = 0; order < 8; ++order) {
        LImageConstIterator it(buf, 0, 0, 3, 2, order);
        std::string got;
        LPixelColour c;
        while (it.Read(c))
            got += (got.empty() ? "" : " ") + std::to_string(c.b);
        EXPECT_EQ(expected[order], got) << "order " << order;
    }
    // A sub-rectangle, written then read.
    LImageIterator w(buf, 1, 1, 2, 1, kLScanRightLeftTopBottom);
    EXPECT_TRUE(w.Write(C(99, 0, 0, 0)));
    // The rectangle covers x 1 to 2 in row 1. Scanning from the right writes x = 2 first, which is
    // stride + 2 in this one-byte format.
    EXPECT_EQ(99, buf.GetData()[buf.stride + 2]);
}

TEST(LImageBufferTest, AnIteratorOverARectangleLeavingTheBufferYieldsNothing)
{
    // Each rectangle breaks one bound of the 3 x 2 buffer. {2, 0, 2, 1} would end at x = 4 and {0,
    // 1, 1, 2} at y = 3. Empty ones are refused too, and none is clipped to the part that would
    // fit.
    LImageBuffer buf;
    Make(buf, kPixelFormatB8G8R8A8, 3, 2);
    struct {
        int x, y, w, h;
    } bad[] = {{-1, 0, 1, 1}, {0, -1, 1, 1}, {2, 0, 2, 1}, {0, 1, 1, 2}, {0, 0, 0, 1}, {0, 0, 1, 0}};
    for (auto& r : bad) {
        LImageConstIterator it(buf, r.x, r.y, r.w, r.h, 0);
        LPixelColour c;
        EXPECT_FALSE(it.IsValid());
        EXPECT_FALSE(it.Read(c));
    }
    LImageScanlineConstIterator rows;
    // The second argument is an offset in bytes, not pixels: 4 is the second pixel of a 32-bit
    // row. It is added to the start of both the first and the last row.
    rows.Reset(buf, 4);
    EXPECT_EQ(buf.GetData() + 4, rows.first);
    EXPECT_EQ(buf.GetData() + buf.stride + 4, rows.last);
    LImageBuffer empty;
    rows.Reset(empty, 4);
    EXPECT_EQ(nullptr, rows.first);
}

class StopAfter : public LProcessInterfaceVoid {
public:
    explicit StopAfter(int n) : left(n) {}
    bool IsToStop() override
    {
        ++asked;
        // Lets the first n questions pass and stops at the next one, so StopAfter(0) stops at the
        // very first. The asked counter shows how often the code under test polled.
        return --left < 0;
    }
    int left, asked = 0;
};

TEST(LImageBufferTest, ClearZeroFillsAtOnceFillsOrStops)
{
    LImageBuffer buf;
    Make(buf, kPixelFormatB8G8R8, 4, 1200);
    // A non-zero pattern in the whole buffer, so that the zero found later in its last byte must
    // come from Clear.
    memset(buf.GetData(), 0x55, (size_t)buf.stride * 1200);
    StopAfter never(1000);
    // The format has no alpha, so the 200 is dropped and all stored bytes would be 0. That allows
    // one fill of the whole block, which never asks whether to stop.
    EXPECT_EQ(0, buf.Clear(never, C(0, 0, 0, 200)));  // black in a format without alpha
    EXPECT_EQ(0, never.asked);
    EXPECT_EQ(0, buf.GetData()[1200 * buf.stride - 1]);

    EXPECT_EQ(0, buf.Clear(never, C(1, 2, 3, 4)));
    EXPECT_EQ(2, never.asked);  // rows 500 and 1000
    // Byte 2 of a B, G, R pixel is red, so 3 in the last row shows that the fill went on past both
    // questions to the end.
    EXPECT_EQ(3, buf.GetLastScanLine()[2]);

    StopAfter once(0);
    // The results are 0 for done, 1 for stopped and 2 for a buffer without data. A stopped Clear
    // leaves a partly filled buffer: row 500 is written before the first question, and row 501
    // keeps the earlier colour.
    EXPECT_EQ(1, buf.Clear(once, C(9, 9, 9, 9)));
    EXPECT_EQ(1, once.asked);
    EXPECT_EQ(9, buf.GetData()[500 * buf.stride]);
    EXPECT_EQ(3, buf.GetData()[501 * buf.stride + 2]);  // not reached

    LImageBuffer none;
    EXPECT_EQ(2, none.Clear(never, C(1, 1, 1, 1)));
}

TEST(LImageBufferTest, CopySharedUnequalStridesAndMismatches)
{
    LImageBuffer a, b;
    Make(a, kPixelFormatB8G8R8, 3, 2);  // stride 12
    LImageFormat f = a.format;
    // Same format and size but a stride of 16 against 12, so one block copy would shift the second
    // row. The rows have to be copied one at a time.
    b.AllocateNewStore(f, new LImageBufferStoreHeap(32), 16);
    for (int i = 0; i < 24; ++i)
        a.GetData()[i] = (uint8_t)i;
    memset(b.GetData(), 0xEE, 32);
    EXPECT_TRUE(LImageBufferCopy(b, a));
    EXPECT_EQ(0, memcmp(b.GetData(), a.GetData(), 12));
    EXPECT_EQ(0, memcmp(b.GetData() + 16, a.GetData() + 12, 12));
    // Byte 12 is the first padding byte of the wider row. It keeps its filler, because only the 12
    // bytes of the source row are copied.
    EXPECT_EQ(0xEE, b.GetData()[12]);
    LImageBuffer c;
    Make(c, kPixelFormatB8G8R8, 4, 2);
    EXPECT_FALSE(LImageBufferCopy(c, a));
    LImageBuffer empty;
    // The copy does not allocate a destination: an empty one fails just like one of another width.
    EXPECT_FALSE(LImageBufferCopy(empty, a));
}

// ---- Converters ----

TEST(LPixelConvertTest, ChannelAndAlphaRules)
{
    // The destination comes first, both in the call and in the template arguments, while the
    // format numbers give the source first. Low bits are filled by replication: red 3 becomes (3
    // << 3) | (3 >> 2) = 24, where the pixel reader rounds to 25. Narrowing drops bits: blue 255,
    // green 7 and red 15 become 31, 1 and 1, the word 0x083F.
    struct Case {
        const char* what;
        bool (*convert)(LImageBuffer&, const LImageBuffer&);
        int src, dst;
        uint8_t in[4];
        uint8_t before[4];  // the destination before
        uint8_t out[4];
        int n;
    } cases[] = {
        {"5-bit red 3 replicates to 24", LConvertPixelFormatRGB<LPFB8G8R8A8, LPFB5G6R5>, 2, 0, {0, 3 << 3}, {0}, {0, 0, 24, 255}, 4},
        {"6-bit green replicates", LConvertPixelFormatRGB<LPFB8G8R8, LPFB5G6R5>, 2, 1, {0xE0, 0x07}, {0}, {0, 255, 0}, 3},
        {"8 to 5 and 6 truncate", LConvertPixelFormatRGB<LPFB5G6R5, LPFB8G8R8A8>, 0, 2, {0xFF, 0x07, 0x0F, 9}, {0}, {0x3F, 0x08}, 2},
        {"32-bit alpha to bit 15", LConvertPixelFormatRGB<LPFB5G5R5A1, LPFB8G8R8A8>, 0, 3, {0, 0, 0, 128}, {0}, {0, 0x80}, 2},
        {"24-bit sets bit 15", LConvertPixelFormatRGB<LPFB5G5R5A1, LPFB8G8R8>, 1, 3, {0, 0, 0}, {0}, {0, 0x80}, 2},
        {"A1 bit clear gives alpha 0", LConvertPixelFormatRGB<LPFR8G8B8A8, LPFB5G5R5A1>, 3, 5, {0x1F, 0x00}, {0}, {0, 0, 255, 0}, 4},
        {"A1 to X1 copies the word", LConvertPixelFormatRGB<LPFB5G5R5X1, LPFB5G5R5A1>, 3, 4, {0x34, 0x12}, {0}, {0x34, 0x12}, 2},
        {"X1 to A1 copies the word", LConvertPixelFormatRGB<LPFB5G5R5A1, LPFB5G5R5X1>, 4, 3, {0x34, 0x92}, {0}, {0x34, 0x92}, 2},
        {"32-bit into X1 keeps bit 15", LConvertPixelFormatRGB<LPFB5G5R5X1, LPFB8G8R8A8>, 0, 4, {0, 0, 0, 0}, {0, 0x80}, {0, 0x80}, 2},
        {"X1 reads alpha 255", LConvertPixelFormatRGB<LPFB8G8R8A8, LPFB5G5R5X1>, 4, 0, {0, 0}, {0}, {0, 0, 0, 255}, 4},
        {"BGRA to RGBA swaps", LConvertPixelFormatRGB<LPFR8G8B8A8, LPFB8G8R8A8>, 0, 5, {1, 2, 3, 4}, {0}, {3, 2, 1, 4}, 4},
        {"RGB to RGBA keeps order", LConvertPixelFormatRGBtoRGBA, 6, 5, {1, 2, 3}, {0}, {1, 2, 3, 255}, 4},
        {"BGR to RGBA swaps R and B", LConvertPixelFormatRGBtoRGBA, 1, 5, {1, 2, 3}, {0}, {3, 2, 1, 255}, 4},
    };
    for (auto& c : cases) {
        LImageBuffer s, d;
        Make(s, c.src, 1, 1);
        Make(d, c.dst, 1, 1);
        // Copying 4 bytes is within bounds for each format here, because a row of one pixel is
        // rounded up to 4 bytes. Only the first n bytes are compared afterwards, as the rest is
        // padding.
        memcpy(s.GetData(), c.in, 4);
        memcpy(d.GetData(), c.before, 4);
        ASSERT_TRUE(c.convert(d, s)) << c.what;
        EXPECT_EQ(0, memcmp(d.GetData(), c.out, c.n)) << c.what;
    }
}

TEST(LPixelConvertTest, DifferentSizesFailWithoutWriting)
{
    LImageBuffer s, d;
    Make(s, 0, 2, 2);
    Make(d, 1, 3, 2);
    memset(d.GetData(), 0xEE, (size_t)d.stride * 2);
    // The extra parentheses keep the macro from splitting its argument at the comma between the
    // template arguments.
    EXPECT_FALSE((LConvertPixelFormatRGB<LPFB8G8R8, LPFB8G8R8A8>(d, s)));
    EXPECT_FALSE(LConvertPixelFormatRGBtoRGBA(d, s));  // wrong formats too
    for (int i = 0; i < d.stride * 2; ++i)
        ASSERT_EQ(0xEE, d.GetData()[i]);
}

TEST(LPixelConvertTest, TheTableConvertsEveryPairOfZeroToSixAndNothingForSevenAndEight)
{
    for (int s = 0; s < kPixelFormatCount; ++s)
        for (int d = 0; d < kPixelFormatCount; ++d) {
            // Formats 7 and 8 still have an entry for conversion to themselves. Only the pairs
            // that mix them with another format are null, so callers have to check the entry
            // before calling it.
            bool expected = s == d || (s <= 6 && d <= 6);
            EXPECT_EQ(expected, LPFConvertFunc[s][d] != nullptr) << s << " -> " << d;
        }
    // A round trip through every format 0-6 keeps a colour that all of them can hold exactly.
    for (int s = 0; s <= 6; ++s)
        for (int d = 0; d <= 6; ++d) {
            // White and black are the two ends of each channel, which survive both truncation to 5
            // or 6 bits and replication back to 8. Opaque alpha likewise survives in formats with
            // a single alpha bit.
            LImageBuffer a, b;
            Make(a, s, 2, 1);
            Make(b, d, 2, 1);
            LImageIterator w(a, 0, 0, 2, 1, 0);
            w.Write(C(255, 255, 255, 255));
            w.Write(C(0, 0, 0, 255));
            ASSERT_TRUE(LPFConvertFunc[s][d](b, a)) << s << " -> " << d;
            LImageConstIterator r(b, 0, 0, 2, 1, 0);
            LPixelColour c;
            r.Read(c);
            EXPECT_EQ(255, c.r) << s << " -> " << d;
            EXPECT_EQ(255, c.b) << s << " -> " << d;
            r.Read(c);
            EXPECT_EQ(0, c.g) << s << " -> " << d;
        }
}

}  // namespace
