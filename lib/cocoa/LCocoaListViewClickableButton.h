// LCocoaListViewClickableButton: a button inside a list cell that tracks its own clicks. With
// Shift, Command or Control held the press goes on to the next responder (the list extends its
// selection); a press dragged out of the button goes on to the next responder too, so the list
// starts its own handling; a release inside sends the action.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

@interface LCocoaListViewClickableButton : NSButton
@end
