// The machine's hardware identifier.
#pragma once

// out (260 bytes): the platform's hardware UUID, '' when there is none. Where the registry tool
// "ioreg" exists it is asked ("-rd1", "-c", "IOPlatformExpertDevice"); otherwise the machine id
// of /etc/machine-id (or /var/lib/dbus/machine-id) is given in the UUID form
// XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX (upper case).
void LMacGetUUID(char* out);

// The machine id in the file at path (its first 32 hexadecimal digits) in the UUID form above;
// false, out unchanged, when the file cannot be read or does not start with 32 hexadecimal digits.
bool LMacReadMachineIdUUID(const char* path, char* out);

// From registry tool output: the text between the first '" = "' and the next '"' of the first
// line that contains "UUID", cut at 259 characters; '' when there is no such text.
void LMacParseUUIDFromRegistryOutput(const char* text, char* out);
