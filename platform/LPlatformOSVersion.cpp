// The emulated OS version.
#include "LPlatformOSVersion.h"

void LGetOSVersion(unsigned char& major, unsigned char& minor, unsigned char& patch)
{
    major = kLPlatformOSVersionMajor;
    minor = kLPlatformOSVersionMinor;
    patch = kLPlatformOSVersionPatch;
}
