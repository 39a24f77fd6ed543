// Opening a web address in the user's browser: xdg-open started with an argument vector
// (never a shell), collected by a detached thread when it ends. Only http: and https:
// addresses are opened; any other scheme is refused and logged.
#pragma once

// True when url starts with "http:" or "https:" (any case) and has no control characters.
bool LIsOpenableWebAddress(const char* url);
// True when xdg-open was started for url.
bool LOpenWebAddress(const char* url);
