// Integer pixel records and a real-valued rectangle for the window framework's geometry.
//
// LRectangle and LPoint are device pixels. LRectReal is a rectangle of reals (points or pixels,
// as the caller says) with the platform's convention: origin (x, y), size (w, h).
#pragma once

struct LRectangle {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const LRectangle& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const LRectangle& o) const { return !(*this == o); }
};

struct LPoint {
    int x = 0;
    int y = 0;
};

struct LRectReal {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;

    bool IsEmpty() const { return !(w > 0) || !(h > 0); }
    double MaxX() const { return x + w; }
    double MaxY() const { return y + h; }
    bool operator==(const LRectReal& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
    bool operator!=(const LRectReal& o) const { return !(*this == o); }
};

// left = int(x), top = int(y), right = left + int(w), bottom = top + int(h).
LRectangle LRectangleFromReal(const LRectReal& r);
