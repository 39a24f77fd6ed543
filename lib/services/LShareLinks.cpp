/*
 * Turns a toolbar share command into a web address and opens it. LShareHandleCommand supplies the
 * buffer, LShareGetPageURL fills it from the endpoint table, and the page is opened only when the
 * command was one of the four known.
 */
#include "services/LShareLinks.h"

#include "services/LOpenWebPage.h"
#include "services/LTarvoEndpoints.h"

#include "foundation/LFixedLengthStringWriterTemplate.h"
#include "foundation/LURICoding.h"

#include <cstring>

namespace {

// "https://x" written as "https%3A%2F%2Fx": the scheme's colon and slashes encoded, the rest as it is.
void WriteShareSchemeEncoded(LFixedLengthStringWriterTemplate<char>& writer, const char* url)
{
    const char* rest = strstr(url, "://");
    if (!rest) {
        sprintf(writer, "%s", url);
        return;
    }
    for (const char* p = url; p < rest; ++p)
        writer.Write(*p);
    sprintf(writer, "%%3A%%2F%%2F%s", rest + 3);
}

}  // namespace

bool LShareGetPageURL(int commandId, const char* shareAddress, char* out)
{
    const char* a = shareAddress ? shareAddress : "";
    // Emptied first, so that an unknown command leaves an empty string and not old bytes.
    out[0] = 0;
    switch (commandId) {
    case kLShareCommandFacebook: {
        LFixedLengthStringWriterTemplate<char> writer(out, 259);
        // The scheme is written here, already encoded, because the share address comes without
        // one: "a.b" gives "href=https%3A%2F%2Fa.b".
        sprintf(writer, "%s/v4.0/dialog/share?app_id=%s&display=page&href=https%%3A%%2F%%2F%s&redirect_uri=",
                LTarvoEndpointGet(kLTarvoShareFacebook), LTarvoEndpointGet(kLTarvoShareFacebookAppId), a);
        WriteShareSchemeEncoded(writer, LTarvoEndpointGet(kLTarvoShareFacebookHome));
        writer.Terminate();
        return true;
    }
    case kLShareCommandTwitter: {
        LFixedLengthStringWriterTemplate<char> writer(out, 2047);
        sprintf(writer, "%s/?status=", LTarvoEndpointGet(kLTarvoShareTwitter));
        // The sentence holds spaces and a colon, so it is encoded character by character; the
        // address after it is added as it is.
        for (const char* p = "I just downloaded Ravelin FTP File Transfer Software. Try it here: "; *p; ++p)
            LURIEncodeToWriterDirect(writer, *p);
        sprintf(writer, "%s", a);
        writer.Terminate();
        return true;
    }
    case kLShareCommandLinkedIn: {
        LFixedLengthStringWriterTemplate<char> writer(out, 259);
        sprintf(writer, "%s/shareArticle?url=%s&title=Tarvo+Software&mini=true",
                LTarvoEndpointGet(kLTarvoShareLinkedIn), a);
        writer.Terminate();
        return true;
    }
    case kLShareCommandFacebookPage: {
        LFixedLengthStringWriterTemplate<char> writer(out, 259);
        sprintf(writer, "%s", LTarvoEndpointGet(kLTarvoShareFacebookPage));
        writer.Terminate();
        return true;
    }
    default:
        return false;
    }
}

bool LShareHandleCommand(int commandId, const char* shareAddress)
{
    char url[kLShareAddressSize];
    if (!LShareGetPageURL(commandId, shareAddress, url))
        return false;
    LOpenWebPage(url);
    return true;
}
