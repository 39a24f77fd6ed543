// Event keys: one per kind of user action on a control. A key is the address of the variable
// (pass &keyCmdTextChanged); a view keeps at most one command id per key
// (NSView(LCocoaViewCategory) setCommandId:forKey:).
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

extern const char keyCmdCoolButtonCommandDown;  // button pressed (mouse down)
extern const char keyCmdCoolButtonCommandUp;    // button released or clicked
extern const char keyCmdTextChanged;            // text changed
extern const char keyCmdTextFocusLost;          // editing ended or focus lost
extern const char keyCmdTextFocusSet;           // control got the keyboard focus
extern const char keyCmdTextClick;              // click in a text control
extern const char keyCmdTextDoubleClick;        // double click
extern const char keyCmdTextSelectionChanged;   // selection changed
extern const char keyCmdTextMaximumLength;      // maximum length reached
extern const char keyCmdTextPaste;              // paste attempted while pasting is off
extern const char keyCmdPDLDropDown;            // pull-down menu opened
extern const char keyCmdPDLDropDownClosed;      // pull-down menu closed
extern const char keyCmdCtrlRightClick;         // right click or Control-click
extern const char keyCmdTVFocusSet;             // list or outline view got the focus
extern const char keyCmdTrackBarChanged;
extern const char keyCmdTrackBarStart;
extern const char keyCmdTrackBarEnd;
extern const char keyCmdScrollBarChanged;
extern const char keyCmdDTPChanged;
