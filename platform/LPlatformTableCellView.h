// The cell view of a view-hosting outline view (LPlatformHostingOutlineView.h): GNUstep 0.29 has
// no NSTableCellView. A plain view with an identifier (the reuse key), an object value and two
// optional outlets, the text field and the image view that the delegate puts into it. The
// outlets are retained; adding them as subviews is the delegate's job, as on the real platform.
// Main thread only.
#pragma once

#import <AppKit/AppKit.h>

#import "LPlatformViewIdentifier.h"

@interface LPlatformTableCellView : NSView {
@private
    id _objectValue;
    NSTextField* _textField;
    NSImageView* _imageView;
}
// identifier and setIdentifier: are lpIdentifier and lpSetIdentifier:.
- (NSString*)identifier;
- (void)setIdentifier:(NSString*)identifier;
- (id)objectValue;
- (void)setObjectValue:(id)value;
- (NSTextField*)textField;
- (void)setTextField:(NSTextField*)field;
- (NSImageView*)imageView;
- (void)setImageView:(NSImageView*)view;
@end
