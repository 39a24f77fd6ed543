// LPlatformTypeSelect: the typed prefix of a list's type-to-select. Characters typed within
// LPlatformTypeSelectPause seconds of each other build one prefix; the row chosen is the first
// from the top whose text starts with it, ignoring case, except that the same letter typed again
// moves on to the next row after the current one starting with that letter (round the end).
// Main thread only.
#pragma once

#import <Foundation/Foundation.h>

extern const NSTimeInterval LPlatformTypeSelectPause;

@interface LPlatformTypeSelect : NSObject {
@private
    NSMutableString* _prefix;
    NSTimeInterval _lastTyped;
}
// Whether typed may go to type-to-select: printable characters only (no control or function
// keys); a space only continues a prefix under way at time.
- (BOOL)takesCharacters:(NSString*)typed atTime:(NSTimeInterval)time;
// Adds typed at time to the prefix (a new one after the pause) and answers the row to select
// among count rows, -1 when none matches. current is the selected row (-1 for none); text
// answers a row's text (nil for none).
- (NSInteger)rowForCharacters:(NSString*)typed
                       atTime:(NSTimeInterval)time
                     rowCount:(NSInteger)count
                   currentRow:(NSInteger)current
                         text:(NSString* (^)(NSInteger row))text;
// The prefix typed so far (empty after reset).
- (NSString*)prefix;
- (void)reset;
@end
