/*
 * Builds the main window's texts and start-time answers from the arguments and product constants
 * alone; no state is shared, so calls need no order. Results go into caller-owned buffers whose
 * sizes are assumed, not passed. Null input strings count as empty.
 */
#include "gui/LMainWindowRules.h"

#include <stdio.h>
#include <string.h>

#include "foundation/LStringHelpers.h"
#include "gui/LMainWindowTexts.h"
#include "services/LMachineData.h"
#include "services/LOpenWebPage.h"

// Copies at most 259 bytes, never cutting a UTF-8 character.
static void CopyWhole(char* out, const char* text)
{
    size_t n = strlen(text);
    if (n > 259) {
        n = 259;
        // text[n] is the first byte left out; while it continues a character, the cut moves back.
        // A three-byte character at 258 to 260 gives n = 258.
        while (n > 0 && ((unsigned char)text[n] & 0xC0) == 0x80)
            n--;
    }
    memcpy(out, text, n);
    out[n] = 0;
}

void LMainWindowCaption(const char* document, char* caption, bool& representedFile)
{
    if (!document) document = "";
    const char* name = document;
    for (const char* p = document; *p; p++)
        if (*p == '/' || *p == '\\') name = p + 1;
    char part[260] = {0};
    if (*document) {
        char bare[260];
        CopyWhole(bare, name);
        snprintf(part, sizeof(part), " - %s", bare);
    }
    char whole[600];
    snprintf(whole, sizeof(whole), "%s by %s%s", kLProductTitle, kLProductMaker, part);
    CopyWhole(caption, whole);
    // True once any separator was found: "a/b.txt" gives true, "b.txt" false.
    representedFile = *document && strcmp(document, name) != 0;
}

void LMainWindowBugReportAddress(char* out, const char* base, const char* iid, const char* data, const char* rdf)
{
    snprintf(out, kLWebPageAddressSize, "%s?software=RavelinFTP&version=%sMAC&iid=%s&data=%s&rdf=%s&appbits=64",
             base ? base : "", kLProductVersion, iid ? iid : "", data ? data : "", rdf ? rdf : "");
}

void LMainWindowNewsletterAddress(char* out, const char* base, const char* email)
{
    std::string encoded;
    if (email && *email) encoded = "&email=" + LDebugPercentEncode(email, 4096);
    // The name holding %20 is an argument because snprintf would read its percent sign as a
    // conversion in the format.
    snprintf(out, kLWebPageAddressSize, "%s?software=RavelinFTP&appname=%s&version=%sMAC%s", base ? base : "",
             "Ravelin%20FTP", kLProductVersion, encoded.c_str());
}

// 11.0 passes on major alone.
bool LMainWindowOSSupported(unsigned char major, unsigned char minor) { return major > 10 || (major == 10 && minor > 8); }

void LMainWindowOSUnsupportedText(char* out)
{
    snprintf(out, 260, "%s requires OS X version %d.%d or later.", kLProductTitle, 10, 9);
}

// "01" counts as unset, "no" as set.
bool LMainWindowFlagSet(const char* value) { return value && value[0] && value[0] != '0'; }
