// The install wizard's offer of a translated edition: the install texts per language, the
// translations the maker publishes, and the job that fetches and starts one.
#pragma once

#include "foundation/LProcessInterface.h"

struct LInstallWizardLanguageStrings {
    const char* code;        // "cn", "de", "en", ...
    const char* question;    // shown on the page
    const char* linkFormat;  // the install link's label; "%s" is the translation's version
    const char* progressTitle;
    const char* progressStatus;
};

struct LInstallTranslationInfo {
    const char* code;  // "EN", "DE", "FR", "JP"
    const char* version;
    const char* downloadPath;        // on the maker's web host
    const char* secondDownloadPath;  // on its second web host
};

extern const LInstallTranslationInfo c_arLInstallTranslationInfo[4];

// The install-strings row of code (letter case ignored); null when there is none.
const LInstallWizardLanguageStrings* LInstallWizardLanguageStringsGet(const char* code);
// The translation of code ("ja" read as "jp", "zh" as "cn"; case ignored), only when the install
// strings have a row for it; null otherwise.
const LInstallTranslationInfo* LInstallTranslationInfoGet(const char* code);
// The language of the current locale (LC_ALL, else LC_MESSAGES, else LANG): the letters before
// '_', '.' or '@', lower case; "en" when none is set (out: 16 bytes).
void LInstallLocaleLanguageCode(char* out);
// What the page offers for a language: none for "en", "ru", "pt" and "zh".
const LInstallTranslationInfo* LInstallLanguageOfferFor(const char* code);
// The translation's two addresses (1200 bytes each; the second "" when it has none).
void LInstallTranslationURLs(const LInstallTranslationInfo& info, char* first, char* second);

// Downloads the translated installer into a private folder, takes the program from its disk image
// only when it is signed by our developer, and starts it. 0 started, 1 stopped, 2 failed.
LProcessResult ProcessInstall(LProcessInterface& job, const LInstallTranslationInfo& info);
