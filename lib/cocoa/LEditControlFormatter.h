// LEditControlFormatter: hands every edit (the whole text as it would be, UTF-8) to a filter
// function of the window object; a false answer refuses the edit. No function: refused.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <Foundation/Foundation.h>

class LWindow;
typedef bool (*LEditControlFilter)(LWindow&, const char*);

@interface LEditControlFormatter : NSFormatter {
@private
    LEditControlFilter pFunc;
    LWindow* pWindow;  // not owned
}
- (LEditControlFilter)filterFunction;
- (void)setFilterFunction:(LEditControlFilter)function;
- (LWindow*)llibWindow;
- (void)setLlibWindow:(LWindow*)window;
@end
