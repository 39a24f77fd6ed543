// File URL rendering and parsing.
#include "LPlatformFileURL.h"

#include <string.h>

static bool LFileURLAllowedInPath(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // strchr also finds the terminating NUL of its list, so 0 is ruled out first.
    return c != 0 && strchr("-._~!$&'()*+,;=:@/", c) != nullptr;
}

bool LFileURLFromPath(const char* path, std::string* url)
{
    url->clear();
    if (path == nullptr || path[0] != '/') return false;
    static const char kHex[] = "0123456789ABCDEF";
    url->assign("file://");
    for (const unsigned char* p = (const unsigned char*)path; *p; ++p) {
        if (LFileURLAllowedInPath(*p)) {
            url->push_back((char)*p);
        } else {
            url->push_back('%');
            url->push_back(kHex[*p >> 4]);
            url->push_back(kHex[*p & 15]);
        }
    }
    return true;
}

static int LFileURLHexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool LFileURLToPath(const char* bytes, size_t length, char* out)
{
    out[0] = 0;
    if (bytes == nullptr) return false;
    static const char kLocal[] = "file://localhost";
    static const char kPlain[] = "file://";
    size_t at;
    if (length >= sizeof kLocal - 1 && memcmp(bytes, kLocal, sizeof kLocal - 1) == 0 &&
        (length == sizeof kLocal - 1 || bytes[sizeof kLocal - 1] == '/'))
        at = sizeof kLocal - 1;
    else if (length >= sizeof kPlain - 1 && memcmp(bytes, kPlain, sizeof kPlain - 1) == 0)
        at = sizeof kPlain - 1;
    else
        return false;
    // What follows the scheme must be the path itself: anything else names another host.
    if (at >= length || bytes[at] != '/') return false;
    size_t n = 0;
    for (size_t i = at; i < length; ++i) {
        int c = (unsigned char)bytes[i];
        if (c == '%') {
            // Both digits must lie within length, since bytes need not be terminated. "%41" gives
            // 4 * 16 + 1 = 65, "A".
            int hi = i + 2 < length ? LFileURLHexValue(bytes[i + 1]) : -1;
            int lo = i + 2 < length ? LFileURLHexValue(bytes[i + 2]) : -1;
            if (hi < 0 || lo < 0) {
                out[0] = 0;
                return false;
            }
            c = hi * 16 + lo;
            i += 2;
        }
        // Tested after decoding, so "%00" is refused like a raw NUL. Stopping at 259 keeps the
        // last of the 260 bytes for the terminator.
        if (c == 0 || n >= 259) {
            out[0] = 0;
            return false;
        }
        out[n++] = (char)c;
    }
    out[n] = 0;
    return true;
}
