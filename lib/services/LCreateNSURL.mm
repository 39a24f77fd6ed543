#include "services/LCreateNSURL.h"

#include "services/LOpenWebPage.h"

#import <Foundation/Foundation.h>

NSURL* LCreateNSURL(const char* text)
{
    char url[kLWebPageAddressSize];
    if (!LCreateURLText(text, url))
        return nil;
    NSString* string = [NSString stringWithUTF8String:url];
    return string ? [NSURL URLWithString:string] : nil;
}
