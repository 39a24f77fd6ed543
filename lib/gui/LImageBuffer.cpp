/*
 * Converts pixels of several layouts to and from one B, G, R, A form and manages the storage
 * behind them. The format number indexes parallel tables of bits, steps, readers and writers, so
 * their order must follow the enum. Storage can come late: a buffer may hold just a format and
 * size until GetData or EnsureDataValid allocates and fills it. Clear, LImageBufferCopy and
 * GetLastScanLine instead need storage that is already there. Fills write one row through the
 * iterator, then copy it down.
 */
#include "gui/LImageBuffer.h"

#include <limits.h>
#include <string.h>

#include "foundation/LMemoryLargeArray.h"
#include "foundation/LProcessInterface.h"
#include "gui/LImageIterator.h"

const LPixelColour kLPixelColourInvalid = {255, 0, 255, 255};

namespace {

const int kBits[kPixelFormatCount] = {32, 24, 16, 16, 16, 32, 24, 4, 8};
const int kStep[kPixelFormatCount] = {4, 3, 2, 2, 2, 4, 3, 1, 1};

bool PixelFormatIsValid(int f) { return f >= 0 && f < kPixelFormatCount; }

// Words are assembled low byte first, whatever the byte order or alignment rules of the machine.
uint16_t PixelWord(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
void PutWord(uint8_t* p, uint16_t w)
{
    p[0] = (uint8_t)(w & 0xFF);
    p[1] = (uint8_t)(w >> 8);
}
// The integer nearest to v x 255 / 31 and v x 255 / 63.
uint8_t Expand5(unsigned v) { return (uint8_t)((v * 255 + 15) / 31); }
uint8_t Expand6(unsigned v) { return (uint8_t)((v * 255 + 31) / 63); }

LPixelColour MakePixel(uint8_t b, uint8_t g, uint8_t r, uint8_t a)
{
    LPixelColour c;
    c.b = b;
    c.g = g;
    c.r = r;
    c.a = a;
    return c;
}

LPixelColour Read0(const uint8_t* p) { return MakePixel(p[0], p[1], p[2], p[3]); }
LPixelColour Read1(const uint8_t* p) { return MakePixel(p[0], p[1], p[2], 255); }
LPixelColour Read2(const uint8_t* p)
{
    uint16_t w = PixelWord(p);
    return MakePixel(Expand5(w & 0x1F), Expand6((w >> 5) & 0x3F), Expand5((w >> 11) & 0x1F), 255);
}
LPixelColour Read3(const uint8_t* p)
{
    uint16_t w = PixelWord(p);
    return MakePixel(Expand5(w & 0x1F), Expand5((w >> 5) & 0x1F), Expand5((w >> 10) & 0x1F), (w & 0x8000) ? 255 : 0);
}
LPixelColour Read4(const uint8_t* p)
{
    LPixelColour c = Read3(p);
    c.a = 255;
    return c;
}
LPixelColour Read5(const uint8_t* p) { return MakePixel(p[2], p[1], p[0], p[3]); }
LPixelColour Read6(const uint8_t* p) { return MakePixel(p[2], p[1], p[0], 255); }
// The single byte travels in b alone; Write8 takes it from there, so the value survives a round
// trip.
LPixelColour Read8(const uint8_t* p) { return MakePixel(p[0], 0, 0, 0); }
LPixelColour ReadInvalid(const uint8_t*) { return kLPixelColourInvalid; }

void Write0(uint8_t* p, const LPixelColour& c)
{
    p[0] = c.b;
    p[1] = c.g;
    p[2] = c.r;
    p[3] = c.a;
}
void Write1(uint8_t* p, const LPixelColour& c)
{
    p[0] = c.b;
    p[1] = c.g;
    p[2] = c.r;
}
void Write2(uint8_t* p, const LPixelColour& c)
{
    // Dropping the low bits exactly undoes Expand5 and Expand6: 16 reads as 132, and 132 >> 3 is
    // 16 again.
    PutWord(p, (uint16_t)(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3)));
}
void Write3(uint8_t* p, const LPixelColour& c)
{
    // Alpha shrinks to its top bit: 127 is stored as 0 and 128 as 1, which Read3 returns as 255.
    PutWord(p, (uint16_t)(((c.a >> 7) << 15) | ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3)));
}
void Write5(uint8_t* p, const LPixelColour& c)
{
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}
void Write6(uint8_t* p, const LPixelColour& c)
{
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
}
void Write8(uint8_t* p, const LPixelColour& c) { p[0] = c.b; }
void WriteInvalid(uint8_t*, const LPixelColour&) {}

const LPixelReader kReaders[kPixelFormatCount] = {Read0, Read1, Read2, Read3, Read4, Read5, Read6, ReadInvalid, Read8};
// Write3 serves format 4 too, so the top bit still receives alpha there, but Read4 ignores it.
const LPixelWriter kWriters[kPixelFormatCount] = {Write0, Write1, Write2, Write3, Write3, Write5, Write6, WriteInvalid,
                                                  Write8};

// Writes colour into row 0 and copies it down, asking the job every max(500, h / 100) rows.
int FillRows(LImageBuffer& buf, LProcessInterface* job, const LPixelColour& colour)
{
    int h = buf.format.height;
    LImageIterator it(buf, 0, 0, buf.format.width, 1, kLScanLeftRightTopBottom);
    while (it.Write(colour)) {
    }
    uint8_t* data = buf.store->data;
    size_t stride = (size_t)buf.stride;
    // A height of 2000 asks every 500 rows, 100000 every 1000. A stop leaves the rows below with
    // their old content.
    int every = h / 100 > 500 ? h / 100 : 500;
    for (int row = 1; row < h; ++row) {
        // The whole stride is copied, padding included, so each row only needs the one above it to
        // be finished.
        memcpy(data + row * stride, data + (row - 1) * stride, stride);
        if (job && row % every == 0 && job->IsToStop()) return 1;
    }
    return 0;
}

}  // namespace

int LPixelFormatBits(int format) { return PixelFormatIsValid(format) ? kBits[format] : 0; }
int LPixelFormatStep(int format) { return PixelFormatIsValid(format) ? kStep[format] : 0; }

LPixelReader LPixelReaderFor(int format) { return PixelFormatIsValid(format) ? kReaders[format] : ReadInvalid; }
LPixelWriter LPixelWriterFor(int format) { return PixelFormatIsValid(format) ? kWriters[format] : WriteInvalid; }

// The product is taken in long long so that a huge width reaches the INT_MAX test instead of
// wrapping. Three 24-bit pixels are 72 bits, 9 bytes, padded to 12.
int LImageFormat::GetMinWidthBytes() const
{
    if (!PixelFormatIsValid(format) || width < 0) return 0;
    // Bits are rounded up to whole bytes, so an odd-width 4-bit row keeps its last pixel.
    long long bytes = (((long long)width * kBits[format] + 7) / 8 + 3) / 4 * 4;
    return bytes > INT_MAX ? 0 : (int)bytes;
}

LImageBufferStoreHeap::LImageBufferStoreHeap(size_t size)
{
    kind = kKindHeap;
    // The second test keeps size + 64 from wrapping round to a tiny allocation.
    if (size == 0 || size > SIZE_MAX - 64) return;
    block = LMemoryLargeArrayNew<uint8_t>(size + 64);
    if (!block) return;
    capacity = size;
    // Rounding up skips at most 63 bytes, so the 64 spare ones leave the full capacity after data.
    // The destructor must free block, not data.
    data = (uint8_t*)(((uintptr_t)block + 63) & ~(uintptr_t)63);
}

LImageBufferStoreHeap::~LImageBufferStoreHeap() { delete[] block; }

bool LImageBufferStoreHeap::IsCompatibleStore(int k, size_t size) const
{
    // The lower bound avoids holding a large block for a small image: a capacity of 1000 accepts
    // 500 to 1000.
    return k == kKindHeap && capacity >= size && size >= capacity / 2;
}

void LImageBuffer::AllocateNewStore(const LImageFormat& f, LImageBufferStore* s, int newStride)
{
    format = f;
    stride = newStride;
    // Passing the current storage again is allowed and must not delete it. A null storage keeps
    // the format, so EnsureDataValid can allocate later.
    if (s != store) delete store;
    store = s;
    if (store && store->kind == LImageBufferStore::kKindHeap && store->data == nullptr) {
        delete store;
        store = nullptr;
        format = LImageFormat();
        stride = 0;
    }
}

bool LImageBuffer::EnsureDataValid() const
{
    if (store && store->data) return true;
    if (!PixelFormatIsValid(format.format) || format.width <= 0 || format.height <= 0) return false;
    if (store && store->kind != LImageBufferStore::kKindPlaceholder) return false;
    // Noted now because the placeholder is deleted before the fill is chosen.
    bool transparent = store != nullptr;
    int minStride = format.GetMinWidthBytes();
    unsigned long long bytes = (unsigned long long)minStride * (unsigned)format.height;
    // Size 0 makes the heap storage come back without data, so totals above 32 bits, and rows
    // whose stride came out as 0, end in the failure branch with the old storage untouched.
    LImageBufferStoreHeap* heap = new LImageBufferStoreHeap(bytes > 0xFFFFFFFFull ? 0 : (size_t)bytes);
    if (heap->data == nullptr) {
        delete heap;
        return false;
    }
    delete store;
    store = heap;
    LImageBuffer* self = const_cast<LImageBuffer*>(this);
    // Must precede FillRows, which steps through the new block by the buffer's stride.
    self->stride = minStride;
    if (transparent)
        memset(heap->data, 0, heap->capacity);
    else
        FillRows(*self, nullptr, kLPixelColourInvalid);
    return true;
}

uint8_t* LImageBuffer::GetData() const { return EnsureDataValid() ? store->data : nullptr; }

uint8_t* LImageBuffer::GetLastScanLine() const
{
    // Does not allocate, unlike GetData: a placeholder gives null here.
    if (!store || !store->data || format.height <= 0) return nullptr;
    return store->data + (size_t)(format.height - 1) * stride;
}

void LImageBuffer::ClearBlackTransparent()
{
    if (store && store->data && format.height > 0 && stride > 0) memset(store->data, 0, (size_t)format.height * stride);
}

int LImageBuffer::Clear(LProcessInterface& job, const LPixelColour& colour)
{
    if (!store || !store->data || !PixelFormatIsValid(format.format) || format.width <= 0 || format.height <= 0) return 2;
    bool hasAlpha = format.format == kPixelFormatB8G8R8A8 || format.format == kPixelFormatB5G5R5A1 ||
                    format.format == kPixelFormatR8G8B8A8;
    bool black = colour.b == 0 && colour.g == 0 && colour.r == 0;
    // Zero bytes are right for black only if alpha is 0 or not stored; opaque black in a format
    // with alpha needs the row fill.
    if ((black && colour.a == 0) || (black && !hasAlpha)) {
        ClearBlackTransparent();
        return 0;
    }
    return FillRows(*this, &job, colour);
}

bool LImageBufferCopy(LImageBuffer& dst, const LImageBuffer& src)
{
    // Shared storage needs no copy, and memcpy must not be given overlapping ranges.
    if (dst.store && dst.store == src.store) return true;
    if (!dst.store || !dst.store->data || !src.store || !src.store->data) return false;
    if (dst.format.format != src.format.format || dst.format.width != src.format.width ||
        dst.format.height != src.format.height)
        return false;
    size_t h = (size_t)src.format.height;
    if (dst.stride == src.stride) {
        memcpy(dst.store->data, src.store->data, h * src.stride);
    } else {
        // The smaller stride keeps both the read and the write inside their rows: with 12 and 16,
        // 12 bytes are copied and the rest of a wider destination row stays unchanged.
        size_t n = (size_t)(dst.stride < src.stride ? dst.stride : src.stride);
        for (size_t y = 0; y < h; ++y)
            memcpy(dst.store->data + y * dst.stride, src.store->data + y * src.stride, n);
    }
    return true;
}
