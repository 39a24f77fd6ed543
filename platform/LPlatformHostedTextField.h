// A text field for the cells of a view-hosting outline view (LPlatformHostingOutlineView.h) that
// edits in place: Return ends the edit keeping the new text, Escape puts back the text the field
// had when it became first responder and then ends the edit. Either way the platform's
// end-of-editing notification follows (NSControlTextDidEndEditingNotification), with the kept
// text as the field's value. GNUstep's field editor binds Escape to complete: (other key
// bindings to cancelOperation:); both restore.
// Main thread only.
#pragma once

#import <AppKit/AppKit.h>

@interface LPlatformHostedTextField : NSTextField {
@private
    NSString* _lpTextAtEditStart;
}
// The text the field had when the edit started; nil when it is not being edited.
- (NSString*)lpTextAtEditStart;
@end
