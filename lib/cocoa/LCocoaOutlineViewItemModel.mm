#import "cocoa/LCocoaOutlineViewItemModel.h"

@implementation LCocoaOutlineViewItemModel

@synthesize canShowImage = _canShowImage;
@synthesize text = _text;
@synthesize image = _image;
@synthesize selectedImage = _selectedImage;
@synthesize data = _data;

- (void)dealloc
{
    [_text release];
    [_image release];
    [_selectedImage release];
    [super dealloc];
}

@end
