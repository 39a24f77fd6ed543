// The questions of the transfer jobs, asked in the framework's alerts over the main window.
#pragma once

#include "LFtpTransferSession.h"

// "Overwrite" with the buttons "Overwrite" and "Skip" and the check box "Do this for all" (shown
// with state.forAll); format holds one %s for the path (the text is cut at 259 characters). The
// box becomes state.forAll, the first button state.overwrite.
void LFtpAskOverwrite(LFtpTransferState& state, const char* path, const char* format);

// A warning with one "OK" button.
void LFtpTransferWarning(const char* caption, const char* text);

// True when the first of the two buttons was pressed.
bool LFtpTransferAsk(const char* caption, const char* text, const char* first, const char* second);
