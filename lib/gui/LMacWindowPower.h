// The process-wide veto of system sleep and power-off that windows request.
//
// Messages of the platform's power notifications, as LMacWindowPowerEvent passes them. The
// answer of LMacWindowPowerEvent for a query says whether the system may go ahead.
#pragma once

enum LPowerMessage {
    kLPowerCanSystemPowerOff = 1,
    kLPowerCanSystemSleep = 2,
    kLPowerSystemWillSleep = 3,
    kLPowerSystemHasPoweredOn = 4,
    kLPowerSystemWillPowerOff = 5,
    kLPowerSystemWillRestart = 6,
};

// Handles one message for the registered window: queries are refused while the matching deny
// count is above 0; sleep and wake send the stored command ids to the window that registered.
// Returns true when the system may go ahead (also for notices and unknown messages).
bool LMacWindowPowerEvent(unsigned message);
// Whether the notifications are registered (for tests).
bool LMacWindowPowerRegistered();
