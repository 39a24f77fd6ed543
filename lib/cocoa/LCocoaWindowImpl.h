// LCocoaWindowImpl: the AppKit window of ordinary framework windows and dialogs.
// Keys go to the content view (LCocoaViewBase handleKeyDown:) before AppKit; a plain space is
// handed to the delegate; a disabled window never becomes key or main (unless it carries
// kFullscreenWindowKey). Created by the framework with initWithContentRect:styleMask:backing:defer:.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

@interface LCocoaWindowImpl : NSWindow {
@private
    BOOL _enabled;  // YES from creation
}
@property (nonatomic) BOOL enabled;
@end
