// The double-click interval: how long after a click a second one still makes a double click.
//
// GNUstep's +[NSEvent doubleClickInterval] answers 0, while its X back end counts clicks by
// the GSDoubleClickTime default (milliseconds; 250 when unset or below 10). This answers the
// platform's own value when it has one, else the back end's, in seconds. Main thread.
#pragma once

#import <Foundation/Foundation.h>

NSTimeInterval LPlatformDoubleClickInterval(void);
