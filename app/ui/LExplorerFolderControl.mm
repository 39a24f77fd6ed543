#include "LExplorerFolderControl.h"

#import <AppKit/AppKit.h>

#include <stdio.h>
#include <string.h>

#import "LPaneHostView.h"
#import "cocoa/LCocoaListViewManager.h"
#import "cocoa/LAssociatedData.h"
#include "CFUtils.h"
#include "FormatFileSize.h"
#include "LExpListItem.h"
#include "LExplorerLocalOps.h"
#include "LPlatformOpenFile.h"
#include "foundation/LFile.h"
#include "foundation/LLog.h"
#include "gui/LAlert.h"
#include "gui/LGuiCursor.h"
#include "gui/LListViewTypes.h"
#include "gui/LPopupMenu.h"
#include "gui/LStringCompareLogical.h"

namespace {

const LVColDynamicGlobal kColumns[] = {
    {"Name", 20, 0, true},
    {"Size", 10, 1, false},
    {"Type", 15, 0, false},
    {"Date Modified", 20, 0, false},
    {nullptr, -1, 0, false},
};

void Append(LVector<LStringLongTemplate<char>>& paths, const char* path)
{
    size_t n = paths.size;
    if (paths.SetSize(n + 1)) paths[n] = path;
}

}  // namespace

LExplorerFolderControl::LExplorerFolderControl() : LListViewSorter(-1) {}

LExplorerFolderControl::~LExplorerFolderControl() { Detach(); }

void LExplorerFolderControl::Detach()
{
    // The list's manager goes with LVDestroy: the sorter base must not reach it afterwards.
    if (manager) [manager setLvSorter:nullptr];
    manager = nullptr;
    if (contentView) {
        LVDestroy(listId);
        [contentView removeFromSuperview];
    }
    cocoaWindow = nullptr;  // the host's
}

NSView* LExplorerFolderControl::GetOwnerView() const { return pOwner ? pOwner->GetContentView() : nil; }

void LExplorerFolderControl::Init(LWindow& window, int id, unsigned flags)
{
    (void)flags;
    listId = id;
    pOwner = &window;
    NSView* host = window.GetContentView();
    if (!host || contentView) return;
    LPaneHostView* root = [[LPaneHostView alloc] initWithFrame:[host bounds]];
    [root setAutoresizingMask:NSViewWidthSizable | NSViewHeightSizable];
    [host addSubview:root];
    contentView = root;                // the alloc reference is ours until DestroyCommon
    cocoaWindow = window.cocoaWindow;  // the host's, as embedded windows hold it (not owned)
    [LAssociatedData setData:(uint64_t)(uintptr_t)(LWindow*)this forObject:root withKey:&kAssociatedLWindowKey];

    LListFlags listFlags;
    listFlags.sortableHeader = true;
    listFlags.editable = true;
    // Made small: the owner sizes it (a list made as wide as the window keeps a name column that
    // wide, pushing the other columns out of sight).
    AddList(listId, listFlags, 0, 0, 300, 200);
    LVInit(listId, kColumns);
    LVLabelEditInit(*this, listId);
    LVSorterInit(*this, listId, nullptr);

    imageList.Init(this, listId);
    LGuiIcon generic;
    generic.LoadFromFileInfo("dummy", 0);
    genericIcon = imageList.AddIcon(generic);
    folderIcon = imageList.AddIcon(LGuiIcon(kLExplorerFolderIcon));

    HandleLVRightClick(listId, kLExplorerCmdContextMenu);
    HandleLVSelChange(listId, kLExplorerCmdSelectionChanged);
    HandleLVDoubleClick(listId, kLExplorerCmdOpen);
    filter[0] = 0;
    char documents[LFile::PathBufferSize];
    if (LFile::GetUserDocumentsFolder(documents)) ListView_OpenFolderPath(documents);
    LVSetColumnEditable(*this, listId, 0, true);
    for (int c = 1; c <= 3; c++)
        LVSetColumnEditable(*this, listId, c, false);
}

void LExplorerFolderControl::MoveListPixels(int x, int y, int w, int h) { LVMovePixels(listId, kColumns, x, y, w, h); }

int LExplorerFolderControl::FileIcon(const char* path, const char* name, const char* extension)
{
    const char* key = extension[0] ? extension : name;
    int index = imageList.Find(key);  // the type's icon is loaded once
    if (index < 0) {
        LGuiIcon icon;
        icon.LoadFromFileInfo(path, 0);
        index = imageList.GetIndex(icon, key);
    }
    return index >= 0 ? index : genericIcon;
}

void LExplorerFolderControl::ListView_OpenFolderPath(const char* folder)
{
    if (!folder || !folder[0] || !LFile::_PathFits(folder)) return;
    char opened[LFile::PathBufferSize];
    snprintf(opened, sizeof opened, "%s", folder);  // folder may be currentFolder itself
    LVClear(listId);
    std::vector<LExpListItem> items;
    LExplorerReadFolder(opened, items);
    for (const LExpListItem& item : items) {
        if (!LExplorerFilterKeeps(item, filter)) continue;
        char path[LFile::PathBufferSize];
        if (!LExplorerJoinPath(path, opened, item.name)) continue;
        int image = item.isFolder ? folderIcon : FileIcon(path, item.name, item.extension);
        int row = LVAddString(listId, item.name, image, item.isFolder ? 1 : 0);
        char text[260];
        LVSetColumnString(listId, row, 3, LExplorerFormatModified(text, item.modified));
        LVSetColumnString(listId, row, 2, item.isFolder ? "Folder" : item.extension);
        if (!item.isFolder) LVSetColumnString(listId, row, 1, FormatFileSize(text, item.size, LFILESIZE_KB));
    }
    if (LVGetCount(listId) > 0) LVSetCurSel(listId, 0);
    snprintf(currentFolder, sizeof currentFolder, "%s", opened);
    if (bRecordHistory) history.Add(currentFolder);
}

void LExplorerFolderControl::CmRefresh() { ListView_OpenFolderPath(currentFolder); }

void LExplorerFolderControl::CmUp()
{
    char up[LFile::PathBufferSize];
    ListView_OpenFolderPath(LExplorerUpFolder(up, currentFolder));
}

void LExplorerFolderControl::CmBack()
{
    const char* folder = history.Back();
    if (!folder) return;
    char copy[LFile::PathBufferSize];
    snprintf(copy, sizeof copy, "%s", folder);
    bRecordHistory = false;
    ListView_OpenFolderPath(copy);
    bRecordHistory = true;
}

void LExplorerFolderControl::CmForward()
{
    const char* folder = history.Forward();
    if (!folder) return;
    char copy[LFile::PathBufferSize];
    snprintf(copy, sizeof copy, "%s", folder);
    ListView_OpenFolderPath(copy);
}

bool LExplorerFolderControl::CmOpenFolder(const char* folder)
{
    if (!folder || !LFile::TestFolderExists(folder)) return false;
    ListView_OpenFolderPath(folder);
    return true;
}

bool LExplorerFolderControl::PathOfRow(int row, char* out)
{
    char name[260];
    if (row < 0 || !LVGetString(listId, row, name) || !name[0]) return false;
    return LExplorerJoinPath(out, currentFolder, name);
}

void LExplorerFolderControl::ListView_Expand(int row)
{
    if (row < 0) {
        CmRefresh();
        return;
    }
    char path[LFile::PathBufferSize];
    if (LVGetItemData(listId, row) == 1 && PathOfRow(row, path)) ListView_OpenFolderPath(path);
}

void LExplorerFolderControl::CmRename() { LVEditCurLabel(listId, 0); }

void LExplorerFolderControl::EvLVLabelEditFinish(int id, const char* newText)
{
    (void)id;
    int row = LVGetFirstSel(listId);
    if (row < 0) return;
    LVGetString(listId, row, oldName);
    char newPath[LFile::PathBufferSize];
    if (oldName[0]) {
        LExplorerRenameResult r = LExplorerRenameItem(currentFolder, oldName, newText);
        if (r != kLExplorerRenamed) LOGF("Local rename of \"%s\" not done (%d)", oldName, (int)r);
    } else if (LExplorerIsAcceptableName(newText) && LExplorerJoinPath(newPath, currentFolder, newText)) {
        if (!LExplorerCreateFolder(newPath)) {
            char text[600];
            snprintf(text, sizeof text, "Cannot create folder: %s", newPath);
            LAlert alert(GetOwnerView(), text, "Warning");
            alert.alertStyle = 0;
            alert._Run();
        }
    }
    CmRefresh();
    oldName[0] = 0;
}

bool LExplorerFolderControl::CmDelete()
{
    if (LVGetSelCount(listId) <= 0) return false;
    LAlert alert(GetOwnerView(), "Are you sure you want to delete the selected file(s) or directory(s)?",
                 "Confirm Delete");
    alert.alertStyle = 0;
    snprintf(alert.button1, sizeof alert.button1, "Delete");
    snprintf(alert.button2, sizeof alert.button2, "Cancel");
    if (alert._Run() != 1) return false;
    LVector<LStringLongTemplate<char>> paths;
    GetFilesFromList(paths);
    LGuiCursor::SetWaiting();
    for (size_t i = 0; i < paths.size; i++)
        LExplorerDeleteItem(paths[i].c_str());
    LGuiCursor::Restore();
    return true;
}

void LExplorerFolderControl::EvDoubleClick()
{
    int row = LVGetFirstSel(listId);
    char path[LFile::PathBufferSize];
    if (!PathOfRow(row, path)) return;
    if (LFile::TestFolderExists(path)) {
        ListView_Expand(row);
        return;
    }
    if (!LPlatformOpenWithDefaultApplication(path)) LOGWARNF("Could not open \"%s\"", path);
}

void LExplorerFolderControl::BuildContextMenu(LPopupMenu& menu)
{
    char name[260] = {0};
    int row = LVGetFirstSel(listId);
    if (row >= 0) LVGetString(listId, row, name);
    bool selected = row >= 0;
    bool dotted = strchr(name, '.') != nullptr;
    menu.Create(this, "");
    if (dotted) menu.AppendMenuItem(kLExplorerCmdUpload, "Upload");
    menu.AppendMenuItem(kLExplorerCmdOpen, "Open");
    menu.AppendMenuItem(kLExplorerCmdRename, "Rename");
    menu.AppendMenuItem(kLExplorerCmdDelete, "Delete");
    menu.AppendMenuSeparator();
    menu.AppendMenuItem(kLExplorerCmdNewFolder, "New Folder");
    if (!dotted) menu.SetDefaultMenuItem(kLExplorerCmdOpen);
    menu.EnableMenuItem(kLExplorerCmdOpen, selected);
    menu.EnableMenuItem(kLExplorerCmdRename, selected);
    menu.EnableMenuItem(kLExplorerCmdDelete, selected);
}

void LExplorerFolderControl::EvRightClick()
{
    LPopupMenu menu;
    BuildContextMenu(menu);
    DisplayPopupMenu(menu, false);
}

int LExplorerFolderControl::LVCompareFunc(LListViewSorter* sorter, const char* a, const char* b)
{
    (void)sorter;
    if (GetSortColumn() == 1) return CFUtils::CompareFileSizes(a, b, IsAscending());
    int c = LStringCompareLogical(a, b);
    return IsAscending() ? c : -c;
}

void LExplorerFolderControl::Command(int id, int code)
{
    switch (id) {
    case kLExplorerCmdContextMenu:
        EvRightClick();
        return;
    case kLExplorerCmdSelectionChanged:
        bHasSelection = LVGetSelCount(listId) > 0;
        if (pOwner) pOwner->EnableControls();
        return;
    case kLExplorerCmdOpen:
        EvDoubleClick();
        return;
    default:
        if (pOwner) pOwner->Command(id, code);
    }
}

void LExplorerFolderControl::GetFilesFromList(LVector<LStringLongTemplate<char>>& paths)
{
    for (LVSelectedIterator it(*this, listId); it.IsValid() && it.index >= 0; it.Next()) {
        char path[LFile::PathBufferSize];
        if (PathOfRow(it.GetListViewID(), path)) Append(paths, path);
    }
}

void LExplorerFolderControl::GetFiles(LVector<LStringLongTemplate<char>>& paths)
{
    for (int row = 0; row < LVGetCount(listId); row++) {
        char path[LFile::PathBufferSize];
        if (PathOfRow(row, path)) Append(paths, path);
    }
}

void LExplorerFolderControl::CmClearSelection()
{
    int row = LVGetFirstSel(listId);
    if (row >= 0) LVSetSel(listId, row, false);
}

void LExplorerFolderControl::CmSetSelection(const char* name)
{
    if (!name || !name[0]) return;
    for (int row = 0; row < LVGetCount(listId); row++) {
        char text[260];
        if (LVGetString(listId, row, text) && strcmp(text, name) == 0) {
            LVSetSel(listId, row, true);
            return;
        }
    }
}

void LExplorerFolderControl::SetFilter(const char* text) { snprintf(filter, sizeof filter, "%s", text ? text : ""); }
