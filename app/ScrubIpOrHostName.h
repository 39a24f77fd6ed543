// Clean-up of a typed server address (quick connect, the site property pages).
#pragma once

// text: a 260-byte buffer, changed in place. Trims blanks at both ends; false for a text without a
// '.' after its first character. An IPv4 address (ScrubIpV4Address) is kept in its rewritten form;
// otherwise the text becomes the lower-case stretch of host characters (letters, digits and
// "-.:_~") around its last '.', which drops a path and keeps a ":port". False, leaving the text
// trimmed, when no such stretch stands on both sides of the last '.'.
bool ScrubIpOrHostName(char* text);

// text: a 260-byte buffer. Reads up to four '.'-separated parts; a piece that does not begin with
// a digit is skipped, one that does must have a decimal value below 256 (else false, text
// unchanged). With a fourth part the text becomes the four parts joined by '.' (each as typed,
// later pieces dropped) and the result is true.
bool ScrubIpV4Address(char* text);

// Letters, digits and "-", ".", ":", "_", "~" (ASCII).
bool IsUnreservedURLChar(char c);
