/*
 * Takes URL texts apart and joins them again by plain string search, without decoding or checking
 * their characters. Splitting gives the host text to connect to and the path to request.
 * Redirections are resolved by climbing from the request URL with the parent function, whose empty
 * result marks the step above the host. The fixed buffers hold 259 characters and a terminator, so
 * lengths are tested before copying.
 */
#include "net/LHTTPURL.h"

#include <cstring>
#include <strings.h>

bool ProcessHTTPSplitHost(const char* url, char host[260], char* path, size_t pathSize)
{
    host[0] = 0;
    if (pathSize > 0)
        path[0] = 0;
    if (!url)
        return false;
    // Only the first "//" starts the host: "?next=http://other/" in a query must not move the
    // request to another server.
    const char* start = strstr(url, "//");
    start = start ? start + 2 : url;
    const char* slash = strchr(start, '/');
    size_t hostLength = slash ? (size_t)(slash - start) : strlen(start);
    bool fits = true;
    if (hostLength > 259) {
        hostLength = 259;
        fits = false;
    }
    memcpy(host, start, hostLength);
    host[hostLength] = 0;
    if (slash) {
        size_t pathLength = strlen(slash);
        // pathSize - 1 is evaluated only after pathSize is known not to be 0, since it would wrap
        // otherwise.
        if (pathSize == 0 || pathLength > pathSize - 1) {
            fits = false;
            pathLength = pathSize ? pathSize - 1 : 0;
        }
        if (pathSize > 0) {
            memcpy(path, slash, pathLength);
            path[pathLength] = 0;
        }
    }
    return fits;
}

bool LHTTPIsSecureURL(const char* url) { return url && strncasecmp(url, "https:", 6) == 0; }

bool LHTTPGetURLParent(char out[260], const char* url)
{
    out[0] = 0;
    if (!url)
        return false;
    size_t n = strlen(url);
    if (n > 259)
        return false;
    if (n >= 2 && url[n - 1] == '/' && url[n - 2] == '/')
        return false;
    memcpy(out, url, n + 1);
    if (n > 0 && out[n - 1] == '/')
        out[--n] = 0;
    char* last = strrchr(out, '/');
    // last > out guards the look at the character before it, which does not exist when the '/' is
    // the first one.
    if (!last || (last > out && last[-1] == '/')) {
        out[0] = 0;
        return true;
    }
    *last = 0;
    return true;
}

bool LHTTPResolveRedirection(LStringLongTemplate<char>& result, const char* requestURL, const char* location)
{
    if (!requestURL || !location)
        return false;
    if (strstr(location, "://"))
        return result.Append(location);
    char base[260];
    if (location[0] == '/') {
        // Scheme and host: the last non-empty parent.
        if (strlen(requestURL) > 259)
            return false;
        strcpy(base, requestURL);
        for (;;) {
            char up[260];
            if (!LHTTPGetURLParent(up, base))
                return false;
            if (!up[0])
                break;
            strcpy(base, up);
        }
        return result.Append(base) && result.Append(location);
    }
    if (strlen(requestURL) > 259)
        return false;
    strcpy(base, requestURL);
    const char* rest = location;
    for (;;) {
        if (strncmp(rest, "../", 3) == 0) {
            char up[260];
            if (!LHTTPGetURLParent(up, base) || !up[0])
                return false;
            strcpy(base, up);
            rest += 3;
        } else if (strncmp(rest, "./", 2) == 0) {
            rest += 2;
        } else {
            break;
        }
    }
    return result.Append(base) && result.Append('/') && result.Append(rest);
}
