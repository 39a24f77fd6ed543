// The process locale over setlocale, with the UTF-8 codeset enforced.
#include "foundation/LLocale.h"

#include <langinfo.h>
#include <locale.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <string>

#include "LPreferencesStore.h"

namespace {

// The identifier part of a locale name ("de_DE.ISO-8859-1@euro" gives "de_DE"), cut at 5.
void LLocaleIdentifierOf(const char* name, char* out)
{
    out[0] = 0;
    // Names of the C locale, "C.UTF-8" included, carry no language and leave out empty, which
    // sends the caller to its next source.
    if (!name || !*name || strcmp(name, "C") == 0 || strcmp(name, "POSIX") == 0 || strncmp(name, "C.", 2) == 0)
        return;
    size_t n = strcspn(name, ".@");
    if (n > 5)
        n = 5;
    memcpy(out, name, n);
    out[n] = 0;
}

bool LLocaleCodesetIsUTF8()
{
    // Reports the codeset of the locale now in effect, so this is only meaningful after the
    // setlocale call it is to judge.
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0);
}

// Guards the flag and the name below. The name is written once, before the flag is set, so its
// pointer can be used without the lock.
pthread_mutex_t gLLocaleMutex = PTHREAD_MUTEX_INITIALIZER;
bool gbLLocaleSelected = false;
char gszLLocaleName[260];

}  // namespace

void _LLocaleGetUserIdentifier(char* out)
{
    out[0] = 0;
    const char* all = getenv("LC_ALL");
    const char* lang = getenv("LANG");
    // An empty LC_ALL counts as unset. LC_ALL=C does not: LANG is then ignored and the preferences
    // are asked.
    LLocaleIdentifierOf(all && *all ? all : lang, out);
    if (out[0])
        return;
    LPreferencesStore* store = LPreferencesStore::Open(LPreferencesStore::kApplicationIdentifier);
    std::string value;
    if (store && store->GetValue("AppleLocale", value))
        LLocaleIdentifierOf(value.c_str(), out);
}

void _LLocaleSelect(const char* identifier, int category, char* out)
{
    bool selected = false;
    if (identifier && *identifier) {
        char name[64];
        snprintf(name, sizeof(name), "%s.UTF-8", identifier);
        // setlocale returns null for a locale that is not installed. One that exists with another
        // codeset is rejected too, and the next step replaces it.
        selected = setlocale(LC_ALL, name) && LLocaleCodesetIsUTF8();
    }
    if (!selected)
        selected = setlocale(LC_ALL, "") && LLocaleCodesetIsUTF8();
    if (!selected && !setlocale(LC_ALL, "C.UTF-8"))
        setlocale(LC_ALL, "C");
    // Has to come last, since each LC_ALL call above also sets LC_NUMERIC.
    setlocale(LC_NUMERIC, "C");
    const char* name = setlocale(category, nullptr);
    snprintf(out, 260, "%s", name ? name : "");
}

const char* LGetLocale(int category)
{
    pthread_mutex_lock(&gLLocaleMutex);
    if (!gbLLocaleSelected) {
        char identifier[260];
        _LLocaleGetUserIdentifier(identifier);
        _LLocaleSelect(identifier, category, gszLLocaleName);
        gbLLocaleSelected = true;
    }
    pthread_mutex_unlock(&gLLocaleMutex);
    return gszLLocaleName;
}
