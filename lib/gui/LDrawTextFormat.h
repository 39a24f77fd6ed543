// How a piece of text is placed in its box, and the box.
#pragma once

enum LAlignmentX : int { kLAlignLeft = 0,
                         kLAlignCentreX = 1,
                         kLAlignRight = 2,
                         kLAlignNatural = 3 };
enum LAlignmentY : int { kLAlignTop = 0,
                         kLAlignCentreY = 1,
                         kLAlignBottom = 2 };
enum LTextWrapping : int { kLTextSingleLine = 0,
                           kLTextWrap = 1 };
enum LTextTrimming : int { kLTrimNone = 0,
                           kLTrimCharacter = 1,
                           kLTrimWord = 2,
                           kLTrimEllipsis = 3 };

struct LDrawTextFormat {
    int alignX = kLAlignLeft;  // any value other than 0-2 is natural
    int alignY = kLAlignTop;
    int wrapping = kLTextSingleLine;  // non-zero wraps
    int trimming = kLTrimNone;
    int reserved0 = 0;      // not read by the text layout
    bool reserved1 = true;  // not read by the text layout
    int reserved2 = 0;      // not read by the text layout
};

template <typename T>
struct LBoundingBox2T {
    T left = 0, top = 0, right = 0, bottom = 0;
    // A box whose right is not above its left, or whose bottom is not below its top, has no
    // limit in either direction.
    bool IsUnbounded() const { return !(right > left) || !(bottom > top); }
};
