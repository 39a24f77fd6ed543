// LCocoaCommandLinkButton: the paint view hosting one command link; it owns the button object
// and destroys it before it goes itself.
#pragma once

#import "cocoa/LCocoaPaintControlImpl.h"

class LCommandLinkButton;

@interface LCocoaCommandLinkButton : LCocoaPaintControlImpl {
@private
    LCommandLinkButton* pCmdLinkBtn;  // owned
}
- (LCommandLinkButton*)cmdLinkBtn;
// Takes ownership; a previous button is destroyed.
- (void)setCmdLinkBtn:(LCommandLinkButton*)button;
@end
