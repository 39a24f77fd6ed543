// The version-update check: the maker's version file on its update host, the About box's check
// and the start-up check of the build's age and the running system.
//
// The decisions are written over an environment of callbacks (clock, versions, the online
// version, alerts, the choice dialog, the page opener), so that they run without a display; the
// windowed forms fill it with the progress window and the alerts.
#pragma once

#include "foundation/LProcessInterface.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum {
    kLVersionFileLimit = 17048,     // ms
    kLVersionFileReplySize = 2048,  // bytes
};

// The check job's record.
struct LProcessCheckForVersionUpdates {
    double onlineVersion = 0;
    char infoAddress[260] = {};
};

// Fetches the version file (HTTPS, certificate checked) and reads it: 0 done, 1 stopped, 2 failed
// (also for an answer other than 200 or a reply without the three values).
int Process(LProcessInterface& job, LProcessCheckForVersionUpdates& check);

// Reads "version=", then behind it "info=", then behind that "download=" (each value up to the next
// '&', line end or the end; at most 259 characters). False when one is missing or empty, or the
// version is not a decimal number.
bool LVersionReplyParse(const char* text, double& version, char* infoAddress);
// The version file's address (260 bytes).
void LVersionFileGetURL(char* out);

// Runs the check job (in the progress window when there is one); the job's result.
typedef std::function<int(LProcessCheckForVersionUpdates&)> LVersionCheckRunner;
// The runner LAboutAppUpdateVersionGet uses when given none. Default: the job on a job
// interface that never stops.
void LVersionCheckSetDefaultRunner(LVersionCheckRunner runner);

// The online version: the stored Settings/NewerVersion when it is above 5.00, else asked
// (stored as hundredths on success). 0 known, 1 stopped, 2 failed.
int LAboutAppUpdateVersionGet(double& version, const LVersionCheckRunner& runner = nullptr);

// An alert of the checks: title, text and buttons (the first is the default).
struct LVersionAlert {
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
};

// A choice of the choice dialog: its id, text and hint.
struct LVersionChoice {
    int id;
    std::string text;
    std::string hint;
};

struct LVersionCheckEnvironment {
    int64_t now = 0;        // seconds since 1970
    int64_t buildDate = 0;  // the program's build day
    unsigned osMajor = 0, osMinor = 0;
    int64_t osReleaseDate = 0;                       // the running system's release day (INT64_MAX: unknown)
    std::function<int(double&)> getOnlineVersion;    // as LAboutAppUpdateVersionGet
    std::function<int(const LVersionAlert&)> alert;  // the index of the button pressed
    // The choice dialog: the id of the choice taken, or -1.
    std::function<int(const std::string& title, const std::string& text,
                      const std::vector<LVersionChoice>& choices)>
        choose;
    std::function<void(const char* address)> openPage;         // a page the program built
    std::function<void(const char* address)> openOutsidePage;  // an address from the reply
    std::string mailAccount;                                   // the default mail account, "" when unknown
};

// The start-up check; false means the program must end.
bool LAboutCheckOSVersionWith(bool strict, const LVersionCheckEnvironment& env);
// The About box's check: the job's result and record are given (runs the alerts and choices).
void LAboutCheckForVersionUpdateWith(int jobResult, const LProcessCheckForVersionUpdates& check,
                                     const LVersionCheckEnvironment& env);

// The newsletter page (out 260 bytes), the mail account percent-encoded.
void LAboutNewsletterGetURL(char* out, const char* mailAccount);
// The product's page on the main web host (260 bytes).
void LAboutProductPageGetURL(char* out);
// The maker's web site as the alerts name it (the main web host's name).
std::string LAboutWebSiteName();

// The alerts and the choice dialog of the running program (set by the window layer). Without
// them an alert answers its last button and the choice dialog -1.
void LVersionCheckSetPresenters(std::function<int(const LVersionAlert&)> alert,
                                std::function<int(const std::string&, const std::string&,
                                                  const std::vector<LVersionChoice>&)>
                                    choose);
// The running program's environment: the wall clock, the build day, the running system and its
// release day, LAboutAppUpdateVersionGet, LOpenWebPage for the program's pages and
// LOpenWebPageChecked for the reply's address, the default mail account and the presenters above.
LVersionCheckEnvironment LVersionCheckEnvironmentGet();
// The start-up check over that environment; false means the program must end.
bool LAboutCheckOSVersion(bool strict);
