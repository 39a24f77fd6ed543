// The process locale.
//
// The locale is always selected with the UTF-8 codeset (the user's language and region +
// ".UTF-8", else the environment's default when that is UTF-8, else "C.UTF-8"), so that the
// byte-wise case helpers never rewrite the bytes of UTF-8 names. LC_NUMERIC stays "C": numbers
// written into settings, files and URLs use '.' whatever the user's locale.
#pragma once

// Selects the process locale once (the first call; start-up makes it first) and returns the
// name of the locale then in effect for category (LC_CTYPE, LC_TIME, ...). Later calls return
// the name stored by the first, whatever their category. Thread-safe; the result lives until
// the process ends.
const char* LGetLocale(int category);

// The user's locale identifier (260-byte out): from LC_ALL, else LANG, without codeset or
// modifier, cut at 5 characters ('zh_Hans_CN' gives 'zh_Ha'; "C" and "POSIX" give ''); when
// the environment names none, the "AppleLocale" setting of the program's preferences, cut the
// same way. '' when there is none.
void _LLocaleGetUserIdentifier(char* out);

// Sets every category of the process locale for identifier ('' means the environment's
// default) by the UTF-8 rule above, keeps LC_NUMERIC at "C", and copies the name now in effect
// for category into out (260 bytes). Not thread-safe (setlocale is not).
void _LLocaleSelect(const char* identifier, int category, char* out);
