// The question before a connected main window disconnects or reconnects: "Disconnect Confirm" or
// "Reconnect Confirm", naming the site of Settings/Current (and for a disconnect its user).
#pragma once

#include "gui/LGuiObjCTypes.h"

// True when the user chose "Disconnect" (or "Reconnect"), false on "Cancel".
bool LFtpAskDisconnect(NSView* parentView, bool reconnect);
