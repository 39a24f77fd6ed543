#import "cocoa/LCocoaEventKeys.h"

const char keyCmdCoolButtonCommandDown = 0;
const char keyCmdCoolButtonCommandUp = 0;
const char keyCmdTextChanged = 0;
const char keyCmdTextFocusLost = 0;
const char keyCmdTextFocusSet = 0;
const char keyCmdTextClick = 0;
const char keyCmdTextDoubleClick = 0;
const char keyCmdTextSelectionChanged = 0;
const char keyCmdTextMaximumLength = 0;
const char keyCmdTextPaste = 0;
const char keyCmdPDLDropDown = 0;
const char keyCmdPDLDropDownClosed = 0;
const char keyCmdCtrlRightClick = 0;
const char keyCmdTVFocusSet = 0;
const char keyCmdTrackBarChanged = 0;
const char keyCmdTrackBarStart = 0;
const char keyCmdTrackBarEnd = 0;
const char keyCmdScrollBarChanged = 0;
const char keyCmdDTPChanged = 0;
