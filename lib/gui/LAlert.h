// LAlert: every message box of the system: a caption (the bold first line), a text, up to three
// buttons and an optional check box, run application-modally over the caller's window. Button
// 1 is the default (Return); Escape and closing count as button 2.
#pragma once

#include "foundation/LStringLongTemplate.h"
#include "gui/LGuiObjCTypes.h"

class LAlert {
public:
    LAlert(NSView* parentView, const char* text, const char* caption);
    // 1 button 1, 3 button 3, 2 anything else; the check box state comes back.
    int _Run();

    NSView* parentView;
    long alertStyle = 1;  // 0 warning, 1 informational, 2 critical
    bool bShowCheckBox = false;
    char checkBoxText[260] = {0};
    bool bCheckBoxState = false;
    LStringLongTemplate<char> text;
    char caption[260] = {0};
    char button1[260] = "OK";
    char button2[260] = {0};
    char button3[260] = {0};
};

typedef LAlert LAlertWithButtonTextAndCheckBox;

struct LAlertWithButtonText {
    // Buttons first, second, third; 1, 2 or 3.
    static int DisplayYesNoCancel(NSView* parentView, const char* text, const char* caption, const char* first,
                                  const char* third, const char* second);
    // Button 1 (the default) shows cancelText, button 2 okText; true unless button 1 was chosen.
    static bool DisplayOkCancelDefaultCancel(NSView* parentView, const char* text, const char* caption,
                                             const char* okText, const char* cancelText);
};

// True when button 1 was chosen.
bool LAlertDisplayTopMostDialog(NSView* parentView, const char* text, const char* caption, const char* button1,
                                const char* button2);

// Caption "Ravelin FTP", one button "OK", critical; returns when dismissed.
void PopupBoxError(NSView* parentView, const char* text);
