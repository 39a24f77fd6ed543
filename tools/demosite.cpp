// ravelin-demo-site: prepares a home for a demonstration run of the FTP client. It stores one site
// through the application's own site records, with the password remembered (enciphered as every
// saved site's is), makes it the current site so that the window connects at start, and records the
// install as done, so that the start shows the main window rather than the install wizard.
//
//   ravelin-demo-site LABEL HOST:PORT USER LOCAL-FOLDER < password
//
// The password comes on standard input (one line), never on the command line. The settings go to
// the store of the HOME and XDG folders the tool runs with. Exit status: 0 stored, 2 failed.
#include "LFTPAccountSettings.h"
#include "foundation/LSettings.h"
#include "services/LInstaller.h"

#include <cstdio>
#include <cstring>

namespace {

bool Fits(const char* text) { return strlen(text) < LSETTINGS_VALUE_SIZE; }

void Set(char* field, const char* text) { snprintf(field, LSETTINGS_VALUE_SIZE, "%s", text); }

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: ravelin-demo-site LABEL HOST:PORT USER LOCAL-FOLDER < password\n");
        return 2;
    }
    for (int i = 1; i < argc; i++)
        if (!argv[i][0] || !Fits(argv[i])) {
            fprintf(stderr, "ravelin-demo-site: argument %d is empty or too long\n", i);
            return 2;
        }
    char password[LSETTINGS_VALUE_SIZE] = {0};
    if (!fgets(password, sizeof password, stdin)) {
        fprintf(stderr, "ravelin-demo-site: no password on standard input\n");
        return 2;
    }
    password[strcspn(password, "\r\n")] = 0;

    // The bookkeeping of an install run (it also forgets that the first-exit page was shown).
    LUnixInstallCommon();
    // A demonstration's throwaway home opens no thank-you page in the user's browser at its end.
    LUserSettingSetString("Settings", "Thanks", "1");

    LFTPAccountSettings site(argv[1], argv[3]);
    Set(site.label, argv[1]);
    Set(site.server, argv[2]);
    Set(site.userName, argv[3]);
    Set(site.password, password);
    Set(site.directory, "/");
    Set(site.localDirectory, argv[4]);
    site.rememberPassword = true;
    bool saved = site.Save();
    memset(password, 0, sizeof password);
    memset(site.password, 0, sizeof site.password);
    if (!saved) {
        fprintf(stderr, "ravelin-demo-site: the site could not be stored\n");
        return 2;
    }
    if (!LUserSettingSetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_LABEL, argv[1]) ||
        !LUserSettingSetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_SERVER, argv[2]) ||
        !LUserSettingSetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_USER, argv[3])) {
        fprintf(stderr, "ravelin-demo-site: the current site could not be stored\n");
        return 2;
    }
    return 0;
}
