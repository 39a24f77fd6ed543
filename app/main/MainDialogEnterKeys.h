// Return in the main window's combo boxes and their text changes: the path boxes send their
// "Go" command, the filter boxes the window's default command; a change of the text sends the
// box's own id. Main thread only.
#pragma once

class LWindow;

// What Return in a box does: true when the key was handled.
typedef bool (*LEnterKeyHandler)(LWindow& window, const char* text);

// Calls handler when editing in box ends with Return.
void HandleEnterInComboBox(LWindow& window, int boxId, LEnterKeyHandler handler);
// Sends command when the box's text changes as typed.
void HandleComboBoxTextChange(LWindow& window, int boxId, int command);

// The Enter filters of the local and remote path boxes (commands 105 and 154), and of the filter
// boxes (the default command 1).
bool HandleLocalEditKeyEnter(LWindow& window, const char* text);
bool HandleRemoteEditKeyEnter(LWindow& window, const char* text);
bool HandleFilterEditKeyEnter(LWindow& window, const char* text);
