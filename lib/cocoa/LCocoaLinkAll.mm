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
#import "cocoa/LCocoaButtonImpl.h"
#import "cocoa/LCocoaRadioButtonGroupImpl.h"
#import "cocoa/LCocoaGroupImpl.h"
#import "cocoa/LCocoaSeparatorImpl.h"
#import "cocoa/LCocoaImageControlImpl.h"
#import "cocoa/LCocoaTabViewImpl.h"
#import "cocoa/LCocoaProgressBarImpl.h"
#import "cocoa/LCocoaTextStaticImpl.h"
#import "cocoa/LCocoaHyperLinkImpl.h"
#import "cocoa/LNumberValueFormatter.h"
#import "cocoa/LCocoaTextFieldFormatter.h"
#import "cocoa/LEditControlFormatter.h"
#import "cocoa/LCocoaTextInputImpl.h"
#import "cocoa/LCocoaTextInputPasswdImpl.h"
#import "cocoa/LCocoaTextInputFieldEditor.h"
#import "cocoa/LCocoaPullDownListImpl.h"
#import "cocoa/LCocoaComboBoxImpl.h"
#import "cocoa/LCocoaComboBoxManager.h"
#import "cocoa/LCocoaTooltipImpl.h"
#import "cocoa/LTextFieldAdditions.h"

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
  (void)[LCocoaButtonImpl class];
  (void)[LCocoaRadioButtonGroupImpl class];
  (void)[LCocoaGroupImpl class];
  (void)[LCocoaSeparatorImpl class];
  (void)[LCocoaImageControlImpl class];
  (void)[LCocoaTabViewImpl class];
  (void)[LCocoaProgressBarImpl class];
  (void)[LCocoaTextStaticImpl class];
  (void)[LCocoaHyperLinkImpl class];
  (void)[LNumberValueFormatter class];
  (void)[LCocoaTextFieldFormatter class];
  (void)[LEditControlFormatter class];
  (void)[LCocoaTextInputImpl class];
  (void)[LCocoaTextInputPasswdImpl class];
  (void)[LCocoaTextInputFieldEditor class];
  (void)[LCocoaPullDownListImpl class];
  (void)[LCocoaComboBoxImpl class];
  (void)[LCocoaComboBoxManager class];
  (void)[LCocoaTooltipImpl class];
  (void)[LCocoaTabViewItemImpl class];
  (void)[LCocoaTextStaticImplCell class];
  (void)[LCocoaTextInputImplCell class];
  (void)[LCocoaPullDownListMenuDelegate class];
  (void)[LCocoaComboBoxImplCell class];
  (void)[LCocoaComboBoxNumberFormatter class];
  (void)[LCocoaTooltipView class];
  static volatile const void* refs[] = {&kAssociatedLWindowKey, &keyCmdTextChanged, &LTextFieldAdditionsLinkAnchor, (const void*)&LMacInvalidateHierarchy,
                                        (const void*)&LCocoaWindowMakeWaitStopCondition};
  (void)refs;
}
