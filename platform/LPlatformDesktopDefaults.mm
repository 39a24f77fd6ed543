#import <Foundation/Foundation.h>

#include "LPlatformDesktopDefaults.h"

void LPlatformDesktopRegisterDefaults(void)
{
    @autoreleasepool {
        NSUserDefaults* defaults = [NSUserDefaults standardUserDefaults];
        NSMutableDictionary* args =
            [NSMutableDictionary dictionaryWithDictionary:[defaults volatileDomainForName:NSArgumentDomain]];
        [args setObject:@"YES" forKey:@"GSSuppressAppIcon"];
        [defaults removeVolatileDomainForName:NSArgumentDomain];
        [defaults setVolatileDomain:args forName:NSArgumentDomain];
    }
}
