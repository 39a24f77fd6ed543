// LMacDocument: a document class that accepts any data. Nothing in the program creates one.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

@interface LMacDocument : NSDocument
@end
