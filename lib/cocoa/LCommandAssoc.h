// LCommandAssoc: the command id a view sends for one event key (attached retained under the key).
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <Foundation/Foundation.h>

@interface LCommandAssoc : NSObject {
@private
    int _commandId;
}
@property (nonatomic) int commandId;  // -1 after init: nothing to send
@end
