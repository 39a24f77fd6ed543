#import <AppKit/AppKit.h>

#include "MainDialogEnterKeys.h"

#import "LPlatformAssociatedObjects.h"

#import "cocoa/LCocoaEventKeys.h"
#import "cocoa/LCocoaFrameworkCalls.h"
#import "cocoa/LCocoaViewCategory.h"
#include "MainDialogIds.h"
#include "gui/LWindow.h"

static const char kEnterObserverKey = 0;

@interface MainDialogEnterObserver : NSObject {
@public
    LWindow* window;
    LEnterKeyHandler handler;
}
- (void)endEditing:(NSNotification*)note;
@end

@implementation MainDialogEnterObserver
- (void)dealloc
{
    [[NSNotificationCenter defaultCenter] removeObserver:self];
    [super dealloc];
}
- (void)endEditing:(NSNotification*)note
{
    NSNumber* movement = [[note userInfo] objectForKey:@"NSTextMovement"];
    if (!movement || [movement intValue] != NSReturnTextMovement) return;
    if (!window || !LCocoaWindowExists(window) || !handler) return;
    NSString* text = [[note object] stringValue];
    handler(*window, text ? [text UTF8String] : "");
}
@end

void HandleEnterInComboBox(LWindow& window, int boxId, LEnterKeyHandler handler)
{
    NSView* box = window.GetControlHandle(boxId);
    if (!box) return;
    MainDialogEnterObserver* observer = [[MainDialogEnterObserver alloc] init];
    observer->window = &window;
    observer->handler = handler;
    [[NSNotificationCenter defaultCenter] addObserver:observer
                                             selector:@selector(endEditing:)
                                                 name:NSControlTextDidEndEditingNotification
                                               object:box];
    objc_setAssociatedObject(box, &kEnterObserverKey, observer, OBJC_ASSOCIATION_RETAIN_NONATOMIC);
    [observer release];
}

void HandleComboBoxTextChange(LWindow& window, int boxId, int command)
{
    NSView* box = window.GetControlHandle(boxId);
    [box setCommandId:command forKey:&keyCmdTextChanged];
}

bool HandleLocalEditKeyEnter(LWindow& window, const char*)
{
    window.SendCommand(kIdLocalGo);
    return true;
}

bool HandleRemoteEditKeyEnter(LWindow& window, const char*)
{
    window.SendCommand(kIdRemoteGo);
    return true;
}

bool HandleFilterEditKeyEnter(LWindow& window, const char*)
{
    window.SendCommand(kCmdMainGo);
    return true;
}
