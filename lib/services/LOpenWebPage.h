// Opening web pages and local HTML files in the user's default browser: the page goes to
// "xdg-open" (looked up in PATH) as its one argument; nothing waits for the browser, which
// xdg-open brings to the front itself.
#pragma once

#include <cstddef>

enum { kLWebPageAddressSize = 8194 };

// Opens an address the program built:
// - "file://" + path, or a path beginning with '/': the local file (a file URL);
// - a text without "://": "https://" + the text;
// - anything else as it is.
// An address that cannot become a URL (LCreateURLText) opens nothing.
void LOpenWebPage(const char* address);
// Opens an address from outside the program (a server's reply, shared settings): only an
// "http:" or "https:" URL opens; anything else is dropped and logged.
void LOpenWebPageChecked(const char* address);

// The URL LOpenWebPage would open (out kLWebPageAddressSize bytes); false when none.
bool LOpenWebPageGetURL(const char* address, char* out);
// The URL of a text: the text itself when it is a valid URL, else the text percent-escaped as
// UTF-8 (letters, digits, "-._~" and !*'"();:@&=+$,/?%#[] stay) when that is valid; false
// otherwise. out: kLWebPageAddressSize bytes.
bool LCreateURLText(const char* text, char* out);
