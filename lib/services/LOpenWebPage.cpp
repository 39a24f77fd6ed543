/*
 * Turns an address into a valid URL and hands it to xdg-open without waiting for it. LOpenWebPage
 * takes addresses the program built, including local paths, and goes through LOpenWebPageGetURL to
 * complete them. LOpenWebPageChecked accepts only http and https and skips that completion, so a
 * path from outside never becomes a file URL. Both end in RunWebOpener, and the text passes
 * through a buffer of kLWebPageAddressSize bytes.
 */
#include <fcntl.h>
#include <unistd.h>
#include "services/LOpenWebPage.h"

#include "foundation/LLog.h"
#include "foundation/LProcessSpawn.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <thread>

namespace {

bool IsURLUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Characters a URL may hold as they are (RFC 3986: unreserved, reserved and '%').
bool IsURLCharacter(unsigned char c) { return IsURLUnreserved(c) || (c && strchr("!*'();:@&=+$,/?%#[]", c)); }

// A URL: a scheme ("letter *( letter / digit / + - . )" then ':'), only URL characters, and
// every '%' followed by two hexadecimal digits.
bool IsValidWebURL(const char* text)
{
    if (!text || !((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')))
        return false;
    size_t i = 1;
    while (isalnum((unsigned char)text[i]) || text[i] == '+' || text[i] == '-' || text[i] == '.')
        ++i;
    if (text[i] != ':')
        return false;
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
        if (!IsURLCharacter(*p))
            return false;
        // The second digit is looked at only if the first is one, so a '%' at the end of the text
        // does not read past the terminator.
        if (*p == '%' && !(isxdigit(p[1]) && isxdigit(p[2])))
            return false;
    }
    return true;
}

bool CopyWebAddress(char* out, const std::string& text)
{
    // The size includes the terminator, so the longest address is 8193 characters; a longer one is
    // refused, not cut.
    if (text.size() >= kLWebPageAddressSize)
        return false;
    memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

void RunWebOpener(const char* url)
{
    const char* argv[] = {"xdg-open", url, nullptr};
    pid_t pid;
    // The opener reads nothing of ours.
    int none = open("/dev/null", O_RDONLY | O_CLOEXEC);
    bool started = LProcessSpawn(pid, "xdg-open", argv, none, -1);
    if (none >= 0)
        close(none);
    if (!started) {
        LOGERROR("Opening a web page: xdg-open could not be started");
        return;
    }
    // The child has to be waited for or it would remain as a zombie; the detached thread does this
    // while the caller goes on. pid is captured by value because this function returns first.
    std::thread([pid] {
        int status;
        LProcessWaitChild(pid, status);
    }).detach();
}

// A file URL for a local path: bytes other than unreserved ones and '/' escaped.
std::string MakeFileURL(const char* path)
{
    std::string url = "file://";
    static const char hex[] = "0123456789ABCDEF";
    for (const unsigned char* p = (const unsigned char*)path; *p; ++p) {
        if (IsURLUnreserved(*p) || *p == '/') {
            url += (char)*p;
        } else {
            url += '%';
            url += hex[*p >> 4];
            url += hex[*p & 15];
        }
    }
    return url;
}

}  // namespace

bool LCreateURLText(const char* text, char* out)
{
    out[0] = 0;
    if (!text)
        return false;
    if (IsValidWebURL(text))
        return CopyWebAddress(out, text);
    static const char hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
        if (IsURLUnreserved(*p) || strchr("!*'\"();:@&=+$,/?%#[]", *p)) {
            escaped += (char)*p;
        } else {
            escaped += '%';
            escaped += hex[*p >> 4];
            escaped += hex[*p & 15];
        }
    }
    // Escaping cannot supply a scheme or mend a '%' without two hex digits, so the result is
    // checked again.
    if (!IsValidWebURL(escaped.c_str()))
        return false;
    return CopyWebAddress(out, escaped);
}

bool LOpenWebPageGetURL(const char* address, char* out)
{
    out[0] = 0;
    if (!address || !*address)
        return false;
    if (strncmp(address, "file://", 7) == 0)
        return CopyWebAddress(out, MakeFileURL(address + 7));
    if (address[0] == '/')
        return CopyWebAddress(out, MakeFileURL(address));
    std::string text = address;
    if (!strstr(address, "://"))
        text = "https://" + text;
    if (text.size() >= kLWebPageAddressSize)
        text.resize(kLWebPageAddressSize - 1);
    return LCreateURLText(text.c_str(), out);
}

void LOpenWebPage(const char* address)
{
    char url[kLWebPageAddressSize];
    if (LOpenWebPageGetURL(address, url))
        RunWebOpener(url);
}

void LOpenWebPageChecked(const char* address)
{
    char url[kLWebPageAddressSize];
    // The scheme is compared without regard to case, and a null address fails here before
    // LCreateURLText is called.
    const bool web = address && (strncasecmp(address, "http://", 7) == 0 || strncasecmp(address, "https://", 8) == 0);
    if (!web || !LCreateURLText(address, url)) {
        LOGWARN("A web page address from outside was not opened: it is not an http or https URL");
        return;
    }
    RunWebOpener(url);
}
