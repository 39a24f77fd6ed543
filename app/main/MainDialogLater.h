// The main window's rows whose work comes with the site manager, the options, the bookmarks, the
// remote file operations, the transfers and the synchronisation. Each entry point here is a
// no-op (or answers "nothing done") until that work replaces it; the window's command table
// already calls it.
#pragma once

#include "foundation/LStringListTemplate.h"

class LWindow;
class MainDialogCore;

namespace MainDialogLater {

// The site sheet for a new site: true and the label (260 bytes) when one was made.
bool NewSiteSheet(LWindow* owner, char* label);
// The site manager (3001), its pop-up menu (3000) and a site's properties (5000-5997).
void SiteManager(LWindow& owner);
void SiteManagerMenu(LWindow& owner);
void SiteProperties(LWindow& owner, int id);
// The options dialog (3002, 'pref'), the imports and exports (3004-3007).
void Options(LWindow& owner);
void ImportSites(LWindow& owner);
void ExportSites(LWindow& owner);
void ImportOptions(LWindow& owner);
void ExportOptions(LWindow& owner);
// Compare Directories (3009).
void Compare(MainDialogCore& core);
// Transfers and synchronisation.
void Upload(MainDialogCore& core);
void UploadList(MainDialogCore& core, const LStringListTemplate<char>& files);
void Download(MainDialogCore& core);
void DragDownload(MainDialogCore& core, char* folder);
void Synchronize(MainDialogCore& core);
void DragHandlerNeedsFiles(MainDialogCore& core, LStringListTemplate<char>& files, bool local);
// Remote file operations: true when something was deleted.
bool RemoteDelete(MainDialogCore& core);
void RemoteRename(MainDialogCore& core);
void RemoteRenameFinish(MainDialogCore& core, int line, const char* text);
void RemoteNewFolder(MainDialogCore& core, const char* name);
void RemotePermissions(MainDialogCore& core);
void RemoteOpenFile(MainDialogCore& core, int line);
void RemoteContextMenu(MainDialogCore& core);
void RemoteCopy(MainDialogCore& core);
void RemotePaste(MainDialogCore& core);
// Folder bookmarks: remote 207-259, local 309-361; the possible bookmarks before a delete.
void Bookmark(MainDialogCore& core, int id);
void RecordPossibleBookmarks(MainDialogCore& core, LStringListTemplate<char>& list, bool local);
void RemoveDeletedBookmarks(MainDialogCore& core, LStringListTemplate<char>& list, bool local);
// The maker's other programs (3100-3103): not offered yet, their items stay disabled.
bool LaunchAvailable(int id);
void Launch(LWindow& owner, int id);

}  // namespace MainDialogLater
