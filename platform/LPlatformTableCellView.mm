#import "LPlatformTableCellView.h"

@implementation LPlatformTableCellView

- (void)dealloc
{
    [_objectValue release];
    [_textField release];
    [_imageView release];
    [super dealloc];
}

- (BOOL)isFlipped
{
    return YES;
}

- (NSString*)identifier
{
    return [self lpIdentifier];
}

- (void)setIdentifier:(NSString*)identifier
{
    [self lpSetIdentifier:identifier];
}

- (id)objectValue
{
    return _objectValue;
}

- (void)setObjectValue:(id)value
{
    [value retain];
    [_objectValue release];
    _objectValue = value;
}

- (NSTextField*)textField
{
    return _textField;
}

- (void)setTextField:(NSTextField*)field
{
    [field retain];
    [_textField release];
    _textField = field;
}

- (NSImageView*)imageView
{
    return _imageView;
}

- (void)setImageView:(NSImageView*)view
{
    [view retain];
    [_imageView release];
    _imageView = view;
}

@end
