// Pixel iterators over a rectangle of an image buffer in eight scan orders, and row walkers.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "gui/LImageBuffer.h"

// Where a walk starts, which way its inner runs go, and where the next run starts.
enum LImageScanOrder : int {
    kLScanLeftRightTopBottom = 0,  // top left; right; down
    kLScanTopBottomRightLeft = 1,  // top right; down; left
    kLScanRightLeftBottomTop = 2,  // bottom right; left; up
    kLScanBottomTopLeftRight = 3,  // bottom left; up; right
    kLScanTopBottomLeftRight = 4,  // top left; down; right
    kLScanLeftRightBottomTop = 5,  // bottom left; right; up
    kLScanBottomTopRightLeft = 6,  // bottom right; up; left
    kLScanRightLeftTopBottom = 7,  // top right; left; down
};

// The common walk: valid only for a buffer with data, stride x height below INT_MAX, and a
// rectangle of positive size inside the buffer; an invalid walk yields nothing.
class LImageWalk {
public:
    LImageWalk(const LImageBuffer& buffer, int x, int y, int w, int h, int order);
    bool IsValid() const { return cur != nullptr; }

protected:
    // The current pixel, then moves on; null when the walk is over.
    uint8_t* Step();
    uint8_t* cur = nullptr;
    ptrdiff_t inner = 0, outer = 0;  // bytes
    int innerCount = 0, outerCount = 0, innerLeft = 0, outerLeft = 0;
    uint8_t* runStart = nullptr;
    int format = kPixelFormatNone;
};

class LImageConstIterator : public LImageWalk {
public:
    LImageConstIterator(const LImageBuffer& buffer, int x, int y, int w, int h, int order)
        : LImageWalk(buffer, x, y, w, h, order), read(LPixelReaderFor(buffer.format.format)) {}
    // Reads the next pixel; false when the walk is over.
    bool Read(LPixelColour& out)
    {
        uint8_t* p = Step();
        if (!p) return false;
        out = read(p);
        return true;
    }

private:
    LPixelReader read;
};

class LImageIterator : public LImageWalk {
public:
    LImageIterator(LImageBuffer& buffer, int x, int y, int w, int h, int order)
        : LImageWalk(buffer, x, y, w, h, order), write(LPixelWriterFor(buffer.format.format)) {}
    // Writes the next pixel; false when the walk is over.
    bool Write(const LPixelColour& c)
    {
        uint8_t* p = Step();
        if (!p) return false;
        write(p, c);
        return true;
    }

private:
    LPixelWriter write;
};

// Whole rows: first row start + offset to last row start + offset, stride apart; all null /
// 0 for a buffer without data.
struct LImageScanlineConstIterator {
    void Reset(const LImageBuffer& buffer, size_t offset);
    const uint8_t* first = nullptr;
    const uint8_t* last = nullptr;
    int stride = 0;
};

struct LImageScanlineIterator {
    void Reset(LImageBuffer& buffer, size_t offset);
    uint8_t* first = nullptr;
    uint8_t* last = nullptr;
    int stride = 0;
};
