// LCocoaEditViewImpl: the edit view inside a window's scroll view (a multi-line text, or one
// line with LEditFlags' single-line flag): read-only, letter case, digits only, rich text and
// link detection, alignment and line wrapping from the flags; a maximum length (a single-line
// view holds at most 32767 characters); a grey prompt while empty. Flipped.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

#include "gui/LControlFlags.h"

class LWindow;

@interface LCocoaEditViewImpl : NSTextView {
@private
    LWindow* pWindow;  // not owned
    LEditFlags flags;
    unsigned long long maximumTextLength;  // 0 none
    NSString* prompt;
}
- (instancetype)initWithRect:(NSRect)frame llibWindow:(LWindow*)window flags:(LEditFlags)editFlags;
- (LEditFlags)editFlags;
- (void)setMaximumTextLength:(unsigned long long)limit;
- (unsigned long long)maximumTextLength;
- (void)setPrompt:(NSString*)text;
- (NSString*)prompt;
@end
