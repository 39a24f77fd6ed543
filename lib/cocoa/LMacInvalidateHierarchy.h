// Marks a view and its whole subtree (any depth) as needing display. Nothing for nil.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

void LMacInvalidateHierarchy(NSView* view);
