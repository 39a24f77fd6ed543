// The emulated OS version.
#include "LPlatformOSVersion.h"

bool LPlatformGestalt(unsigned selector, int& value)
{
    switch (selector) {
    case 0x73797331u: value = kLPlatformOSVersionMajor; return true;  // 'sys1'
    case 0x73797332u: value = kLPlatformOSVersionMinor; return true;  // 'sys2'
    case 0x73797333u: value = kLPlatformOSVersionPatch; return true;  // 'sys3'
    // An unknown selector leaves value as the caller had it.
    default: return false;
    }
}

// Weak, so a strong definition linked into the same program replaces this one without a duplicate
// symbol error.
__attribute__((weak)) void LGetOSVersion(unsigned char& major, unsigned char& minor, unsigned char& patch)
{
    major = kLPlatformOSVersionMajor;
    minor = kLPlatformOSVersionMinor;
    patch = kLPlatformOSVersionPatch;
}
