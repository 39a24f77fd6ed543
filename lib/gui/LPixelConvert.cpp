/*
 * Fills the converter table and supplies the 24-bit to 32-bit conversion that some of its entries
 * use. During static initialisation the TableInit constructor runs FillRow for each source format,
 * and Fill picks a plain copy, the dedicated conversion or the general template for each
 * destination. Callers index the table by source, then destination.
 */
#include "gui/LPixelConvert.h"

// The buffers must not overlap: in place, the alpha of pixel 0 would overwrite the first byte of
// pixel 1.
void ConvertPixelsRGB_To_RGBA(uint8_t* dst, const uint8_t* src, int count, bool swapRB)
{
    for (int i = 0; i < count; ++i, dst += 4, src += 3) {
        dst[0] = swapRB ? src[2] : src[0];
        dst[1] = src[1];
        dst[2] = swapRB ? src[0] : src[2];
        dst[3] = 255;
    }
}

bool LConvertPixelFormatRGBtoRGBA(LImageBuffer& dst, const LImageBuffer& src)
{
    int sf = src.format.format, df = dst.format.format;
    bool srcOk = sf == kPixelFormatB8G8R8 || sf == kPixelFormatR8G8B8;
    bool dstOk = df == kPixelFormatB8G8R8A8 || df == kPixelFormatR8G8B8A8;
    if (!srcOk || !dstOk) return false;
    if (dst.format.width != src.format.width || dst.format.height != src.format.height) return false;
    uint8_t* d = dst.GetData();
    const uint8_t* s = src.GetData();
    if (!d || !s) return false;
    // True when the byte orders differ: B8G8R8 to R8G8B8A8 swaps, R8G8B8 to R8G8B8A8 does not.
    bool swap = (sf == kPixelFormatB8G8R8) != (df == kPixelFormatB8G8R8A8);
    for (int y = 0; y < src.format.height; ++y)
        ConvertPixelsRGB_To_RGBA(d + (size_t)y * dst.stride, s + (size_t)y * src.stride, src.format.width, swap);
    return true;
}

namespace {

// Each number must equal its type's kFormat, since LConvertPixelFormatRGB checks the buffers
// against that.
template <int F>
struct TypeOf;
template <>
struct TypeOf<0> {
    typedef LPFB8G8R8A8 T;
};
template <>
struct TypeOf<1> {
    typedef LPFB8G8R8 T;
};
template <>
struct TypeOf<2> {
    typedef LPFB5G6R5 T;
};
template <>
struct TypeOf<3> {
    typedef LPFB5G5R5A1 T;
};
template <>
struct TypeOf<4> {
    typedef LPFB5G5R5X1 T;
};
template <>
struct TypeOf<5> {
    typedef LPFR8G8B8A8 T;
};
template <>
struct TypeOf<6> {
    typedef LPFR8G8B8 T;
};

template <int S, int D>
void Fill()
{
    // Every branch is compiled for every pair, so both formats need a TypeOf; this is why 7 and 8
    // are set separately.
    if (S == D)
        LPFConvertFunc[S][D] = LImageBufferCopy;
    else if ((S == 1 && D == 0) || (S == 6 && D == 5))
        LPFConvertFunc[S][D] = LConvertPixelFormatRGBtoRGBA;
    else
        LPFConvertFunc[S][D] = LConvertPixelFormatRGB<typename TypeOf<D>::T, typename TypeOf<S>::T>;
}

template <int S>
void FillRow()
{
    Fill<S, 0>();
    Fill<S, 1>();
    Fill<S, 2>();
    Fill<S, 3>();
    Fill<S, 4>();
    Fill<S, 5>();
    Fill<S, 6>();
}

struct TableInit {
    TableInit()
    {
        FillRow<0>();
        FillRow<1>();
        FillRow<2>();
        FillRow<3>();
        FillRow<4>();
        FillRow<5>();
        FillRow<6>();
        // The other entries in rows and columns 7 and 8 stay null, so a caller must check before
        // calling.
        LPFConvertFunc[7][7] = LImageBufferCopy;
        LPFConvertFunc[8][8] = LImageBufferCopy;
    }
};

}  // namespace

LPFConvertFuncType LPFConvertFunc[kPixelFormatCount][kPixelFormatCount];
static TableInit gTableInit;
