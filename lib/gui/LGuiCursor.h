// LGuiCursor: the pointer's shape. A cursor from an image resource with a hotspot read from
// its cursor file (cur/<id>.cur), cached per id for the process; the busy cursor 345; the
// arrow. Also the library's cursor-hidden flag. Main thread.
#pragma once

class LGuiCursor {
public:
    // The cached cursor for id, else one made from image resource id (tiff, icns, png) with the
    // hotspot given, or when a coordinate is negative read from the cursor file, or else at the
    // image's centre (int(size / 2) - 1, at least 0). No image: the cursor stays as it is.
    static void SetResource(int id, int hotX, int hotY);
    static void SetWaiting();  // SetResource(345, -1, -1)
    // Shows the pointer again when the library hid it, then the arrow.
    static void Restore();
    // Hides the pointer and remembers that the library did.
    static void Hide();
    // Shows the pointer again when the library hid it.
    static void UnhideIfHidden();
    static bool IsHidden();
    // The hotspot of a cursor file: false when missing, unreadable, locked by another for more
    // than 3000 ms, not of type 2 (a cursor), without entries, or too short.
    static bool GetCursorFileHotspot(const char* path, int& x, int& y);
};
