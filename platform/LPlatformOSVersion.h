// The macOS version the program reads. This platform emulates a fixed version (11.0.0), so
// that the start-up check passes and the drawing rules of that version are used.
#pragma once

enum : unsigned char {
    kLPlatformOSVersionMajor = 11,
    kLPlatformOSVersionMinor = 0,
    kLPlatformOSVersionPatch = 0,
};

// The system version service: selector 'sys1' (major), 'sys2' (minor), 'sys3' (patch). True
// with value set for a known selector.
bool LPlatformGestalt(unsigned selector, int& value);

// The running (emulated) version as three 8-bit numbers. Callers compare major and minor.
// The services library holds the real reader; this definition serves programs built without it.
void LGetOSVersion(unsigned char& major, unsigned char& minor, unsigned char& patch);
