/*
 * Turns a rectangle and one of eight scan orders into byte steps, so that a walk over pixels needs
 * only pointer additions. The constructor checks the rectangle and sets up the start, steps and
 * counts; Step then hands out one address per call and prepares the next. A null cur is both the
 * refused and the finished state. The two Reset functions set up plain row ranges instead.
 */
#include "gui/LImageIterator.h"

#include <limits.h>

LImageWalk::LImageWalk(const LImageBuffer& buffer, int x, int y, int w, int h, int order)
{
    uint8_t* data = buffer.GetData();
    const LImageFormat& f = buffer.format;
    // The product is taken in 64 bits, and x is compared with width - w rather than x + w with
    // width, so large arguments cannot overflow. Returning here leaves cur null, which makes the
    // walk yield nothing.
    if (!data || (long long)buffer.stride * f.height >= INT_MAX || x < 0 || y < 0 || w <= 0 || h <= 0 ||
        x > f.width - w || y > f.height - h || order < 0 || order > 7)
        return;
    format = f.format;
    ptrdiff_t step = LPixelFormatStep(format), stride = buffer.stride;
    int left = x, right = x + w - 1, top = y, bottom = y + h - 1;
    struct Rule {
        bool startRight, startBottom, innerVertical;
    };
    // Inner direction: away from the starting side along the inner axis; next run: away from
    // the starting side along the other axis.
    static const Rule rules[8] = {{false, false, false}, {true, false, true}, {true, true, false}, {false, true, true}, {false, false, true}, {false, true, false}, {true, true, true}, {true, false, false}};
    // Order 1 on a 3 x 2 rectangle starts at the top right with inner = +stride, outer = -step, 2
    // pixels per run and 3 runs.
    const Rule& r = rules[order];
    int sx = r.startRight ? right : left, sy = r.startBottom ? bottom : top;
    ptrdiff_t dx = r.startRight ? -step : step, dy = r.startBottom ? -stride : stride;
    inner = r.innerVertical ? dy : dx;
    outer = r.innerVertical ? dx : dy;
    innerCount = r.innerVertical ? h : w;
    outerCount = r.innerVertical ? w : h;
    runStart = data + (ptrdiff_t)sy * stride + (ptrdiff_t)sx * step;
    cur = runStart;
    innerLeft = innerCount;
    outerLeft = outerCount;
}

uint8_t* LImageWalk::Step()
{
    if (!cur) return nullptr;
    uint8_t* p = cur;
    if (--innerLeft > 0) {
        cur += inner;
    } else if (--outerLeft > 0) {
        // Steps from the start of the run, since cur stands at its end. Moving only while a run is
        // left keeps the pointers inside the rectangle.
        runStart += outer;
        cur = runStart;
        innerLeft = innerCount;
    } else {
        cur = nullptr;
    }
    return p;
}

// last is the start of the last row, not one past it, so a loop over the rows has to include it.
void LImageScanlineConstIterator::Reset(const LImageBuffer& buffer, size_t offset)
{
    const uint8_t* data = buffer.GetData();
    if (!data) {
        first = last = nullptr;
        stride = 0;
        return;
    }
    first = data + offset;
    last = buffer.GetLastScanLine() + offset;
    stride = buffer.stride;
}

void LImageScanlineIterator::Reset(LImageBuffer& buffer, size_t offset)
{
    uint8_t* data = buffer.GetData();
    if (!data) {
        first = last = nullptr;
        stride = 0;
        return;
    }
    first = data + offset;
    last = buffer.GetLastScanLine() + offset;
    stride = buffer.stride;
}
