/*
 * Builds web and file addresses in buffers supplied by the caller and hands them to LOpenWebPage.
 * The web addresses go through fixed-length writers, which need Terminate after the last piece.
 * Help topics try the bundled page first and fall back to the online one. Menu links and feedback
 * have their own address builders.
 */
#include "services/LHelpPages.h"

#include "services/LOpenWebPage.h"
#include "services/LTarvoEndpoints.h"
#include "services/LTrackingParameters.h"
#include "services/LUsageDays.h"

#include "foundation/LFile.h"
#include "foundation/LFixedLengthStringWriterTemplate.h"
#include "foundation/LSettings.h"
#include "foundation/LURICoding.h"

#include <cstdio>
#include <cstring>
#include <string>

void LGetTarvoWebPageURL(char* out, const char* pageKey)
{
    // "+buy" gives "/buy.html" on the main host with the sign skipped, and "buy" gives the same
    // page name on the second host.
    const bool main = pageKey && pageKey[0] == '+';
    LFixedLengthStringWriterTemplate<char> writer(out, 259);
    sprintf(writer, "%s/%s.html", LTarvoEndpointGet(main ? kLTarvoWebMain : kLTarvoWebSecond),
            pageKey ? pageKey + (main ? 1 : 0) : "");
    writer.Terminate();
}

void LHelpGetOnlineHelpPageURL(char* out, const char* topic, bool beta)
{
    LFixedLengthStringWriterTemplate<char> writer(out, kLHelpPageAddressSize - 1);
    sprintf(writer, "%s/help/en/%s/mac%s/%s.html", LTarvoEndpointGet(kLTarvoHelp), "ravelinftp", beta ? "/beta" : "",
            topic ? topic : "");
    if (!beta) {
        LTrackingParametersAppendCommon(writer);
        LTrackingParametersAppendUsage(writer);
        int days = 0;
        LAppGetDaysSinceFirstInstalled(days);
        // One is added to the stored count, so a missing Runs setting is sent as runs=1.
        sprintf(writer, "&days=%d&runs=%d", days, LUserSettingGet<int>("Settings", "Runs", 0) + 1);
    }
    writer.Terminate();
}

void LHelpGetHelpPageFilePath(char* out, const char* topic)
{
    char folder[260];
    // A topic containing a slash is not looked up in the help folder and goes straight to the
    // online address.
    if (topic && !strchr(topic, '/') && LFile::GetHelpFolder(folder)) {
        char path[kLHelpPageAddressSize];
        const int n = snprintf(path, sizeof path, "%s/%s.html", folder, topic);
        // A path cut by snprintf is not tested, since it could name a different file.
        if (n > 0 && n < (int)sizeof path && LFile::TestFileExists(path)) {
            snprintf(out, kLHelpPageAddressSize, "file://%s", path);
            return;
        }
    }
    LHelpGetOnlineHelpPageURL(out, topic, false);
}

void LOpenHelpPage(NSView*, const char* topic)
{
    char count[32];
    snprintf(count, sizeof count, "%d", LUserSettingGet<int>("Software", "HelpOpens", 0) + 1);
    LUserSettingSetString("Software", "HelpOpens", count);
    // One buffer per thread keeps the 8,194 bytes off the stack; the next call on the same thread
    // overwrites it.
    static thread_local char address[kLHelpPageAddressSize];
    LHelpGetHelpPageFilePath(address, topic);
    if (address[0])
        LOpenWebPage(address);
}

void LHelpGetFeedbackURL(char* out, const char* text)
{
    // Collects the whole encoded text without a limit, so that the cut below can see where escapes
    // begin.
    struct {
        std::string text;
        void Write(char c) { text += c; }
        size_t GetLength() const { return text.size(); }
    } writerAll;
    for (const char* p = text ? text : ""; *p; ++p)
        LURIEncodeToWriterDirect(writerAll, *p);
    std::string& encoded = writerAll.text;
    if (encoded.size() > 259) {
        // At most 259 characters, and never half an escape.
        size_t cut = 259;
        // With 259 characters kept, a '%' at index 258 has lost both digits and one at index 257
        // its second, so the cut moves to 258 or 257.
        if (encoded[cut - 1] == '%')
            cut -= 1;
        else if (encoded[cut - 2] == '%')
            cut -= 2;
        encoded.resize(cut);
    }
    LFixedLengthStringWriterTemplate<char> writer(out, 259);
    sprintf(writer, "%s/suggestions/index.html?software=RavelinFTP&version=5.00MAC",
            LTarvoEndpointGet(kLTarvoWebSecond));
    if (!encoded.empty())
        sprintf(writer, "&suggestion=%s", encoded.c_str());
    writer.Terminate();
}

void LHelpSendFeedback(const char* text)
{
    char url[260];
    LHelpGetFeedbackURL(url, text);
    LOpenWebPage(url);
}

bool LHelpLinks::_HandleCommand(int commandId)
{
    const int i = commandId - kLHelpLinksFirstCommand;
    // With two links, 9021 and 9022 are answered and 9023 gives index 2 and false. The negative
    // test has to precede the cast to size_t.
    if (i < 0 || (size_t)i >= links.size())
        return false;
    char url[260];
    LGetTarvoWebPageURL(url, links[(size_t)i].second.c_str());
    LOpenWebPage(url);
    return true;
}
