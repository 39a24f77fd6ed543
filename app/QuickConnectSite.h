// What the quick-connect dialog's OK makes of its fields: the server to connect to, the log-on
// texts, the TLS choice, and, when the connection is to be saved, a new site record
// "Quick Site <n>" written to the store.
#pragma once

#include "foundation/LSettings.h"

// The choices of the dialog's "Secure FTP:" list, in its order.
enum : int {
    kLQuickConnectPlain = 0,
    kLQuickConnectExplicitTLS = 1,
    kLQuickConnectImplicitTLS = 2,
};

struct LQuickConnectFields {
    const char* server = "";
    const char* port = "";
    const char* user = "";
    const char* password = "";
    bool savePassword = false;
    bool saveConnection = false;
    int secureChoice = kLQuickConnectPlain;
};

struct LQuickConnectSite {
    char server[LSETTINGS_VALUE_SIZE] = {};  // the cleaned host, then ":" and the port when one was typed
    char user[LSETTINGS_VALUE_SIZE] = {};
    char password[LSETTINGS_VALUE_SIZE] = {};
    char label[LSETTINGS_VALUE_SIZE] = {};  // "Quick Site <n>" when saved, else "Quick Connection"
    bool saved = false;
    bool secure = false;
    bool implicitTLS = false;
};

// Why OK keeps the dialog open.
enum LQuickConnectRefusal {
    kLQuickConnectAccepted = 0,
    kLQuickConnectBadServer = 1,        // the server is neither a host name nor a dotted address
    kLQuickConnectNoPassword = 2,       // "Save Password" without a password
    kLQuickConnectNotStored = 3,        // the site record could not be written
    kLQuickConnectLabelsExhausted = 4,  // no free "Quick Site <n>" below the store's limit
};

// Texts are trimmed; an empty user is "anonymous". Nothing is written unless the result is
// kLQuickConnectAccepted with saveConnection.
LQuickConnectRefusal LQuickConnectMakeSite(const LQuickConnectFields& fields, LQuickConnectSite& out);

// out (260 bytes) = the first "Quick Site %i" (1, 2, ...) that is no label in the store.
bool LQuickConnectFreeLabel(char* out);
