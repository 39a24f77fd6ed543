// LExplorerFolderControl: the local folder pane. One local folder as a list (folders first, then
// files, with size, type and modification date, filtered by an optional name filter); it opens
// folders, goes up, back and forward, renames, deletes and opens items, sorts its columns, shows
// a context menu and gives the transfer commands the full paths of its rows.
//
// The pane is a window object of its own over its owner's content view: the list's commands
// (400 context menu, 401 selection change, 1005 double click) reach its Command, and every other
// command goes on to the owner. The pane holds its owner's platform window without owning it: it
// must be destroyed before its owner's window is torn down.
#pragma once

#include "LExplorerFolderHistory.h"
#include "foundation/LStringLongTemplate.h"
#include "foundation/LVector.h"
#include "gui/LDialog.h"
#include "gui/LLVImageList.h"
#include "gui/LListViewLabelEditHandler.h"
#include "gui/LListViewSorter.h"

enum {
    kLExplorerCmdContextMenu = 400,
    kLExplorerCmdSelectionChanged = 401,
    kLExplorerCmdUpload = 1003,
    kLExplorerCmdOpen = 1005,
    kLExplorerCmdDelete = 1006,
    kLExplorerCmdRename = 1007,
    kLExplorerCmdNewFolder = 1009,
    kLExplorerFolderIcon = 308,
};

class LPopupMenu;

class LExplorerFolderControl : public LListViewSorter, public LListViewLabelEditHandler, public LDialog {
public:
    LExplorerFolderControl();
    ~LExplorerFolderControl();
    // Takes the list and the pane's view out of the owner's content view (the destructor does
    // it too): an owner whose pane outlives its window's views calls it first.
    void Detach();

    // The sorter's operations.
    int LVCompareFunc(LListViewSorter* sorter, const char* a, const char* b) override;
    void SortStarting() override {}
    void SortCompleted() override {}
    // The end of an in-place rename of column 0.
    void EvLVLabelEditFinish(int listId, const char* newText) override;
    void Command(int id, int code) override;

    // Adds the list (id listId) over window's content view and opens the user's Documents folder.
    void Init(LWindow& window, int listId, unsigned flags);

    // Lists folder and makes it current (nothing for ""); a folder that cannot be read lists
    // nothing but still becomes current.
    void ListView_OpenFolderPath(const char* folder);
    void CmRefresh();
    void CmUp();
    void CmBack();
    void CmForward();
    // Opens folder when it exists; false (nothing changes) otherwise.
    bool CmOpenFolder(const char* folder);
    // A negative row reopens the current folder; a folder row opens it; other rows nothing.
    void ListView_Expand(int row);
    bool IsBackAccessible() const { return history.IsBackAccessible(); }
    bool IsForwardAccessible() const { return history.IsForwardAccessible(); }

    // Starts the in-place rename of the current row's name.
    void CmRename();
    // Asks, then deletes the selected items for good; false when nothing was selected or the
    // question was not answered with Delete. The caller refreshes.
    bool CmDelete();
    // The context menu at the mouse: Upload (only for a name with a '.'), Open, Rename, Delete, New
    // Folder; the first three only with a selected row.
    void EvRightClick();
    void BuildContextMenu(LPopupMenu& menu);
    // The first selected row: a folder is opened in the pane, anything else with the desktop's
    // application for it.
    void EvDoubleClick();

    // Full paths of the selected rows (selection order), or of every row.
    void GetFilesFromList(LVector<LStringLongTemplate<char>>& paths);
    void GetFiles(LVector<LStringLongTemplate<char>>& paths);
    void CmClearSelection();
    // Adds the row named name to the selection (nothing when no row has that name).
    void CmSetSelection(const char* name);
    void EvSize() {}

    // The list and its rows (pixels of the owner's content view).
    void MoveListPixels(int x, int y, int w, int h);
    const char* GetCurrentFolder() const { return currentFolder; }
    void SetFilter(const char* text);
    const char* GetFilter() const { return filter; }
    bool HasSelection() const { return bHasSelection; }
    int GetListId() const { return listId; }
    NSView* GetOwnerView() const;

    // Fields, in order.
    LExplorerFolderHistory history;
    bool bRecordHistory = true;
    bool bHasSelection = false;
    int listId = 0;
    char currentFolder[260] = {0};
    char oldName[260] = {0};
    LWindow* pOwner = nullptr;  // not owned
    LLVImageList imageList;
    int folderIcon = -1;
    int genericIcon = -1;  // a file's icon when its type has none
    char filter[260] = {0};

private:
    bool PathOfRow(int row, char* out);
    int FileIcon(const char* path, const char* name, const char* extension);
};
