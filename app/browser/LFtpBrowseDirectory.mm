#include "LFtpExplorer.h"

#include <string.h>

bool LFtpBrowseDirectory(NSView* parentView, const char* server, const char* user, const char* password,
                         char path[260], bool secure, bool implicitTLS)
{
    // The browser works on a copy: the caller's folder changes only when a folder was chosen.
    char shown[260];
    memcpy(shown, path, sizeof shown);
    shown[259] = 0;
    LFtpExplorer explorer(server, user, password, shown, kLFTPExplorerPickFolder, secure, implicitTLS);
    if (!explorer.Open(parentView, "FtpExplorer", 100, 50, 75, 25)) return false;
    memcpy(path, shown, sizeof shown);
    return true;
}
