// Work for the next turn of the main run loop: a perform in the default, modal-panel and
// event-tracking modes (so it also runs while a modal session or a tracking loop runs).
// target and argument are retained until the call. Main thread.
#pragma once

#import <Foundation/Foundation.h>

void LCocoaPerformLater(id target, SEL selector, id argument);
