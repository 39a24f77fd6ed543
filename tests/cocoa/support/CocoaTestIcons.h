// Icon resources for display tests: a temporary resources root (LGuiSetResourcesRoot) with
// 32 x 32 PNG icons of one colour each, a transparent 4-pixel border around the colour.
#pragma once

#include <string>

class CocoaTestIconRoot {
public:
    CocoaTestIconRoot();
    ~CocoaTestIconRoot();
    // png/<id>.png in the colour (0-255 components); true when written.
    bool Add(int id, int r, int g, int b);
    std::string root;
};
