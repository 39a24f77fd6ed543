// The framework's alerts over a window: the platform's alert panel run application-modal with
// the main menu greyed. Buttons are numbered from 1 in the order given; the first is the
// default (Return) button.
#pragma once

#include "gui/LGuiObjCTypes.h"

enum LMacAlertStyle { kLMacAlertWarning = 0,
                      kLMacAlertInformational = 1,
                      kLMacAlertCritical = 2 };

// Shows the alert and returns the number of the button pressed (1 to 3).
int LMacWindowAlert(NSView* owner, const char* caption, const char* text, LMacAlertStyle style, const char* button1,
                    const char* button2 = nullptr, const char* button3 = nullptr);

// The same with an optional check box (checkText null: none); *checkState goes in and comes out.
// 1 for button 1 (Return), 3 for button 3, 2 for anything else (button 2, Escape).
int LMacWindowAlertRun(NSView* owner, const char* caption, const char* text, LMacAlertStyle style,
                       const char* button1, const char* button2, const char* button3, const char* checkText,
                       bool* checkState);

// A critical alert with the single button "Continue".
void LMacWindowAlertContinue(NSView* owner, const char* caption, const char* text);
