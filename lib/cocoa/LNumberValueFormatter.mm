#import "cocoa/LNumberValueFormatter.h"

NSString* const LNumberOnlyErrorText = @"You can only type a number here.";

@implementation LNumberValueFormatter

- (instancetype)init
{
    self = [super init];
    if (!self) return nil;
    [self setUsesGroupingSeparator:NO];
    [self setDecimalFormat:NO];
    minimumValue = 0;
    return self;
}

- (void)dealloc
{
    [nszPartialString release];
    [super dealloc];
}

- (void)setDecimalFormat:(BOOL)decimal
{
    [self setNumberStyle:decimal ? NSNumberFormatterDecimalStyle : NSNumberFormatterNoStyle];
    [self setAllowsFloats:decimal];
}

- (BOOL)isPartialStringValid:(NSString*)partial newEditingString:(NSString**)newString errorDescription:(NSString**)error
{
    if (newString) *newString = nil;
    if (error) *error = nil;
    if ([partial length] == 0) return YES;
    if (_maximumTextLength > 0 && [partial length] > _maximumTextLength) return NO;
    if ([self numberStyle] == NSNumberFormatterNoStyle && ![partial isEqualToString:@"-"]) {
        NSScanner* scanner = [NSScanner scannerWithString:partial];
        [scanner setCharactersToBeSkipped:nil];
        int value = 0;
        if (![scanner scanInt:&value] || ![scanner isAtEnd]) {
            if (error) *error = LNumberOnlyErrorText;
            return NO;
        }
    }
    [nszPartialString release];
    nszPartialString = [partial copy];
    return YES;
}

- (NSString*)editingStringForObjectValue:(id)value
{
    if (value == nil) return nil;
    if (nszPartialString) return [[nszPartialString retain] autorelease];
    return [super editingStringForObjectValue:value];
}

- (void)clearPartialString
{
    [nszPartialString release];
    nszPartialString = nil;
}

- (unsigned long long)maximumTextLength
{
    return _maximumTextLength;
}

- (void)setMaximumTextLength:(unsigned long long)limit
{
    _maximumTextLength = limit;
}

- (int)minimumValue
{
    return minimumValue;
}

- (void)setMinimumValue:(int)value
{
    minimumValue = value;
}

@end
