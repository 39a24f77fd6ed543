// The site property sheet's save, without windows: the label and server rules and the write of
// the edited record.
//
// A save writes only the edited record. It stays in place, under its number, while its label,
// server and user name stay; otherwise it moves, with every field the sheet does not edit
// (bookmarks, recent folders, counters), to the new place, and a server or label node left empty
// goes. Other records of the label are never touched.
#pragma once

#include "foundation/LSettings.h"

// The connection kinds of the sheet's pull-down, by index.
enum : int {
    kLSiteKindStandard = 0,
    kLSiteKindExplicitTLS = 1,
    kLSiteKindImplicitTLS = 2,
    kLSiteKindSFTP = 3,
};

// Everything after "://" when the text holds one; then cut at the last ':'. text: 260 bytes.
void StripAddressOfProtocolAndPort(char* text);

enum LSiteServerResult {
    kLSiteServerOk = 0,
    kLSiteServerEmpty = 1,  // "FTP Server Required", the first message
    kLSiteServerBad = 2,    // "FTP Server Required", the second message
};

// The typed server (trimmed, the protocol prefix and port removed: stripped), its address path
// (from the first '/' on, trimmed; "" without one) and the server to store: the host, with ':'
// and port when port is not empty, through ScrubIpOrHostName. Buffers of 260 bytes.
LSiteServerResult LSiteParseServer(const char* typed, const char* port, char* stripped, char* server,
                                   char* addressPath);

enum LSiteLabelResult {
    kLSiteLabelOk = 0,
    kLSiteLabelSlash = 1,   // "Bad Label"
    kLSiteLabelExists = 2,  // "Site Name Already Exists"
};

// True when a label under FTPAccounts equals label without regard to case.
bool LSiteLabelExists(const char* label);

// out (260 bytes): the label to save under. typed (trimmed) when not empty, else oldLabel; a text
// with '/' or '\\' is refused, and so is one that another site has (letter case aside); still
// empty, the first free of "Site1", "Site2", ... (letter case aside).
LSiteLabelResult LSiteChooseLabel(const char* typed, const char* oldLabel, char* out);

struct LSiteSaveInput {
    char recordPath[LSETTINGS_VALUE_SIZE] = {};  // the edited record; "" for a new site
    char label[LSETTINGS_VALUE_SIZE] = {};
    char server[LSETTINGS_VALUE_SIZE] = {};
    char userName[LSETTINGS_VALUE_SIZE] = {};
    char password[LSETTINGS_VALUE_SIZE] = {};
    bool rememberPassword = true;
    bool useRecentRemote = true;
    char directory[LSETTINGS_VALUE_SIZE] = "/";
    bool useRecentLocal = true;
    char localDirectory[LSETTINGS_VALUE_SIZE] = "/";
    int kind = kLSiteKindStandard;

    ~LSiteSaveInput();  // wipes the password
};

// Writes the record (see above); outPath (260 bytes) = where it now is. False when label or
// server cannot name a record or the store refused a write.
bool LSiteSaveRecord(const LSiteSaveInput& in, char* outPath);

// Removes the server node above the record at recordPath when it holds no record any more, then
// the label node when it holds no server.
void LSitePruneEmptyNodes(const char* recordPath);
