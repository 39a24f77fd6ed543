// LCocoaPanelImpl: the AppKit window of framework windows created as panels.
// As LCocoaWindowImpl, plus floating and top-most behaviour and the auto-close level.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

@interface LCocoaPanelImpl : NSPanel {
@private
    unsigned char wasVisible;    // visible when the application last resigned active
    id appDeactivationObserver;  // set (to the panel, not retained) while floating
    id appActivationObserver;
    BOOL bAutoCloseOnFocusLost;  // NO at creation
    int iNonAutoCloseLevel;      // level to return to when auto-close is cleared
    BOOL _enabled;               // YES from creation
    BOOL _isTopMost;             // NO at creation
}
@property (nonatomic) BOOL enabled;
@property (nonatomic, setter=setIsTopMost:) BOOL isTopMost;
- (BOOL)isAutoCloseOnFocusLost;
// Changes the level only (pop-up-menu level while set); never closes the panel.
- (void)setAutoCloseOnFocusLost:(BOOL)autoClose;
@end
