// LCocoaOutlineViewItemModel: one cell of a list or tree row: text, images and the caller's
// item data.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>
#include <stdint.h>

@interface LCocoaOutlineViewItemModel : NSObject {
@private
    BOOL _canShowImage;
    NSString* _text;
    NSImage* _image;
    NSImage* _selectedImage;
    uint64_t _data;
}
@property (nonatomic) BOOL canShowImage;     // laid out with an image at its left
@property (nonatomic, copy) NSString* text;  // nil shows as empty
@property (nonatomic, retain) NSImage* image;
@property (nonatomic, retain) NSImage* selectedImage;
@property (nonatomic) uint64_t data;
@end
