// Remote permission texts ("-rwxr-x---" or "0750") and their three digits.
#pragma once

// ConvertRemoteFileAttributesToValues: a text of 10 or more characters is read by its letters 1-9
// ('r' 4, 'w' 2, 'x' 1 in the three places of owner, group and other); a text of 4 to 9 characters
// that is all decimal digits gives owner = text[1], group = text[2], other = the number from
// text[3] on; anything else gives 0, 0, 0.
void ConvertRemoteFileAttributesToValues(const char* text, int& owner, int& group, int& other);

// ConvertValuesToRemoteFileAttributes: out (at least 16 bytes). numeric: "0" followed by
// owner * 100 + group * 10 + other ("0644"); otherwise first followed by the nine letters
// ("-rw-r--r--").
void ConvertValuesToRemoteFileAttributes(char* out, int owner, int group, int other, char first, bool numeric);

// The read rule of FTPTestUserHasReadPermissions: an empty text, one holding 'r' or 'R', or one
// whose digits have the read bit in owner, group or other.
bool LFtpPermissionsAllowRead(const char* text);
