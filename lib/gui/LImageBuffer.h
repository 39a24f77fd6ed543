// Raw pixel images in memory: nine pixel formats, row-aligned storage, and the per-format
// readers and writers of single pixels as an LPixelColour (bytes B, G, R, A).
#pragma once

#include <stddef.h>
#include <stdint.h>

class LProcessInterface;

enum pixelformat_t : int {
    kPixelFormatNone = -1,
    kPixelFormatB8G8R8A8 = 0,
    kPixelFormatB8G8R8 = 1,
    kPixelFormatB5G6R5 = 2,
    kPixelFormatB5G5R5A1 = 3,
    kPixelFormatB5G5R5X1 = 4,
    kPixelFormatR8G8B8A8 = 5,
    kPixelFormatR8G8B8 = 6,
    kPixelFormat4Bit = 7,  // no pixel reader or writer; only copied whole
    kPixelFormatI8 = 8,    // one byte per pixel, no palette
};
enum { kPixelFormatCount = 9 };

// Bits of one pixel (0 outside 0-8) and the iterators' step in bytes (0 outside 0-8).
int LPixelFormatBits(int format);
int LPixelFormatStep(int format);

struct LPixelColour {
    uint8_t b = 0, g = 0, r = 0, a = 0;
};
inline bool operator==(const LPixelColour& x, const LPixelColour& y)
{
    return x.b == y.b && x.g == y.g && x.r == y.r && x.a == y.a;
}

struct LImageFormat {
    int format = kPixelFormatNone;
    int width = 0, height = 0;
    // The row's bytes (width x bits rounded up to bytes) + 3, rounded down to a multiple of 4;
    // 0 for a format outside 0-8, a negative width or a result that does not fit an int.
    int GetMinWidthBytes() const;
};

// Storage of an image buffer: a data pointer and a kind.
class LImageBufferStore {
public:
    enum { kKindHeap = 1,
           kKindPlaceholder = 10 };
    virtual ~LImageBufferStore() {}
    virtual bool IsCompatibleStore(int kind, size_t size) const = 0;
    uint8_t* data = nullptr;
    int kind = 0;
};

// size bytes on the heap, the data pointer aligned to 64 bytes; null data for size 0 or when
// the allocation failed.
class LImageBufferStoreHeap : public LImageBufferStore {
public:
    explicit LImageBufferStoreHeap(size_t size);
    ~LImageBufferStoreHeap() override;
    LImageBufferStoreHeap(const LImageBufferStoreHeap&) = delete;
    LImageBufferStoreHeap& operator=(const LImageBufferStoreHeap&) = delete;
    // Kind 1, at most the capacity and at least half of it.
    bool IsCompatibleStore(int kind, size_t size) const override;
    size_t capacity = 0;

private:
    uint8_t* block = nullptr;
};

// No data yet: the buffer asks for transparent black storage when it is first used.
class LImageBufferStorePlaceholder : public LImageBufferStore {
public:
    LImageBufferStorePlaceholder() { kind = kKindPlaceholder; }
    bool IsCompatibleStore(int, size_t) const override { return false; }
};

class LImageBuffer {
public:
    LImageBuffer() {}
    ~LImageBuffer() { delete store; }
    LImageBuffer(const LImageBuffer&) = delete;
    LImageBuffer& operator=(const LImageBuffer&) = delete;

    // Takes format and stride and owns the new storage (the old one is deleted). A heap storage
    // without data empties the buffer (no format, 0 x 0, stride 0, storage deleted).
    void AllocateNewStore(const LImageFormat& format, LImageBufferStore* store, int stride);
    // A buffer with a format and a size but no storage (or a placeholder) gets heap storage of
    // minimum stride: transparent black after a placeholder, else opaque magenta. True when it
    // has data then.
    bool EnsureDataValid() const;
    // The data (after EnsureDataValid); null when none can be had.
    uint8_t* GetData() const;
    // The start of the last row; null without storage or rows.
    uint8_t* GetLastScanLine() const;
    void ClearBlackTransparent();
    // Fills every pixel with colour: 0 done, 1 stopped by the job, 2 without storage, format or
    // size.
    int Clear(LProcessInterface& job, const LPixelColour& colour);

    LImageFormat format;
    int stride = 0;
    mutable LImageBufferStore* store = nullptr;  // owned
};

// True at once for one shared storage; false when either has no storage or the formats or
// sizes differ; otherwise copies the rows (the smaller stride's worth each when they differ).
bool LImageBufferCopy(LImageBuffer& dst, const LImageBuffer& src);

// Readers and writers of one pixel, by format; a format outside 0-8 (and format 7) gets the
// invalid ones (reads opaque magenta, writes nothing).
typedef LPixelColour (*LPixelReader)(const uint8_t* p);
typedef void (*LPixelWriter)(uint8_t* p, const LPixelColour& c);
LPixelReader LPixelReaderFor(int format);
LPixelWriter LPixelWriterFor(int format);
extern const LPixelColour kLPixelColourInvalid;  // opaque magenta
