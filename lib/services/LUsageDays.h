// Days of use: since the first installation, and the distinct calendar days the program ran.
#pragma once

// Whole days since Settings/InstallDateFirst, rounded half up; false when none is stored.
bool LAppGetDaysSinceFirstInstalled(int& days);
// When today's local date differs from that of Settings/DayFirstRunDate: one more day in
// Settings/DaysUsedProgram, and now as Settings/DayFirstRunDate. (The main window's
// TrackDaysUsedProgram.)
void LTrackDaysUsedProgram();
// outHost (260 bytes): the base URL of the thank-you page's host: the secure host when the
// referral data holds both a "ref" and a "refdate" value, else the main web host.
// (The main window's TrackingDomainThanksPageGet.)
void LTrackingDomainThanksPageGet(char* outHost);
// The value of key in a query text (after a leading "key=", else after the first "&key=", up to
// the next '&'; out 260 bytes, cut at 259); false when the key is missing.
bool LQueryTextGetValue(const char* text, const char* key, char* out);
