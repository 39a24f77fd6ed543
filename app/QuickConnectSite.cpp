/*
 * Turns the fields of a quick connection into a site to connect to and, on request, stores it as
 * record "0" under a new "Quick Site" label. The input is trimmed and checked before anything is
 * written, so a refusal for a bad server or a missing password leaves the store untouched. The
 * result tells the caller which step refused.
 */
#include "QuickConnectSite.h"

#include <stdio.h>
#include <string.h>

#include "LFtpAccountStore.h"
#include "ScrubIpOrHostName.h"
#include "foundation/LSettingsRecord.h"

namespace {

void QuickCopyTrimmed(char* out, const char* text)
{
    if (!text)
        text = "";
    while (*text == ' ' || *text == '\t')
        text++;
    size_t n = strlen(text);
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t'))
        n--;
    // A text too long for a value is cut here, not refused.
    if (n > LSETTINGS_VALUE_SIZE - 1)
        n = LSETTINGS_VALUE_SIZE - 1;
    memcpy(out, text, n);
    out[n] = 0;
}

bool QuickLabelExists(const char* label)
{
    char path[LSETTINGS_VALUE_SIZE];
    return LFtpAccountLabelPath(path, label) && LFtpAccountPathExists(path);
}

}  // namespace

bool LQuickConnectFreeLabel(char* out)
{
    for (int i = 1; i < 100000; i++) {
        // The lowest unused number is taken: with "Quick Site 1" and "Quick Site 3" stored, the
        // label is "Quick Site 2".
        snprintf(out, LSETTINGS_VALUE_SIZE, "Quick Site %i", i);
        if (!QuickLabelExists(out))
            return true;
    }
    out[0] = 0;
    return false;
}

LQuickConnectRefusal LQuickConnectMakeSite(const LQuickConnectFields& fields, LQuickConnectSite& out)
{
    out = LQuickConnectSite();
    QuickCopyTrimmed(out.server, fields.server);
    QuickCopyTrimmed(out.user, fields.user);
    QuickCopyTrimmed(out.password, fields.password);
    if (!out.user[0])
        strcpy(out.user, "anonymous");
    if (!ScrubIpOrHostName(out.server))
        return kLQuickConnectBadServer;
    char port[LSETTINGS_VALUE_SIZE];
    QuickCopyTrimmed(port, fields.port);
    if (port[0]) {
        char joined[LSETTINGS_VALUE_SIZE];
        // The port joins the server after the host check: "host" and "2121" become "host:2121".
        // snprintf returns the length it needed, so a result that would have been cut is refused.
        if (snprintf(joined, sizeof joined, "%s:%s", out.server, port) >= (int)sizeof joined)
            return kLQuickConnectBadServer;
        strcpy(out.server, joined);
    }
    // Applies even when the connection itself is not to be saved.
    if (fields.savePassword && !out.password[0])
        return kLQuickConnectNoPassword;
    out.secure = fields.secureChoice == kLQuickConnectExplicitTLS || fields.secureChoice == kLQuickConnectImplicitTLS;
    out.implicitTLS = fields.secureChoice == kLQuickConnectImplicitTLS;
    if (fields.saveConnection) {
        if (!LQuickConnectFreeLabel(out.label))
            return kLQuickConnectLabelsExhausted;
        char serverPath[LSETTINGS_VALUE_SIZE];
        LUserSettingsRecord record;
        // The label was just found unused, so number "0" is free below it.
        if (!LFtpAccountServerPath(serverPath, out.label, out.server) || !record.SetKeyPath(serverPath, "0"))
            return kLQuickConnectNotStored;
        bool ok = record.SetString("Server", out.server);
        ok = record.SetString("UserName", out.user) && ok;
        ok = record.SetString("UseExplicitSSL", fields.secureChoice == kLQuickConnectExplicitTLS ? "1" : "0") && ok;
        ok = record.SetString("UseImplicitSSL", out.implicitTLS ? "1" : "0") && ok;
        ok = record.SetString("UseSFTP", "0") && ok;
        ok = record.SetString("RemP", fields.savePassword ? "1" : "0") && ok;
        ok = record.SetPassword("Password", fields.savePassword ? out.password : "") && ok;
        if (!ok) {
            // Takes back the fields already written, so that no half-filled site stays in the list
            // under this label.
            record.DeleteRecord();
            return kLQuickConnectNotStored;
        }
        out.saved = true;
    } else {
        strcpy(out.label, "Quick Connection");
    }
    return kLQuickConnectAccepted;
}
