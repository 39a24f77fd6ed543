// Names of the platform classes that the window framework's headers mention.
//
// In Objective-C++ they are the AppKit classes; in plain C++ they are opaque class names, so a
// .cpp file can include the framework headers and hold the pointers without calling them.
#pragma once

#ifdef __OBJC__
@class NSView, NSWindow, NSScreen, NSEvent, NSTimer, NSObject, NSResponder, NSFont, NSString;
@class LCocoaWindowImpl, LCocoaPanelImpl, LMacWindowManager, LCocoaWindowContentView;
@class LCocoaTooltipImpl;
typedef NSWindow* LGuiNSWindowPtr;
#else
class NSView;
class NSWindow;
class NSScreen;
class NSEvent;
class NSTimer;
class NSObject;
class NSResponder;
class NSFont;
class NSString;
class LCocoaWindowImpl;
class LCocoaPanelImpl;
class LMacWindowManager;
class LCocoaWindowContentView;
class LCocoaTooltipImpl;
#endif
