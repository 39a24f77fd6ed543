// Takes every back-end class into a program that uses any part of the back end. The GUI
// framework refers to these classes from its own library, which the linker reads after this
// one; a reference from here (reached from LAssociatedData) makes sure they are already in.
#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaCommandLinkButton.h"
#import "cocoa/LCocoaEventKeys.h"
#import "cocoa/LCocoaMouseCaptureImpl.h"
#import "cocoa/LCocoaWindowWait.h"
#import "cocoa/LMacInvalidateHierarchy.h"
#import "cocoa/LCocoaPaintControlImpl.h"
#import "cocoa/LCocoaPanelImpl.h"
#import "cocoa/LCocoaViewBase.h"
#import "cocoa/LCocoaViewCategory.h"
#import "cocoa/LCocoaWindowCategory.h"
#import "cocoa/LCocoaWindowContentView.h"
#import "cocoa/LCocoaWindowImpl.h"
#import "cocoa/LCocoaWindowSpecificCategory.h"
#import "cocoa/LCommandAssoc.h"
#import "cocoa/LCustomCocoaScrollView.h"
#import "cocoa/LMacDocument.h"
#import "cocoa/LMacWindowManager.h"

extern "C" void LCocoaBackEndLinkAll(void) {
  (void)[LCocoaWindowImpl class];
  (void)[LCocoaPanelImpl class];
  (void)[LCocoaWindowContentView class];
  (void)[LCocoaViewBase class];
  (void)[LCocoaMouseCaptureImpl class];
  (void)[LCocoaPaintControlImpl class];
  (void)[LCocoaCommandLinkButton class];
  (void)[LCustomCocoaScrollView class];
  (void)[LScrollerCornerView class];
  (void)[LMacWindowManager class];
  (void)[LMacDocument class];
  (void)[LCommandAssoc class];
  (void)[LAssociatedData class];
  static volatile const void* refs[] = {&kAssociatedLWindowKey, &keyCmdTextChanged, (const void*)&LMacInvalidateHierarchy,
                                        (const void*)&LCocoaWindowMakeWaitStopCondition};
  (void)refs;
}
