#import "cocoa/LCocoaCommandLinkButton.h"

#include "gui/LCommandLinkButton.h"

@implementation LCocoaCommandLinkButton

- (void)dealloc
{
    LCommandLinkButton* b = pCmdLinkBtn;
    pCmdLinkBtn = nullptr;
    delete b;
    [super dealloc];
}

- (LCommandLinkButton*)cmdLinkBtn
{
    return pCmdLinkBtn;
}

- (void)setCmdLinkBtn:(LCommandLinkButton*)button
{
    if (button == pCmdLinkBtn) return;
    LCommandLinkButton* old = pCmdLinkBtn;
    pCmdLinkBtn = button;
    delete old;
}

@end
