#import "LPlatformDoubleClick.h"

#import <AppKit/AppKit.h>

NSTimeInterval LPlatformDoubleClickInterval(void)
{
    NSTimeInterval own = [NSEvent doubleClickInterval];
    if (own > 0) return own;
    NSInteger ms = [[NSUserDefaults standardUserDefaults] integerForKey:@"GSDoubleClickTime"];
    if (ms < 10) ms = 250;
    return ms / 1000.0;
}
