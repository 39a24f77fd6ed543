#include "MainDialogLater.h"

namespace MainDialogLater {

bool NewSiteSheet(LWindow*, char* label)
{
    if (label) label[0] = 0;
    return false;
}
void SiteManager(LWindow&) {}
void SiteManagerMenu(LWindow&) {}
void SiteProperties(LWindow&, int) {}
void Options(LWindow&) {}
void ImportSites(LWindow&) {}
void ExportSites(LWindow&) {}
void ImportOptions(LWindow&) {}
void ExportOptions(LWindow&) {}
void Compare(MainDialogCore&) {}
void Upload(MainDialogCore&) {}
void UploadList(MainDialogCore&, const LStringListTemplate<char>&) {}
void Download(MainDialogCore&) {}
void DragDownload(MainDialogCore&, char*) {}
void Synchronize(MainDialogCore&) {}
void DragHandlerNeedsFiles(MainDialogCore&, LStringListTemplate<char>&, bool) {}
bool RemoteDelete(MainDialogCore&) { return false; }
void RemoteRename(MainDialogCore&) {}
void RemoteRenameFinish(MainDialogCore&, int, const char*) {}
void RemoteNewFolder(MainDialogCore&, const char*) {}
void RemotePermissions(MainDialogCore&) {}
void RemoteOpenFile(MainDialogCore&, int) {}
void RemoteContextMenu(MainDialogCore&) {}
void RemoteCopy(MainDialogCore&) {}
void RemotePaste(MainDialogCore&) {}
void Bookmark(MainDialogCore&, int) {}
void RecordPossibleBookmarks(MainDialogCore&, LStringListTemplate<char>&, bool) {}
void RemoveDeletedBookmarks(MainDialogCore&, LStringListTemplate<char>&, bool) {}
bool LaunchAvailable(int) { return false; }
void Launch(LWindow&, int) {}

}  // namespace MainDialogLater
