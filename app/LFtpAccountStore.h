// The site store's layout: FTPAccounts/<label>/<server>/<n>/<field>, one record per user of a
// server of a site. These helpers build its key paths and walk its levels; every other file of the
// application that touches sites goes through them.
//
// Labels, servers and record numbers are single key components: a text that is empty or holds '/'
// cannot name one, and the path builders refuse it (false, out "").
#pragma once

#include <string>
#include <vector>

#define LFTPACCOUNTS_SECTION "FTPAccounts"
#define LFTPACCOUNTS_PATH "FTPAccounts/"

// out (260 bytes) = "FTPAccounts/<label>/".
bool LFtpAccountLabelPath(char* out, const char* label);
// out (260 bytes) = "FTPAccounts/<label>/<server>/".
bool LFtpAccountServerPath(char* out, const char* label, const char* server);
// out (260 bytes) = "FTPAccounts/<label>/<server>/<number>/".
bool LFtpAccountRecordPath(char* out, const char* label, const char* server, const char* number);

// True when some key lies under path (a '/'-ended record path).
bool LFtpAccountPathExists(const char* path);

// The names of the sub-records directly under listPath, in the store's walk order (ASCII letters
// compared without case, ties by bytes). Plain fields stored directly under listPath are not
// sub-records and are left out.
void LFtpAccountSubRecords(const char* listPath, std::vector<std::string>& names);

// The names of the plain fields stored directly under listPath (keys listPath + name), in walk
// order.
void LFtpAccountFields(const char* listPath, std::vector<std::string>& names);

// True for a record number as the store writes it: "0", or decimal digits without a leading zero
// (at most 9 of them).
bool LFtpAccountIsRecordNumber(const char* name);

// out (260 bytes) = the lowest number "0", "1", ... under which no record exists below serverPath.
bool LFtpAccountFreeNumber(const char* serverPath, char* out);

// out (260 bytes) = the number of the record under FTPAccounts/<label>/<server>/ whose UserName
// equals user exactly, the numbers tried in numeric order; "" when none matches (false).
bool GetUserKey(const char* label, const char* server, const char* user, char* out);
