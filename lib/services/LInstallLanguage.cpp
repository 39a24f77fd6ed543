// The install texts in their languages and the translations on offer.
#include "services/LInstallLanguage.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <initializer_list>

#include "services/LTarvoEndpoints.h"

namespace {

// A row here also decides whether a translation can be found at all: LInstallTranslationInfoGet
// gives null for a language without one. The codes are "jp" and "cn", not the locale's "ja" and
// "zh". Each link label needs its single "%s" for the version.
const LInstallWizardLanguageStrings kInstallStrings[] = {
    {"cn", "您想下载并安装 Ravelin FTP 的中文版吗？", "下载并安装中文版 (v %s)", "正在下载安装程序",
     "正在下载中文安装程序"},
    {"de", "Möchten Sie die deutsche Version von Ravelin FTP herunterladen und installieren?",
     "Auf Deutsch herunterladen und installieren (v %s)", "Installationsprogramm wird heruntergeladen",
     "Deutsches Installationsprogramm wird heruntergeladen"},
    {"en", "Would you like to download and install the English version of Ravelin FTP?",
     "Download and install in English (v %s)", "Downloading Installer", "Downloading English installer"},
    {"es", "¿Desea descargar e instalar la versión en español de Ravelin FTP?",
     "Descargar e instalar en español (v %s)", "Descargando el instalador", "Descargando el instalador en español"},
    {"fr", "Voulez-vous télécharger et installer la version française de Ravelin FTP ?",
     "Télécharger et installer en français (v %s)", "Téléchargement du programme d'installation",
     "Téléchargement du programme d'installation français"},
    {"it", "Desidera scaricare e installare la versione italiana di Ravelin FTP?",
     "Scarica e installa in italiano (v %s)", "Download del programma di installazione",
     "Download del programma di installazione italiano"},
    {"jp", "Ravelin FTP の日本語版をダウンロードしてインストールしますか?", "日本語版をダウンロードしてインストール (v %s)",
     "インストーラをダウンロードしています", "日本語版インストーラをダウンロードしています"},
    {"ko", "Ravelin FTP 한국어 버전을 다운로드하여 설치하시겠습니까?", "한국어로 다운로드 및 설치 (v %s)",
     "설치 프로그램 다운로드 중", "한국어 설치 프로그램 다운로드 중"},
    {"nl", "Wilt u de Nederlandse versie van Ravelin FTP downloaden en installeren?",
     "Downloaden en installeren in het Nederlands (v %s)", "Installatieprogramma downloaden",
     "Nederlands installatieprogramma downloaden"},
    {"ru", "Хотите загрузить и установить русскую версию Ravelin FTP?", "Загрузить и установить на русском языке (v %s)",
     "Загрузка установщика", "Загрузка русского установщика"},
};

}  // namespace

// The paths are appended to a host address with nothing in between, so each starts with '/'. The
// header's extern declaration repeats the size, so a new row means changing both.
const LInstallTranslationInfo c_arLInstallTranslationInfo[4] = {
    {"EN", "4.03", "/ravelin/rftpmacifree.zip", "/components/ravelinftpmacifree.zip"},
    {"DE", "4.04", "/ravelin/de/rftpmacifree.zip", "/components/de/ravelinftpmac_dei.zip"},
    {"FR", "4.04", "/ravelin/fr/rftpmacifree.zip", "/components/fr/ravelinftpmac_fri.zip"},
    {"JP", "4.04", "/ravelin/jp/rftpmacifree.zip", "/components/jp/rftpmacifree.zip"},
};

// A null code matches no row and gives null. The result points into the constant table, so the
// caller must not free it.
const LInstallWizardLanguageStrings* LInstallWizardLanguageStringsGet(const char* code)
{
    for (const LInstallWizardLanguageStrings& row : kInstallStrings)
        if (code && strcasecmp(row.code, code) == 0)
            return &row;
    return nullptr;
}

const LInstallTranslationInfo* LInstallTranslationInfoGet(const char* code)
{
    if (!code)
        return nullptr;
    if (strcasecmp(code, "ja") == 0)
        code = "jp";
    else if (strcasecmp(code, "zh") == 0)
        code = "cn";
    // Both conditions must hold. "ja" becomes "jp", has install strings and finds the JP row; "zh"
    // becomes "cn", has install strings too, but no translation row matches, so the loop below
    // ends in null.
    if (!LInstallWizardLanguageStringsGet(code))
        return nullptr;
    for (const LInstallTranslationInfo& row : c_arLInstallTranslationInfo)
        if (strcasecmp(row.code, code) == 0)
            return &row;
    return nullptr;
}

void LInstallLocaleLanguageCode(char* out)
{
    const char* locale = nullptr;
    // The first variable that is set and not empty wins; an empty LC_ALL counts as unset and the
    // search goes on to LC_MESSAGES.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(name);
        if (value && value[0]) {
            locale = value;
            break;
        }
    }
    size_t n = 0;
    // "de_DE.UTF-8" stops at '_' and gives "de". The limit of 15 leaves room for the terminator in
    // the 16-byte buffer, and the cast keeps tolower defined for bytes above 127.
    for (; locale && locale[n] && !strchr("_.@", locale[n]) && n < 15; n++)
        out[n] = (char)tolower((unsigned char)locale[n]);
    out[n] = 0;
    // Also reached when the value begins with a separator, since no letter was copied then.
    if (!n)
        snprintf(out, 16, "en");
}

// code must not be null and has to be lower case, as LInstallLocaleLanguageCode writes it: this
// comparison minds case, while the lookup after it does not.
const LInstallTranslationInfo* LInstallLanguageOfferFor(const char* code)
{
    for (const char* none : {"en", "ru", "pt", "zh"})
        if (strcmp(code, none) == 0)
            return nullptr;
    return LInstallTranslationInfoGet(code);
}

void LInstallTranslationURLs(const LInstallTranslationInfo& info, char* first, char* second)
{
    snprintf(first, 1200, "%s%s", LTarvoEndpointGet(kLTarvoWebMain), info.downloadPath);
    // A null or empty second path leaves second as "", which ProcessInstall takes as having no
    // other address to try.
    if (info.secondDownloadPath && info.secondDownloadPath[0])
        snprintf(second, 1200, "%s%s", LTarvoEndpointGet(kLTarvoWebSecond), info.secondDownloadPath);
    else
        second[0] = 0;
}
