/*
 * Keeps the day counts in the settings and picks the thank-you host from the stored referral data.
 * The count of used days grows when the local date differs from the one stored at the last count,
 * so further runs on that date change nothing.
 */
#include "services/LUsageDays.h"

#include "services/LServicesSources.h"
#include "services/LTarvoEndpoints.h"

#include "foundation/LDateTime.h"
#include "foundation/LSettings.h"

#include <cstdio>
#include <cstring>
#include <string>

bool LAppGetDaysSinceFirstInstalled(int& days)
{
    days = 0;
    const long first = LUserSettingGet<long>("Settings", "InstallDateFirst", 0);
    if (first == 0)
        return false;
    const double difference = (double)(LServicesGetSeconds() - first);
    // Adding a half before the cut rounds: 36 hours are 1.5 days and give 2, 35 hours give 1.
    days = (int)(difference / 86400.0 + 0.5);
    return true;
}

void LTrackDaysUsedProgram()
{
    const int64_t now = LServicesGetSeconds();
    char today[kLDateTimeTextSize], last[kLDateTimeTextSize];
    LDateTime::GetDateYYYYHMMHDD((time_t)now, today);
    // A missing setting reads as time 0, whose date differs from today's, so the first run counts
    // as a day.
    LDateTime::GetDateYYYYHMMHDD((time_t)LUserSettingGet<long>("Settings", "DayFirstRunDate", 0), last);
    if (strcmp(today, last) == 0)
        return;
    char text[32];
    snprintf(text, sizeof text, "%d", LUserSettingGet<int>("Settings", "DaysUsedProgram", 0) + 1);
    LUserSettingSetString("Settings", "DaysUsedProgram", text);
    snprintf(text, sizeof text, "%lld", (long long)now);
    LUserSettingSetString("Settings", "DayFirstRunDate", text);
}

bool LQueryTextGetValue(const char* text, const char* key, char* out)
{
    out[0] = 0;
    // The '=' belongs to the search text, so "ref" does not match "refdate="; the '&' in the
    // second search keeps it from matching inside "xref=".
    const std::string lead = std::string(key) + "=";
    const char* value = nullptr;
    if (strncmp(text, lead.c_str(), lead.size()) == 0) {
        value = text + lead.size();
    } else if (const char* at = strstr(text, ("&" + lead).c_str())) {
        value = at + lead.size() + 1;
    }
    if (!value)
        return false;
    size_t n = strcspn(value, "&");
    if (n > 259)
        n = 259;
    memcpy(out, value, n);
    out[n] = 0;
    return true;
}

void LTrackingDomainThanksPageGet(char* outHost)
{
    char data[260], ref[260], refdate[260];
    LUserSettingGetString("Software", "RefData", "", data);
    const bool referred = LQueryTextGetValue(data, "ref", ref) && ref[0] &&
                          LQueryTextGetValue(data, "refdate", refdate) && refdate[0];
    snprintf(outHost, 260, "%s", LTarvoEndpointGet(referred ? kLTarvoSecure : kLTarvoWebMain));
}
