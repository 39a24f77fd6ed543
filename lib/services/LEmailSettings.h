// The user's default outgoing mail settings from the system's Internet preferences.
#pragma once

// smtpHost and mailAccount hold 260 bytes each; true when both were found. This platform has
// no such preferences: both stay empty and the answer is false.
bool LEmailGetDefaultSettingsAppleMail(char* smtpHost, char* mailAccount);
