/*
 * Finds out whether a newer program version is online and decides what to tell the user. The
 * version file is fetched and parsed by a job, and its number is kept in the settings, where a
 * later query finds it without a request. Two decision functions build on this: one gates on the
 * system version and build age, the other reports a finished job. Both reach the clock, dialogs
 * and browser through an environment object, so they run with whatever functions it holds. A job
 * result of 0 is success, and 1 is a stop.
 */
#include "services/LVersionCheck.h"

#include "services/LEmailSettings.h"
#include "services/LHelpPages.h"
#include "services/LOpenWebPage.h"
#include "services/LTarvoEndpoints.h"
#include "services/LTarvoRefData.h"

#include "LPlatformOSVersion.h"
#include "foundation/LDateTime.h"
#include "foundation/LFixedLengthStringWriterTemplate.h"
#include "foundation/LSettings.h"
#include "foundation/LURICoding.h"
#include "net/LHTTPClient.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

namespace {

const double kVersionCheckOwnVersion = 5.00;

// Guards the default runner, which is copied under this lock and called after its release.
std::mutex gVersionRunnerMutex;
LVersionCheckRunner gVersionDefaultRunner;

// The value behind key in text (searched from text on); its end in *end.
bool FindVersionValue(const char* text, const char* key, char* out, const char** end)
{
    const char* at = strstr(text, key);
    if (!at)
        return false;
    at += strlen(key);
    // The end is taken before the value is cut to 259 characters, so the next search starts behind
    // the whole value. It is set even when the value is empty and the result is false.
    size_t n = strcspn(at, "&\r\n");
    *end = at + n;
    if (n > 259)
        n = 259;
    memcpy(out, at, n);
    out[n] = 0;
    return n > 0;
}

bool ParseVersionNumber(const char* text, double& value)
{
    double v = 0;
    const char* p = text;
    bool digits = false;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p++ - '0');
        digits = true;
    }
    if (*p == '.') {
        ++p;
        double scale = 0.1;
        while (*p >= '0' && *p <= '9') {
            v += (*p++ - '0') * scale;
            scale /= 10;
            digits = true;
        }
    }
    // At least one digit is needed and nothing may follow the number: "5", ".5" and "5.01" pass,
    // while ".", "5.0.1" and "5.01 " fail. On failure value stays untouched.
    if (!digits || *p)
        return false;
    value = v;
    return true;
}

bool IsVersionSettingSet(const char* name)
{
    char value[260];
    LUserSettingGetString("Settings", name, "", value);
    // Missing, empty and "0" all count as not set.
    return value[0] && strcmp(value, "0") != 0;
}

void StoreVersionSetting(const char* name, long long value)
{
    char text[32];
    snprintf(text, sizeof text, "%lld", value);
    LUserSettingSetString("Settings", name, text);
}

// Compares whole hundredths, so the inexact product for 5.01 still becomes 501 and lies above 500,
// while 5.004 becomes 500 and does not.
bool IsAboveOwnVersion(double version) { return llround(version * 100) > llround(kVersionCheckOwnVersion * 100); }

}  // namespace

// The three keys must come in the order version, info, download, because each search starts where
// the last value ended. The info address is copied out only after all three were found, so it
// stays empty on failure; version may already be set by then. infoAddress needs room for 260
// bytes.
bool LVersionReplyParse(const char* text, double& version, char* infoAddress)
{
    infoAddress[0] = 0;
    if (!text)
        return false;
    char value[260];
    const char* end = nullptr;
    if (!FindVersionValue(text, "version=", value, &end) || !ParseVersionNumber(value, version))
        return false;
    char info[260];
    if (!FindVersionValue(end, "info=", info, &end))
        return false;
    // The download value is not handed on; it only has to be there and not be empty.
    if (!FindVersionValue(end, "download=", value, &end))
        return false;
    memcpy(infoAddress, info, strlen(info) + 1);
    return true;
}

void LVersionFileGetURL(char* out)
{
    snprintf(out, 260, "%s/versions/ravelinftp_mac.txt", LTarvoEndpointGet(kLTarvoUpdate));
}

int Process(LProcessInterface& job, LProcessCheckForVersionUpdates& check)
{
    job.SetStatus("Checking for updated version...", 0);
    job.SetStatus("This should be quick. Please wait a moment...", 1);
    job.SetProgress(0);
    // A stop is noticed here before the request goes out; 1 is the result that
    // LAboutCheckOSVersionWith takes as a stop.
    if (job.IsToStop())
        return 1;
    char url[260];
    LVersionFileGetURL(url);
    char reply[kLVersionFileReplySize];
    reply[0] = 0;
    const int result = ProcessHTTPGet(job, url, reply, sizeof reply, kLVersionFileLimit);
    if (result != 0)
        return result;
    if (LHTTPGetReturnCode(reply) != 200)
        return 2;
    const char* body = strstr(reply, "\r\n\r\n");
    if (!LVersionReplyParse(body ? body + 4 : reply, check.onlineVersion, check.infoAddress))
        return 2;
    job.SetProgress(1.0);
    return 0;
}

void LVersionCheckSetDefaultRunner(LVersionCheckRunner runner)
{
    std::lock_guard<std::mutex> lock(gVersionRunnerMutex);
    gVersionDefaultRunner = runner;
}

int LAboutAppUpdateVersionGet(double& version, const LVersionCheckRunner& runner)
{
    const int stored = LUserSettingGet<int>("Settings", "NewerVersion", 0);
    // A stored 501 answers 5.01 at once. A number not above the program's own, as after an update
    // to that version, is passed over and the job runs again.
    if (stored != 0 && stored > llround(kVersionCheckOwnVersion * 100)) {
        version = stored / 100.0;
        return 0;
    }
    // The caller's runner goes first, then the default one; with neither, the job runs right here
    // with an interface that shows nothing.
    LVersionCheckRunner run = runner;
    if (!run) {
        std::lock_guard<std::mutex> lock(gVersionRunnerMutex);
        run = gVersionDefaultRunner;
    }
    LProcessCheckForVersionUpdates check;
    int result;
    if (run) {
        result = run(check);
    } else {
        LProcessInterfaceVoid job;
        result = Process(job, check);
    }
    // A failed run returns before the store, so NewerVersion keeps its earlier number.
    if (result != 0)
        return result;
    // Hundredths rounded: 5.01 is 500.99999... times 100.
    StoreVersionSetting("NewerVersion", llround(check.onlineVersion * 100));
    version = check.onlineVersion;
    return 0;
}

std::string LAboutWebSiteName()
{
    const char* base = LTarvoEndpointGet(kLTarvoWebMain);
    const char* host = strstr(base, "://");
    // Drops the scheme, and the line below ends the name at the first '/'; a base without "://" is
    // read from its start.
    host = host ? host + 3 : base;
    return std::string(host, strcspn(host, "/"));
}

void LAboutProductPageGetURL(char* out) { LGetTarvoWebPageURL(out, "+ravelinftp"); }

void LAboutNewsletterGetURL(char* out, const char* mailAccount)
{
    LFixedLengthStringWriterTemplate<char> writer(out, 259);
    // The application name is already percent-encoded and goes in as an argument, so its '%' is
    // not read as a format.
    sprintf(writer, "%s/software/newsletter.html?software=RavelinFTP&appname=%s&version=5.00MAC",
            LTarvoEndpointGet(kLTarvoWebMain), "Ravelin%20FTP");
    if (mailAccount && *mailAccount) {
        sprintf(writer, "&email=");
        for (const char* p = mailAccount; *p; ++p)
            LURIEncodeToWriterDirect(writer, *p);
    }
    writer.Terminate();
}

// True lets the caller go on. False means that the online query was stopped, that the system is
// unfit and a newer version exists, or that the user chose to get the new version.
bool LAboutCheckOSVersionWith(bool strict, const LVersionCheckEnvironment& env)
{
    const bool crashFlag = IsVersionSettingSet("VersionCheckAfterCrash");
    // The flag is read and then deleted at once, so one crash leads to one forced check at most.
    LUserSettingDeleteItem("Settings", "VersionCheckAfterCrash");
    // Major times 100 plus minor: system 14.6 gives 1406, the form in which OSCheck is stored.
    const unsigned v = env.osMajor * 100 + env.osMinor;
    const LDateTime build((time_t)env.buildDate);
    const int64_t lastCrashCheck = LUserSettingGet<long>("Settings", "LastCrashCheck", 0);

    bool check = false;
    const bool youngBuild = env.now < (int64_t)build.AdjustByMonths(6).time;
    // 2419200 seconds are 28 days. A stored time later than now does not count as recent.
    const bool recentCrashCheck = lastCrashCheck <= env.now && env.now - lastCrashCheck < 2419200;
    // A crash forces the check unless the build is under six months old and the last crash check
    // was recent as well. A forced check passes over the two gates below.
    if (!(youngBuild && recentCrashCheck) && crashFlag) {
        StoreVersionSetting("LastCrashCheck", env.now);
        check = true;
    }
    if (!check) {
        if (env.now < (int64_t)build.AdjustByMonths(18).time)
            return true;
        // OSCheck holds the system version already dealt with, so the question comes up again once
        // the system changes.
        if (LUserSettingGet<int>("Settings", "OSCheck", 0) == (int)v)
            return true;
    }

    // With strict, 14.6 still fits, while 14.7 and 15.0 do not.
    const bool unfit = strict && (env.osMajor > 14 || (env.osMajor == 14 && env.osMinor > 6));
    // A system released 60 months ago or more ends the check here, unless it is unfit. INT64_MAX
    // is kept away from the month arithmetic.
    if (!unfit && env.osReleaseDate != INT64_MAX &&
        (int64_t)LDateTime((time_t)env.osReleaseDate).AdjustByMonths(60).time <= env.now)
        return true;

    double online = 0;
    const int result = env.getOnlineVersion ? env.getOnlineVersion(online) : 2;
    if (result == 1)
        return false;
    // Other failures let the program go on without storing OSCheck, so a later call may ask again.
    if (result != 0)
        return true;
    if (!IsAboveOwnVersion(online)) {
        StoreVersionSetting("OSCheck", v);
        return true;
    }
    char page[260];
    LAboutProductPageGetURL(page);
    // This branch neither stores OSCheck nor looks at PromptUpdateDisabled, so the message can
    // return at the next call, and either button ends in false.
    if (unfit) {
        char text[1024];
        snprintf(text, sizeof text,
                 "This version of %s (v %s) will only work on macOS %s or earlier. A newer version is available "
                 "for download on %s.",
                 "Ravelin FTP File Transfer Software", "5.00", "14.6", LAboutWebSiteName().c_str());
        const int button = env.alert ? env.alert({"Updated Version Required", text, {"Get New Version", "Cancel"}}) : 1;
        if (button == 0 && env.openPage)
            env.openPage(page);
        return false;
    }
    // Stored before the prompt, so "Maybe later" also settles the matter for this system version,
    // until a crash forces a check.
    StoreVersionSetting("OSCheck", v);
    if (IsVersionSettingSet("PromptUpdateDisabled"))
        return true;
    const std::string text = "New features and bug fixes have been added to Ravelin FTP.\r\n\r\nThe new version can be "
                             "downloaded from the Tarvo Software web site, " +
                             LAboutWebSiteName() + ".";
    const int button = env.alert ? env.alert({"Updated Version Available", text, {"Get New Version", "Maybe later"}}) : 1;
    if (button == 0) {
        if (env.openPage)
            env.openPage(page);
        return false;
    }
    return true;
}

void LAboutCheckForVersionUpdateWith(int jobResult, const LProcessCheckForVersionUpdates& check,
                                     const LVersionCheckEnvironment& env)
{
    // A stopped job, result 1, gets the same message as a failed one.
    if (jobResult != 0) {
        if (env.alert)
            env.alert({"No Version Information",
                       "Online version information for Ravelin FTP is not currently available.",
                       {"OK"}});
        return;
    }
    if (!IsAboveOwnVersion(check.onlineVersion)) {
        const int button =
            env.alert ? env.alert({"Version Current",
                                   "You are using the current version.\r\n\r\nSign up to the Tarvo Version Update "
                                   "Newsletter today to be notified of future releases.",
                                   {"Sign Up", "Maybe Later"}})
                      : 1;
        if (button == 0 && env.openPage) {
            char url[260];
            LAboutNewsletterGetURL(url, env.mailAccount.c_str());
            env.openPage(url);
        }
        // Offered whichever button was chosen above; without a chooser, -1 matches neither id and
        // opens nothing.
        const int choice =
            env.choose ? env.choose("Follow Tarvo Software Releases",
                                    "Sign up to follow Tarvo Software for automatic, instant program release "
                                    "notifications of new versions.",
                                    {{5001, "Follow version updates on Facebook", "Select if you have a Facebook account"},
                                     {5002, "Follow version updates on Twitter", "Select if you have a Twitter account"}})
                       : -1;
        if (env.openPage && choice == 5001)
            env.openPage(LTarvoEndpointGet(kLTarvoShareFacebookPage));
        else if (env.openPage && choice == 5002)
            env.openPage(LTarvoEndpointGet(kLTarvoShareTwitterPage));
        return;
    }
    // The setting silences only the news of a newer version; the messages above appear regardless.
    if (IsVersionSettingSet("PromptUpdateDisabled"))
        return;
    const int button = env.alert ? env.alert({"Updated Version Available",
                                              "An updated version of Ravelin FTP is now available for download "
                                              "online. Do you want to see more information about the new version?",
                                              {"View", "Cancel"}})
                                 : 1;
    // This address comes from the server's reply, not from the build or the endpoint settings, and
    // so takes the outside opener instead of openPage.
    if (button == 0 && env.openOutsidePage)
        env.openOutsidePage(check.infoAddress);
}

namespace {
std::mutex gVersionPresenterMutex;
std::function<int(const LVersionAlert&)> gVersionAlert;
std::function<int(const std::string&, const std::string&, const std::vector<LVersionChoice>&)> gVersionChoose;
}  // namespace

void LVersionCheckSetPresenters(std::function<int(const LVersionAlert&)> alert,
                                std::function<int(const std::string&, const std::string&,
                                                  const std::vector<LVersionChoice>&)>
                                    choose)
{
    std::lock_guard<std::mutex> lock(gVersionPresenterMutex);
    gVersionAlert = alert;
    gVersionChoose = choose;
}

LVersionCheckEnvironment LVersionCheckEnvironmentGet()
{
    LVersionCheckEnvironment env;
    env.now = (int64_t)time(nullptr);
    env.buildDate = (int64_t)LDateTime::GetBuildDate().time;
    unsigned char major = 0, minor = 0, patch = 0;
    LGetOSVersion(major, minor, patch);
    env.osMajor = major;
    env.osMinor = minor;
    env.osReleaseDate = (int64_t)LDateTime::OSReleaseDate().time;
    env.getOnlineVersion = [](double& version) { return LAboutAppUpdateVersionGet(version); };
    env.openPage = [](const char* address) { LOpenWebPage(address); };
    env.openOutsidePage = [](const char* address) { LOpenWebPageChecked(address); };
    char server[260], account[260];
    LEmailGetDefaultSettingsAppleMail(server, account);
    env.mailAccount = account;
    // Held until the return, so alert and choose are copied as one pair; presenters set later do
    // not change an environment already made.
    std::lock_guard<std::mutex> lock(gVersionPresenterMutex);
    // Without a presenter the last button is the answer: 1 for "Get New Version" and "Cancel", 0
    // for a lone "OK". The choose function may stay empty, which its caller tests.
    env.alert = gVersionAlert ? gVersionAlert : [](const LVersionAlert& a) { return (int)a.buttons.size() - 1; };
    env.choose = gVersionChoose;
    return env;
}

bool LAboutCheckOSVersion(bool strict) { return LAboutCheckOSVersionWith(strict, LVersionCheckEnvironmentGet()); }
