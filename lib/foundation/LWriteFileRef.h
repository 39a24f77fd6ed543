// LWriteFileRef: writes texts to a borrowed descriptor.
#pragma once

class LWriteFileRef {
public:
    int fd = -1;  // borrowed; -1 means none

    LWriteFileRef() {}
    explicit LWriteFileRef(int descriptor) : fd(descriptor) {}

    // Writes text without its terminator, retrying short and interrupted writes. True when every
    // byte was written; with no descriptor, true only for an empty (or null) text.
    bool WriteString(const char* text);
};
