// The Window menu's "Bring All to Front" and "Arrange in Front": the application's windows that
// show (not minimised, able to be a main window) brought in front of other applications' windows,
// their order kept; arranged, they are also cascaded from the top-left of the front one's screen.
// Main thread. Objective-C++ only.
#pragma once

// Points each next window of the cascade lies right of and below the one behind it.
constexpr double kLWindowsCascadeStep = 22;

void LWindowsBringAllToFront(bool cascade);
