#import "cocoa/LEditControlFormatter.h"

#import "cocoa/LCocoaFrameworkCalls.h"

@implementation LEditControlFormatter

- (BOOL)isPartialStringValid:(NSString*)partial newEditingString:(NSString**)newString errorDescription:(NSString**)error
{
    if (newString) *newString = nil;
    if (error) *error = nil;
    // A window object that went away refuses nothing it cannot be asked about.
    if (!pFunc || !pWindow || !LCocoaWindowExists(pWindow)) return NO;
    const char* text = [partial UTF8String];
    return pFunc(*pWindow, text ? text : "");
}

- (NSString*)stringForObjectValue:(id)value
{
    return [value isKindOfClass:[NSString class]] ? value : nil;
}

- (BOOL)getObjectValue:(id*)value forString:(NSString*)string errorDescription:(NSString**)error
{
    if (error) *error = nil;
    if (value) *value = string;
    return YES;
}

- (LEditControlFilter)filterFunction
{
    return pFunc;
}

- (void)setFilterFunction:(LEditControlFilter)function
{
    pFunc = function;
}

- (LWindow*)llibWindow
{
    return pWindow;
}

- (void)setLlibWindow:(LWindow*)window
{
    pWindow = window;
}

@end
