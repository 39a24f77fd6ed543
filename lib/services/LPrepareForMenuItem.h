// Menu labels as plain menu titles.
#pragma once

// Copies caption into out (260 bytes) without its mnemonic markers: a single '&' is dropped,
// "&&" becomes "&"; at most 259 characters (never splitting a UTF-8 character); the result is
// cut at its first tab (the shortcut text that follows it). A null caption gives "".
void LPrepareForMenuItem(char* out, const char* caption);
