// The close-time checks and the maker's thank-you, rating and comment pages.
#include "services/LCloseTimeChecks.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <initializer_list>
#include <vector>

#include "foundation/LDateTime.h"
#include "foundation/LFixedLengthStringWriterTemplate.h"
#include "foundation/LProcessInterface.h"
#include "foundation/LSettings.h"
#include "foundation/LURICoding.h"
#include "net/LHTTPClient.h"
#include "services/LEmailSettings.h"
#include "services/LOpenWebPage.h"
#include "services/LSVariant.h"
#include "services/LScheduler.h"
#include "services/LTarvoEndpoints.h"
#include "services/LTrackingParameters.h"
#include "services/LUsageDays.h"

// The pages opened here all go through this pointer, so one assignment redirects them. The survey
// comment does not use it, since that is a form post and not a page.
void (*pfnLCloseTimeOpenPage)(const char* address) = &LOpenWebPage;

namespace {

// Already percent-encoded, so it is written as it stands and not through AppendEncoded. Pass it as
// an argument for %s: inside a format string "%20F" would be read as a conversion.
const char kAppName[] = "Ravelin%20FTP%20File%20Transfer%20Software";

// A missing, empty or "0" value counts as not set; other text, even "00", counts as set.
bool IsSet(const char* section, const char* key)
{
    char value[LSETTINGS_VALUE_SIZE];
    return LUserSettingGetString(section, key, "", value) && value[0] && strcmp(value, "0") != 0;
}

void SetNumber(const char* section, const char* key, long long value)
{
    // The longest long long takes 20 characters with its sign, so 32 bytes hold it with the
    // terminator.
    char text[32];
    snprintf(text, sizeof text, "%lld", value);
    LUserSettingSetString(section, key, text);
}

void AppendEncoded(LFixedLengthStringWriterTemplate<char>& writer, const char* text)
{
    for (const char* p = text; *p; p++)
        LURIEncodeToWriterDirect(writer, *p);
}

// "&key=" and the setting's value, percent-encoded, when it is not empty.
void AppendSetting(LFixedLengthStringWriterTemplate<char>& writer, const char* key, const char* section,
                   const char* name)
{
    char value[LSETTINGS_VALUE_SIZE];
    if (!LUserSettingGetString(section, name, "", value) || !value[0])
        return;
    // The key goes in unencoded, so it has to be a plain name. An empty or missing setting leaves
    // out the whole parameter, not just its value.
    sprintf(writer, "&%s=", key);
    AppendEncoded(writer, value);
}

// The lookup also yields the SMTP host, which is dropped here. A failed lookup gives an empty
// string, so callers can test the first character; both pass 260 bytes.
void DefaultMailAccount(char* out)
{
    char smtp[260];
    if (!LEmailGetDefaultSettingsAppleMail(smtp, out))
        out[0] = 0;
}

// Serves the builders that take only the buffer. The long-term and rating pages need one more
// argument and repeat these steps themselves.
void Open(void (*build)(char*))
{
    char url[kLCloseTimePageSize];
    build(url);
    pfnLCloseTimeOpenPage(url);
}

}  // namespace

// The thank-you page reads FirstRunDurationSeconds, so the first run's close must be recorded
// before that page is built for its length to appear there.
void LCloseTimeRecordRun(time_t start, time_t now)
{
    if (start <= 0)
        return;
    long long seconds = (long long)(now - start);
    // 0 stands for "not recorded yet". A first run of 0 seconds therefore leaves the place free
    // for the next run.
    if (LUserSettingGet<long>("Settings", "FirstRunDurationSeconds", 0) == 0)
        SetNumber("Settings", "FirstRunDurationSeconds", (int)seconds);
    // Each run is rounded to the nearest minute before it is added: 29 seconds add 0, 30 add 1 and
    // 90 add (90 + 30) / 60 = 2.
    SetNumber("Settings", "MinutesRunSinceLastInstall",
              LUserSettingGet<long>("Settings", "MinutesRunSinceLastInstall", 0) + (seconds + 30) / 60);
}

void LCloseTimeThanksPageURL(char* out)
{
    char host[260];
    LTrackingDomainThanksPageGet(host);
    // The writer gets one byte less than the buffer, which keeps room for the terminator that
    // Terminate adds at the end.
    LFixedLengthStringWriterTemplate<char> w(out, kLCloseTimePageSize - 1);
    sprintf(w, "%s/software/thanks.html", host);
    // The path above ends without a '?', so the common parameters have to come first; what follows
    // here is joined with '&'.
    LTrackingParametersAppendCommon(w);
    LTrackingParametersAppendUsage(w);
    long seconds = LUserSettingGet<long>("Settings", "FirstRunDurationSeconds", 0);
    // secsfr is left out while no duration is recorded, whereas active10s is sent as 0 when its
    // setting is missing.
    if (seconds > 0)
        sprintf(w, "&secsfr=%d", (int)seconds);
    sprintf(w, "&active10s=%d", (int)LUserSettingGet<long>("Settings", "FirstRunActive10sec", 0));
    LTrackingParametersAppendRefData(w);
    w.Terminate();
}

void LCloseTimeWeekPageURL(char* out)
{
    LFixedLengthStringWriterTemplate<char> w(out, kLCloseTimePageSize - 1);
    sprintf(w, "%s/software/thanksfortheweek.html", LTarvoEndpointGet(kLTarvoWebMain));
    LTrackingParametersAppendCommon(w);
    LTrackingParametersAppendUsage(w);
    LTrackingParametersAppendRefData(w);
    w.Terminate();
}

void LCloseTimeLongTermPageURL(char* out, int days)
{
    LFixedLengthStringWriterTemplate<char> w(out, kLCloseTimePageSize - 1);
    sprintf(w, "%s/software/thanksforusing.html", LTarvoEndpointGet(kLTarvoWebMain));
    LTrackingParametersAppendCommon(w);
    LTrackingParametersAppendUsage(w);
    // Runs holds the closes counted so far and the 1 stands for the current one: a stored 8 gives
    // runs=9. Building the address after LCloseTimeCountRateIt in the same close would count that
    // close twice.
    sprintf(w, "&days=%d&runs=%d", days, (int)LUserSettingGet<long>("Settings", "Runs", 0) + 1);
    LTrackingParametersAppendRefData(w);
    w.Terminate();
}

void LCloseTimeRateItPageURL(char* out, int rating)
{
    LFixedLengthStringWriterTemplate<char> w(out, kLCloseTimePageSize - 1);
    sprintf(w,
            "%s/software/rateit.html?software=RavelinFTP&appname=%s&version=5.00&rating=%d&buyoffer=ravelinftp"
            "&os=Mac&lang=en&appbits=64&base=ravelin&domain=tarvosoftware",
            LTarvoEndpointGet(kLTarvoWebMain), kAppName, rating);
    AppendSetting(w, "ref", "Software", "Ref");
    char mail[260];
    DefaultMailAccount(mail);
    // Without a mail account the parameter is left out here; the like-it page sends it empty
    // instead.
    if (mail[0]) {
        sprintf(w, "&email=");
        AppendEncoded(w, mail);
    }
    char installedBy[LSETTINGS_VALUE_SIZE], iid[LSETTINGS_VALUE_SIZE];
    LUserSettingGetString("Software", "InstalledBy", "dl", installedBy);
    LUserSettingGetString("Software", "IID", "", iid);
    sprintf(w, "&instby=");
    // The default in the lookup covers a missing setting, this test one that is stored empty. Both
    // end as "dl".
    AppendEncoded(w, installedBy[0] ? installedBy : "dl");
    sprintf(w, "&iid=");
    AppendEncoded(w, iid);
    AppendSetting(w, "svar", "Software", "SVar");
    LTrackingParametersAppendRefData(w);
    LTrackingParametersAppendUsage(w);
    w.Terminate();
}

void LCloseTimeLikeItPageURL(char* out)
{
    LFixedLengthStringWriterTemplate<char> w(out, kLCloseTimePageSize - 1);
    // The fixed text ends in "email=", so the encoded account must be the next thing written. An
    // empty account leaves the parameter without a value.
    sprintf(w, "%s/software/likeit.html?software=RavelinFTP&version=5.00MAC&appname=%s&domain=&base=ravelin&email=",
            LTarvoEndpointGet(kLTarvoWebMain), kAppName);
    char mail[260];
    DefaultMailAccount(mail);
    AppendEncoded(w, mail);
    AppendSetting(w, "ref", "Software", "Ref");
    AppendSetting(w, "svar", "Software", "SVar");
    LTrackingParametersAppendUsage(w);
    w.Terminate();
}

bool LCloseTimeTrackingCheckLongTerm()
{
    long shown = LUserSettingGet<long>("Settings", "LongTermDays", 0);
    int days = 0;
    // LongTermDays holds the day count at the last showing. With 0 stored, day 200 opens the page
    // and stores 200; that blocks it until day 365, and a stored 365 or more ends it. A user first
    // checked on day 400 sees it once, since 400 is then stored.
    if (shown > 364 || !LAppGetDaysSinceFirstInstalled(days) || days < 180 || (shown >= 180 && days < 365))
        return false;
    char url[kLCloseTimePageSize];
    LCloseTimeLongTermPageURL(url, days);
    pfnLCloseTimeOpenPage(url);
    SetNumber("Settings", "LongTermDays", days);
    return true;
}

// Uses the clock second as the draw, so the same time gives the same answer.
time_t LCloseTimeSurveyRelaunchTime(time_t now, time_t buildDate)
{
    long long t = (long long)now;
    // 1814400 seconds are 21 days. Until then after the build one second in 2 is drawn, later one
    // in 10.
    long long c = t < (long long)buildDate + 1814400 ? 2 : 10;
    if (t % c != 0)
        return 0;
    // The quotient's parity splits the drawn seconds in halves. With c = 10, 1000 gives 100, even,
    // a start in 45 seconds; 1010 gives 101, odd, a start in 172800 seconds (two days); 1005 is
    // not drawn.
    if ((t / c) % 2 == 0) {
        LUserSettingSetString("Software", "ShowSurveyNow", "1");
        return (time_t)(t + 45);
    }
    return (time_t)(t + 172800);
}

bool LCloseTimeFirstExitAfterInstallCheck(time_t now)
{
    if (IsSet("Settings", "Thanks"))
        return false;
    // Stored before the page opens, so trouble in the later steps cannot bring the page up again
    // at the next exit.
    LUserSettingSetString("Settings", "Thanks", "1");
    Open(&LCloseTimeThanksPageURL);
    if (LSVariant("FG5h")) {
        time_t when = LCloseTimeSurveyRelaunchTime(now, LDateTime::GetBuildDate().time);
        if (when) {
            char exe[PATH_MAX];
            // readlink writes no terminator; the byte held back here takes it below. Without a
            // path nothing is scheduled, but the page has been shown and the result stays true.
            ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
            if (n > 0) {
                exe[n] = 0;
                // "-surveysched" is also among the arguments that the one-week check turns away,
                // so the scheduled start does not open that page too.
                LScheduler().Add("LikeSurvey", exe, "-surveysched", when);
            }
        }
    }
    return true;
}

bool LCloseTimeThanksForTheWeekCheck(time_t now, const char* firstArgument)
{
    if (IsSet("Settings", "ThanksWeekShown"))
        return false;
    long installed = LUserSettingGet<long>("Settings", "InstallDate", 0);
    long long since = (long long)now - installed;
    // 604800 and 1209600 seconds are 7 and 14 days: exactly 7 days passes, exactly 14 does not. A
    // missing InstallDate reads as 0 and is refused, as its age would mean nothing.
    if (installed <= 0 || since < 604800 || since >= 1209600)
        return false;
    // These starts return before ThanksWeekShown is stored, so an ordinary start later in the same
    // week can still show the page.
    if (firstArgument)
        for (const char* skip : {"-sevendays", "-surveysched", "-downgrade", "-systemnotifyevent"})
            if (strcmp(firstArgument, skip) == 0)
                return false;
    LUserSettingSetString("Settings", "ThanksWeekShown", "1");
    Open(&LCloseTimeWeekPageURL);
    return true;
}

bool LCloseTimeCountRateIt()
{
    long runs = LUserSettingGet<long>("Settings", "Runs", 0);
    SetNumber("Settings", "Runs", runs + 1);
    SetNumber("Settings", "RunsSinceLastInstall", LUserSettingGet<long>("Settings", "RunsSinceLastInstall", 0) + 1);
    // Compares the count from before the increment, so 8 means that this is the ninth close. As
    // Runs goes on growing, later closes do not match.
    return runs == 8;
}

void LCloseTimeRateItPageOpen(int rating)
{
    char url[kLCloseTimePageSize];
    LCloseTimeRateItPageURL(url, rating);
    pfnLCloseTimeOpenPage(url);
}

void LCloseTimeLikeItPageOpen() { Open(&LCloseTimeLikeItPageURL); }

bool LCloseTimeSendComment(const char* text)
{
    // Characters, not bytes: UTF-8 continuation bytes do not count.
    size_t characters = 0;
    // A null text counts as 0 characters and is refused below, before strlen sees it.
    for (const char* p = text; p && *p; p++)
        if (((unsigned char)*p & 0xC0) != 0x80)
            characters++;
    // At least 11 characters are needed.
    if (characters <= 10)
        return false;
    // Percent-encoding turns a byte into at most three ("%XX"), and the page size on top leaves
    // room for the fixed fields and the usage parameters.
    std::vector<char> body(strlen(text) * 3 + kLCloseTimePageSize);
    LFixedLengthStringWriterTemplate<char> w(body.data(), body.size() - 1);
    sprintf(w, "software=RavelinFTP&version=5.00&report=COMMENT&text=COMMENT-");
    AppendEncoded(w, text);
    sprintf(w, "&language=en&platform=Mac");
    LTrackingParametersAppendUsage(w);
    w.Terminate();
    char url[1200];
    snprintf(url, sizeof url, "%s/cgi-bin/report.exe", LTarvoEndpointGet(kLTarvoReport));
    LProcessInterfaceVoid job;
    ProcessHTTPPostForm(job, url, body.data(), 23194);
    return true;
}
