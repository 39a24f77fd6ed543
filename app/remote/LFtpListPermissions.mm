// The remote list's Change File Permissions: the digits of the current row in the nine-box
// dialog, then SITE chmod for each selected row, each answer read back from the server.
#import <AppKit/AppKit.h>

#include "LFtpList.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "FtpDownloadFileList.h"
#include "LChangeFilePermissionsDlg.h"
#include "LFtpListJobs.h"
#include "RemoteFilePermissions.h"
#include "foundation/LLog.h"
#include "gui/LProgressDialog.h"
#include "gui/LWindow.h"

void LFtpList::CmChangePermissions()
{
    if (!window) return;
    LOG("Changing Permissions...");
    int owner = 0, group = 0, other = 0;
    if (LFtpExpListItem* row = GetRow(window->LVGetCurSel(listId)))
        ConvertRemoteFileAttributesToValues(row->permissions, owner, group, other);
    LChangeFilePermissionsDlg dialog;
    dialog.owner = (unsigned char)owner;
    dialog.group = (unsigned char)group;
    dialog.other = (unsigned char)other;
    if (!dialog.Ask(window->contentView)) return;

    std::vector<int> lines;
    for (LWindow::LVSelectedIterator it(*window, listId); it.IsValid(); it.Next())
        lines.push_back(it.GetListViewID());
    NSView* view = window->contentView;
    for (int line : lines) {
        LFtpExpListItem* row = GetRow(line);
        if (!row) continue;
        ChangePermissionsData change;
        change.connection = &ftp;
        if (!LFtpFormatCommand(change.command, sizeof change.command, "SITE chmod %i%i%i %s\r\n", dialog.owner,
                               dialog.group, dialog.other, row->name))
            continue;
        LProcessDialog<ChangePermissionsData> send("Changing File Permissions", change);
        send.Open(view);
        if (change.code >= 200 && change.code <= 299) {
            LOGF("File permissions set for file %s.", row->name);
            GetPermissionsData query;
            query.connection = &ftp;
            snprintf(query.name, sizeof query.name, "%s", row->name);
            LProcessDialog<GetPermissionsData> ask("Changing File Permissions", query);
            ask.Open(view);
            int o = 0, g = 0, p = 0;
            ConvertRemoteFileAttributesToValues(query.permissions, o, g, p);
            if (o != dialog.owner || g != dialog.group || p != dialog.other)
                LOGWARNF("The server overwrote some of the permissions for %s.", row->name);
            bool numeric = strlen(row->permissions) < 10;
            ConvertValuesToRemoteFileAttributes(row->permissions, o, g, p, row->permissions[0] ? row->permissions[0] : '-',
                                                numeric);
            window->LVSetColumnString(listId, line, 4, row->permissions);
        } else if (change.code == 504) {
            LOGERROR("Changing file permissions is not supported on this server.");
            return;
        } else {
            LOGERRORF("Changing file permissions failed for file %s.", row->name);
        }
    }
}
