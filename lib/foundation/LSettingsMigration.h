// The one-time copy of settings left under the application identifiers of earlier versions.
#pragma once

// Once per user (while 'Settings/MigratedFromCapitalsToLowerCase' is missing, empty or "0"):
// copies the settings of "com.Tarvo Software.RavelinFTP", or when that holds none those of
// "com.Tarvo Quill Fen.RavelinFTP", into the application's store; then stores "1" under that key.
void LSettingsMigrateUpperCaseUserSettings();

// Copies every key and value of oldDomain's store (the file of that identifier in the same
// preferences folder) into the application's store in one write, overwriting keys of the same
// name; the old store is left in place. True when it copied settings; false when the old store
// has no file, holds no keys, or the copy could not be written.
bool LSettingsMigrateUpperCaseApplicationIDUserSettings(const char* oldDomain);
