#import <Foundation/Foundation.h>

#include "LPlatformKeyboard.h"

void LPlatformKeyboardRegisterDefaults()
{
    @autoreleasepool {
        NSUserDefaults* defaults = [NSUserDefaults standardUserDefaults];
        NSMutableDictionary* args =
            [NSMutableDictionary dictionaryWithDictionary:[defaults volatileDomainForName:NSArgumentDomain]];
        // The modifier mapping of LPlatformKeyboard.h, ahead of the user's own defaults so that
        // what menus show is what the keys do.
        NSDictionary* keys = [NSDictionary dictionaryWithObjectsAndKeys:
                                               @"Control_L", @"GSFirstCommandKey", @"Control_R", @"GSSecondCommandKey",
                                               @"Alt_L", @"GSFirstAlternateKey", @"Alt_R", @"GSSecondAlternateKey",
                                               @"Super_L", @"GSFirstControlKey", @"Super_R", @"GSSecondControlKey",
                                               @"Ctrl+", @"GSCommandKeyString", @"Alt+", @"GSAlternateKeyString",
                                               @"Super+", @"GSControlKeyString", @"Shift+", @"GSShiftKeyString",
                                               // The main menu is a menu bar in the main window.
                                               @"NSWindows95InterfaceStyle", @"NSMenuInterfaceStyle", nil];
        [args addEntriesFromDictionary:keys];
        [defaults removeVolatileDomainForName:NSArgumentDomain];
        [defaults setVolatileDomain:args forName:NSArgumentDomain];
    }
}
