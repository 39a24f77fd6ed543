#import "LPlatformTypeSelect.h"

const NSTimeInterval LPlatformTypeSelectPause = 1.0;

namespace {

bool StartsWithIgnoringCase(NSString* text, NSString* prefix)
{
    NSUInteger n = [prefix length];
    if (!text || [text length] < n) return false;
    return [text compare:prefix options:NSCaseInsensitiveSearch range:NSMakeRange(0, n)] == NSOrderedSame;
}

// Whether every character of s is its first one, ignoring case.
bool OneLetterRepeated(NSString* s)
{
    NSUInteger n = [s length];
    if (n < 2) return false;
    NSString* first = [[s substringToIndex:1] lowercaseString];
    for (NSUInteger i = 1; i < n; i++)
        if (![[[s substringWithRange:NSMakeRange(i, 1)] lowercaseString] isEqualToString:first]) return false;
    return true;
}

}  // namespace

@implementation LPlatformTypeSelect

- (id)init
{
    if ((self = [super init])) _prefix = [[NSMutableString alloc] init];
    return self;
}

- (void)dealloc
{
    [_prefix release];
    [super dealloc];
}

- (BOOL)lpPrefixExpiredAt:(NSTimeInterval)time
{
    return [_prefix length] == 0 || time - _lastTyped > LPlatformTypeSelectPause || time < _lastTyped;
}

- (BOOL)takesCharacters:(NSString*)typed atTime:(NSTimeInterval)time
{
    NSUInteger n = [typed length];
    if (n == 0) return NO;
    for (NSUInteger i = 0; i < n; i++) {
        unichar c = [typed characterAtIndex:i];
        if (c < 0x20 || c == 0x7F || (c >= 0xF700 && c <= 0xF8FF)) return NO;
    }
    if ([[typed stringByTrimmingCharactersInSet:[NSCharacterSet whitespaceCharacterSet]] length] == 0)
        return ![self lpPrefixExpiredAt:time];
    return YES;
}

- (NSInteger)rowForCharacters:(NSString*)typed
                       atTime:(NSTimeInterval)time
                     rowCount:(NSInteger)count
                   currentRow:(NSInteger)current
                         text:(NSString* (^)(NSInteger row))text
{
    if ([self lpPrefixExpiredAt:time]) [_prefix setString:@""];
    [_prefix appendString:typed ? typed : @""];
    _lastTyped = time;
    if ([_prefix length] == 0 || count <= 0) return -1;
    if (OneLetterRepeated(_prefix)) {
        NSString* letter = [_prefix substringToIndex:1];
        NSInteger start = current >= 0 && current < count ? current + 1 : 0;
        for (NSInteger i = 0; i < count; i++) {
            NSInteger row = (start + i) % count;
            if (StartsWithIgnoringCase(text(row), letter)) return row;
        }
        return -1;
    }
    for (NSInteger row = 0; row < count; row++)
        if (StartsWithIgnoringCase(text(row), _prefix)) return row;
    return -1;
}

- (NSString*)prefix
{
    return _prefix;
}

- (void)reset
{
    [_prefix setString:@""];
}

@end
