// The records that callers fill to describe a control when they add it to a window. Callers
// clear what they do not set. Plain C++.
#pragma once

#include <stdint.h>

struct LButtonFlags {
    int32_t imageKind = 0;  // 0 text button; 1 and 2 buttons that show an image
    uint8_t flag0 = 0;
    uint8_t flag1 = 0;
    uint8_t toggle = 0;  // keeps its pressed state (a check button)
    uint8_t flag3 = 0;
    int16_t reserved = 0;
    int32_t textPlacement = 0;  // 0 left-aligned (left of the image), 1 default, 2 below the image
};

struct LStaticFlags {
    int32_t lineBreak = 0;      // 0 wrap, 1 truncate in the middle, 2 truncate at the end
    int32_t alignment = 0;      // 0 left, 1 centre, 2 right; other values: the default
    int32_t vertAlignment = 0;  // 0 top, 1 centre, 2 bottom
};

struct LGroupBoxFlags {
    int32_t reserved = 0;
};

struct LInputFlags {
    uint8_t flag0 = 0;
    uint8_t password = 0;
    uint8_t flag2 = 0;
    uint8_t flag3 = 0;
    uint8_t numberOnly = 0;
    uint8_t readOnly = 0;
    uint8_t flag6 = 0;
    uint8_t flag7 = 0;
    int32_t alignment = 0;  // 0 left, 1 centre, 2 right; other values: the default
};

struct LEditFlags {
    uint8_t fill = 0;
    uint8_t lowerCase = 0;
    uint8_t upperCase = 0;
    uint8_t digitsOnly = 0;
    uint8_t readOnly = 0;
    uint8_t border = 0;
    uint8_t horzScroll = 0;
    uint8_t vertScroll = 0;
    uint8_t singleLine = 0;
    uint8_t richText = 0;
    uint8_t detectLinks = 0;
    int32_t alignment = 0;
};
