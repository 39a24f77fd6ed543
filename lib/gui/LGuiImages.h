// Images of the application's resources, by name or numeric resource id.
// Objective-C++ only; main thread.
#pragma once

#import <AppKit/AppKit.h>

// The image named name under the resources root of the application bundle
// (Contents/Resources/resources, else "resources" beside the executable): tiff/NAME.tiff,
// icns/NAME.icns, then png/NAME.png; nil when none loads. Names with '/' or starting with '.' are refused (nil).
NSImage* LGuiCocoaImageLoadFromResource(const char* name);
// The same for a numeric resource id ("%d"); nil for ids below 1.
NSImage* LGuiCocoaImageLoadFromResourceID(int resourceId);
