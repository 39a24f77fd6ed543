/*
 * Supplies the services' web addresses and the share application id by index. The first
 * LTarvoEndpointGet copies the built-in table into EndpointsState and lays the file named by
 * RAVELIN_FTP_ENDPOINTS over it; later calls read the stored strings. LTarvoEndpointsReload
 * repeats the load under the same mutex. A line that is not accepted is logged and skipped, so its
 * endpoint keeps the value it had.
 */
#include "services/LTarvoEndpoints.h"

#include "services/LTarvoEndpointsBuild.h"

#include "foundation/LLog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

// Must be in the order of kEndpointsBuilt, since one index serves both tables; a name moved alone
// would send its override to another endpoint.
const char* const kLTarvoEndpointNames[kLTarvoEndpointCount] = {
    "web-main",
    "web-second",
    "secure",
    "help",
    "update",
    "report",
    "search",
    "crash-upload",
    "download-1",
    "download-2",
    "facebook",
    "facebook-home",
    "twitter",
    "linkedin",
    "facebook-app-id",
    "facebook-page",
    "twitter-page",
};

namespace {

const char* const kEndpointsBuilt[kLTarvoEndpointCount] = {
    RAVELIN_TARVO_WEB_MAIN,
    RAVELIN_TARVO_WEB_SECOND,
    RAVELIN_TARVO_SECURE,
    RAVELIN_TARVO_HELP,
    RAVELIN_TARVO_UPDATE,
    RAVELIN_TARVO_REPORT,
    RAVELIN_TARVO_SEARCH,
    RAVELIN_TARVO_CRASH_UPLOAD,
    RAVELIN_TARVO_DOWNLOAD_1,
    RAVELIN_TARVO_DOWNLOAD_2,
    RAVELIN_SHARE_FACEBOOK,
    RAVELIN_SHARE_FACEBOOK_HOME,
    RAVELIN_SHARE_TWITTER,
    RAVELIN_SHARE_LINKEDIN,
    RAVELIN_SHARE_FACEBOOK_APP_ID,
    RAVELIN_SHARE_FACEBOOK_PAGE,
    RAVELIN_SHARE_TWITTER_PAGE,
};

// Made at the first use, so that a use during another file's static initialisation is safe.
struct EndpointsState {
    std::mutex mutex;
    bool loaded = false;
    std::string values[kLTarvoEndpointCount];
};

EndpointsState& Endpoints()
{
    // Never deleted, so a call during static destruction at exit still finds it.
    static EndpointsState* state = new EndpointsState;
    return *state;
}

std::string EndpointsTrim(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r'))
        --b;
    return s.substr(a, b - a);
}

bool IsValidEndpointValue(int which, const std::string& v)
{
    if (v.empty())
        return false;
    if (which == kLTarvoShareFacebookAppId) {
        for (char c : v)
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
                return false;
        return true;
    }
    if (v.compare(0, 8, "https://") != 0 || v.size() == 8)
        return false;
    // c is unsigned so that bytes from 128 up pass; as negative chars they would count as below
    // the space.
    for (unsigned char c : v)
        if (c <= ' ' || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' || c == 127)
            return false;
    return true;
}

// The caller must hold the mutex. Calling LTarvoEndpointGet from here would lock it a second time,
// which std::mutex does not allow.
void LoadEndpointsLocked()
{
    // Starting from the built-in values makes a reload drop overrides that are no longer in the
    // file.
    for (int i = 0; i < kLTarvoEndpointCount; ++i)
        Endpoints().values[i] = kEndpointsBuilt[i];
    // Set before the file is opened, so a file that cannot be read is not tried again at each
    // call.
    Endpoints().loaded = true;
    const char* path = getenv("RAVELIN_FTP_ENDPOINTS");
    if (!path || !*path)
        return;
    FILE* f = fopen(path, "r");
    if (!f) {
        LOGERRORF("Endpoint overrides: cannot read %s", path);
        return;
    }
    char line[2048];
    int number = 0;
    while (fgets(line, sizeof line, f)) {
        ++number;
        std::string text = EndpointsTrim(std::string(line, strcspn(line, "\n")));
        if (text.empty() || text[0] == '#')
            continue;
        // The first '=' divides the line, so a value may contain more of them.
        const size_t eq = text.find('=');
        if (eq == std::string::npos) {
            LOGERRORF("Endpoint overrides: line %d has no '='", number);
            continue;
        }
        const std::string name = EndpointsTrim(text.substr(0, eq));
        const std::string value = EndpointsTrim(text.substr(eq + 1));
        int which = -1;
        for (int i = 0; i < kLTarvoEndpointCount; ++i)
            if (name == kLTarvoEndpointNames[i])
                which = i;
        if (which < 0) {
            LOGERRORF("Endpoint overrides: line %d names no endpoint", number);
            continue;
        }
        if (!IsValidEndpointValue(which, value)) {
            LOGERRORF("Endpoint overrides: line %d: the value of %s is not accepted", number, name.c_str());
            continue;
        }
        std::string v = value;
        if (which != kLTarvoShareFacebookHome)
            while (v.size() > 9 && v.back() == '/')
                v.pop_back();
        Endpoints().values[which] = v;
    }
    fclose(f);
}

}  // namespace

const char* LTarvoEndpointGet(LTarvoEndpoint which)
{
    if ((int)which < 0 || which >= kLTarvoEndpointCount)
        return "";
    std::lock_guard<std::mutex> lock(Endpoints().mutex);
    if (!Endpoints().loaded)
        LoadEndpointsLocked();
    // The pointer leads into the stored string, so copy the text if it must outlast a call of
    // LTarvoEndpointsReload.
    return Endpoints().values[which].c_str();
}

const char* LTarvoEndpointGetBuilt(LTarvoEndpoint which)
{
    if ((int)which < 0 || which >= kLTarvoEndpointCount)
        return "";
    // Needs no lock, because the table is constant; overrides do not show here.
    return kEndpointsBuilt[which];
}

void LTarvoEndpointsReload()
{
    std::lock_guard<std::mutex> lock(Endpoints().mutex);
    LoadEndpointsLocked();
}

const char* LTarvoTrackingProductClass() { return RAVELIN_TRACKING_PCLASS; }
