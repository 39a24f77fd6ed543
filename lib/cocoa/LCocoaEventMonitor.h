// Local event monitors for the back end (the mouse capture).
//
// -[NSApplication sendEvent:] is hooked once and offers each event to the monitors installed
// here, in order of installation, before the application handles it. A monitor is a target and
// a selector of the form - (NSEvent*)handle:(NSEvent*)event; it answers the event to let it go
// on, or nil to swallow it. The target is retained while the monitor is installed. Main thread.
#pragma once

#import <AppKit/AppKit.h>

// mask: bits (1 << NSEventType). Returns a token to pass to LCocoaRemoveEventMonitor
// (autoreleased: keep it retained while the monitor is installed).
id LCocoaAddLocalEventMonitor(unsigned long long mask, id target, SEL selector);
void LCocoaRemoveEventMonitor(id token);
