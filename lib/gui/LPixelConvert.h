// Whole-image conversion between the pixel formats 0-6, row by row, and the 9 x 9 table of
// converters by source and destination format (copies on the diagonal, none for 7 and 8).
#pragma once

#include <stdint.h>

#include "gui/LImageBuffer.h"

// The pixel types, one per format 0-6: channel widths, alpha kind and the byte layout.
enum LPixelAlphaKind { kLAlphaNone,
                       kLAlpha8,
                       kLAlphaBit,
                       kLAlphaIgnoredBit };

#define LPIXEL_TYPE(Name, Fmt, Bytes, RB, GB, BB, Alpha)        \
    struct Name {                                               \
        static const int kFormat = Fmt, kBytes = Bytes;         \
        static const int kRBits = RB, kGBits = GB, kBBits = BB; \
        static const LPixelAlphaKind kAlpha = Alpha;            \
    };
LPIXEL_TYPE(LPFB8G8R8A8, 0, 4, 8, 8, 8, kLAlpha8)
LPIXEL_TYPE(LPFB8G8R8, 1, 3, 8, 8, 8, kLAlphaNone)
LPIXEL_TYPE(LPFB5G6R5, 2, 2, 5, 6, 5, kLAlphaNone)
LPIXEL_TYPE(LPFB5G5R5A1, 3, 2, 5, 5, 5, kLAlphaBit)
LPIXEL_TYPE(LPFB5G5R5X1, 4, 2, 5, 5, 5, kLAlphaIgnoredBit)
LPIXEL_TYPE(LPFR8G8B8A8, 5, 4, 8, 8, 8, kLAlpha8)
LPIXEL_TYPE(LPFR8G8B8, 6, 3, 8, 8, 8, kLAlphaNone)
#undef LPIXEL_TYPE

namespace LPixelConvertDetail {

// Channels at their own widths (r, g, b) and alpha (8 bits, or the bit as 0/1).
struct Raw {
    unsigned r, g, b, a;
};

template <class T>
inline Raw Load(const uint8_t* p)
{
    if (T::kBytes == 2) {
        unsigned w = p[0] | (p[1] << 8);
        if (T::kGBits == 6) return Raw{(w >> 11) & 0x1F, (w >> 5) & 0x3F, w & 0x1F, 1};
        return Raw{(w >> 10) & 0x1F, (w >> 5) & 0x1F, w & 0x1F, (w >> 15) & 1};
    }
    bool rgbOrder = T::kFormat == 5 || T::kFormat == 6;
    Raw c{rgbOrder ? p[0] : p[2], p[1], rgbOrder ? p[2] : p[0], T::kBytes == 4 ? p[3] : 255u};
    return c;
}

template <class T>
inline void Store(uint8_t* p, const Raw& c, bool keepBit15)
{
    if (T::kBytes == 2) {
        unsigned w;
        if (T::kGBits == 6)
            w = (c.r << 11) | (c.g << 5) | c.b;
        else
            w = (c.r << 10) | (c.g << 5) | c.b | (keepBit15 ? (p[1] & 0x80) << 8 : (c.a & 1) << 15);
        p[0] = (uint8_t)(w & 0xFF);
        p[1] = (uint8_t)(w >> 8);
        return;
    }
    bool rgbOrder = T::kFormat == 5 || T::kFormat == 6;
    p[0] = (uint8_t)(rgbOrder ? c.r : c.b);
    p[1] = (uint8_t)c.g;
    p[2] = (uint8_t)(rgbOrder ? c.b : c.r);
    if (T::kBytes == 4) p[3] = (uint8_t)c.a;
}

// One channel from one width to another: truncation down, bit replication up.
inline unsigned Channel(unsigned v, int from, int to)
{
    if (from == to) return v;
    if (from == 8) return v >> (8 - to);
    if (to == 8) return from == 5 ? (v << 3) | (v >> 2) : (v << 2) | (v >> 4);
    return from == 6 ? v >> 1 : (v << 1) | (v >> 4);  // green 6 to 5, 5 to 6
}

}  // namespace LPixelConvertDetail

// Converts count pixels from src (type S) to dst (type D).
template <class D, class S>
void ConvertPixels(uint8_t* dst, const uint8_t* src, int count)
{
    using namespace LPixelConvertDetail;
    // The two 5-5-5 formats copy their 16-bit words unchanged.
    const bool wordCopy = (S::kFormat == 3 && D::kFormat == 4) || (S::kFormat == 4 && D::kFormat == 3);
    for (int i = 0; i < count; ++i, dst += D::kBytes, src += S::kBytes) {
        if (wordCopy) {
            dst[0] = src[0];
            dst[1] = src[1];
            continue;
        }
        Raw s = Load<S>(src);
        Raw d{Channel(s.r, S::kRBits, D::kRBits), Channel(s.g, S::kGBits, D::kGBits), Channel(s.b, S::kBBits, D::kBBits), 0};
        if (D::kAlpha == kLAlpha8)
            d.a = S::kAlpha == kLAlpha8 ? s.a : (S::kAlpha == kLAlphaBit ? (s.a ? 255u : 0u) : 255u);
        else if (D::kAlpha == kLAlphaBit)
            d.a = S::kAlpha == kLAlpha8 ? s.a >> 7 : 1;
        Store<D>(dst, d, D::kAlpha == kLAlphaIgnoredBit);
    }
}

// False when the buffers are not of the types' formats, have no data or differ in size;
// otherwise every row converted.
template <class D, class S>
bool LConvertPixelFormatRGB(LImageBuffer& dst, const LImageBuffer& src)
{
    if (dst.format.format != D::kFormat || src.format.format != S::kFormat) return false;
    if (dst.format.width != src.format.width || dst.format.height != src.format.height) return false;
    uint8_t* d = dst.GetData();
    const uint8_t* s = src.GetData();
    if (!d || !s) return false;
    for (int y = 0; y < src.format.height; ++y)
        ConvertPixels<D, S>(d + (size_t)y * dst.stride, s + (size_t)y * src.stride, src.format.width);
    return true;
}

// 24-bit to 32-bit with alpha 255: the three bytes in their order between B8G8R8 and
// B8G8R8A8 or R8G8B8 and R8G8B8A8; R and B exchanged between the two byte orders.
void ConvertPixelsRGB_To_RGBA(uint8_t* dst, const uint8_t* src, int count, bool swapRB);
bool LConvertPixelFormatRGBtoRGBA(LImageBuffer& dst, const LImageBuffer& src);

typedef bool (*LPFConvertFuncType)(LImageBuffer& dst, const LImageBuffer& src);
// [source format][destination format].
extern LPFConvertFuncType LPFConvertFunc[kPixelFormatCount][kPixelFormatCount];
