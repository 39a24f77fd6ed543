// URL texts of the HTTP client: "http://host[:port]/path?query" and "https://...".
#pragma once

#include "foundation/LStringLongTemplate.h"

#include <cstddef>

// Splits url into the host text (host and optional port, at most 259 characters) and the path
// (from the first '/' after the host to the end, query included; "" when there is none; at most
// pathSize - 1 characters). The host starts after the first "//" (at the start when there is
// none) and runs to the next '/'; a later "//", in the path or the query, is part of the path.
// Returns false when the host or the path did not fit (both are then cut, and must not be used).
bool ProcessHTTPSplitHost(const char* url, char host[260], char* path, size_t pathSize);

// True when url begins with "https:" (in any case).
bool LHTTPIsSecureURL(const char* url);

// The URL one level up: a copy of url (false and "" when it is longer than 259 characters or
// ends in "//") without one trailing '/', cut at its last '/'. When that '/' is the second of a
// "//", or there is none, the result is "" (and true).
bool LHTTPGetURLParent(char out[260], const char* url);

// Appends to result the URL a Location value names when the request went to requestURL:
// - a location with "://" as it is;
// - one starting with '/' joined to the request URL's scheme and host;
// - any other first loses its leading "../" (each one level up from the request URL) and "./",
//   then is joined by '/' to what is left of the request URL (the request URL itself counts as
//   the folder: "http://h/a" and "b" give "http://h/a/b").
// False (result unchanged) when a level up fails or leaves nothing.
bool LHTTPResolveRedirection(LStringLongTemplate<char>& result, const char* requestURL, const char* location);
