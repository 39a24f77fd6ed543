#import "cocoa/LCocoaTextFieldFormatter.h"

@implementation LCocoaTextFieldFormatter

- (BOOL)isPartialStringValid:(NSString*)partial newEditingString:(NSString**)newString errorDescription:(NSString**)error
{
    if (newString) *newString = nil;
    if (error) *error = nil;
    return uMaximumTextLength == 0 || [partial length] <= uMaximumTextLength;
}

- (NSString*)stringForObjectValue:(id)value
{
    return [value isKindOfClass:[NSString class]] ? value : [value description];
}

- (BOOL)getObjectValue:(id*)value forString:(NSString*)string errorDescription:(NSString**)error
{
    if (error) *error = nil;
    if (value) *value = string;
    return YES;
}

- (unsigned long long)maximumTextLength
{
    return uMaximumTextLength;
}

- (void)setMaximumTextLength:(unsigned long long)limit
{
    uMaximumTextLength = limit;
}

@end
