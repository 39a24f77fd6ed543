// The remote folder browser's window: controls, toolbar, keys, layout, timers, status texts and
// enable rules.
#import <AppKit/AppKit.h>

#include "LFtpExplorer.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>

#import "cocoa/LCocoaButtonImpl.h"
#import "cocoa/LCocoaListViewImpl.h"
#import "cocoa/LCocoaListViewManager.h"
#include "gui/LAlert.h"
#include "gui/LCommandCodes.h"
#include "gui/LControlFlags.h"
#include "gui/LGuiCursor.h"
#include "gui/LKeyHandler.h"
#include "gui/LMacProcessInterfaceModal.h"
#include "gui/LProgressDialog.h"
#include "net/LFtpJobs.h"
#include "services/LHelpPages.h"

const LVColDynamicGlobal LFtpExplorer::Cols[] = {
    {"Name", 20, 0, true},
    {"Size", 10, 1, false},
    {"Type", 15, 0, false},
    {"Date Modified ", 20, 0, false},
    {nullptr, -1, 0, false}};

LFtpExplorer* LFtpExplorer::pOpen = nullptr;

namespace {

const LToolBar::ToolBarItem ToolBarItems[] = {
    {LToolBar::kTypeSmallButton, kLFtpExplorerOpen, 307, "", "", "", 0, 0},
    {LToolBar::kTypeSmallButton, kLFtpExplorerView, 322, "View or Open File", "View or Open File",
     "View or Open File", 0, 0},
    {LToolBar::kTypeSmallButton, kLFtpExplorerRename, 315, "Rename", "Rename", "Rename", 0, 0},
    {LToolBar::kTypeSmallButton, kLFtpExplorerDelete, 304, "Delete", "Delete", "Delete", 0, 0},
    {LToolBar::kTypeSeparator, 0, 0, "", "", "", 0, 0},
    {LToolBar::kTypeSmallButton, kLFtpExplorerRefresh, 314, "Refresh", "Refresh", "Refresh", 0, 0},
    {LToolBar::kTypeSmallButton, kLFtpExplorerNewFolder, 310, "Create new directory", "Create new directory",
     "Create new directory", 0, 0},
};

const LKeyToCommandMap ToolBarKeys[] = {
    {LKey('N' | LKey::kCommand), kLFtpExplorerNewFolder},
    {LKey::FromCode(kLKeyF2), kLFtpExplorerRename},
    {LKey::FromCode(kLKeyDelete, LKey::kCommand), kLFtpExplorerDelete},
    {LKey('R' | LKey::kCommand), kLFtpExplorerRefresh},
};

const LKeyToCommandMap LFtpExplorerKeyToCommandMap[] = {
    {LKey('N' | LKey::kCommand), kLFtpExplorerMenuNewFolder},
    {LKey('U' | LKey::kCommand), kLFtpExplorerUp},
    {LKey::FromCode(kLKeyF2), kLFtpExplorerMenuRename},
    {LKey::FromCode(kLKeyDelete, LKey::kCommand), kLFtpExplorerMenuDelete},
    {LKey('R' | LKey::kCommand), kLFtpExplorerMenuRefresh},
};

const LMacWindow::ToolListItem kTips[] = {
    {kLFtpExplorerPath, "Current directory"},
    {kLFtpExplorerUp, "Up to higher level (Command+U)"},
    {kLFtpExplorerNewFolder, "Create new directory"},
    {kLFtpExplorerList, "List of files and subdirectories. Double-click to change directory or download."},
};

template <class T, size_t N>
constexpr size_t ExplorerCount(const T (&)[N])
{
    return N;
}

int ExplorerRound(double v) { return (int)(v + 0.5); }

}  // namespace

LFtpExplorer::LFtpExplorer(const char* server_, const char* user_, const char* password_, char* path_,
                           LFTPExplorerMode mode_, bool secure_, bool implicitTLS_)
    : LListViewSorter(-1), server(server_ ? server_ : ""), user(user_ ? user_ : ""), password(password_ ? password_ : ""), path(path_), mode(mode_), secure(secure_), implicitTLS(implicitTLS_)
{
    snprintf(startPath, sizeof startPath, "%s", path ? path : "");
}

LFtpExplorer::~LFtpExplorer()
{
    if (pOpen == this) pOpen = nullptr;
    ftp.CloseConnection();
}

void LFtpExplorer::InitDialog()
{
    pOpen = this;
    // 1. Status bar and caption.
    statusBar.StatusBarInit(contentView);
    char caption[300];
    snprintf(caption, sizeof caption, "FTP Explorer - %s", server);
    SetCaption(caption);
    // 2. Controls.
    LInputFlags readOnly;
    readOnly.readOnly = 1;
    AddInput(kLFtpExplorerPath, readOnly, 0, 0, 100);
    AddCoolButtonIconOnly(kLFtpExplorerUp);
    SetButtonImage(kLFtpExplorerUp, 311);
    LListFlags flags;
    flags.sortableHeader = true;
    flags.editable = true;
    AddList(kLFtpExplorerList, flags, 0, 0, 100, 100);
    AddEditToolBar(kLFtpExplorerToolBar);
    if (mode == kLFTPExplorerPickFolder) {
        AddOkCancel("Select");
        // Return opens the selection (Change Directory (Enter)); Select is clicked.
        NSView* ok = GetControlHandle(kCmdOk);
        if ([ok isKindOfClass:[NSButton class]]) [(NSButton*)ok setKeyEquivalent:@""];
    }
    // 3. Toolbar, Help, tips, columns, images, list handlers.
    toolBar.SetToolBarName("FTPToolbar");
    toolBar.SetCustomToolBarSmallIcons(*this, kLFtpExplorerToolBar, ToolBarItems, ExplorerCount(ToolBarItems), 0, ToolBarKeys,
                                       ExplorerCount(ToolBarKeys));
    // The toolbar's new-folder button has the same id and is found first by it; this one, made
    // after it, is kept by its view.
    AddCoolButtonIconOnly(kLFtpExplorerNewFolder);
    newFolderButton = [[contentView subviews] lastObject];
    if ([newFolderButton tag] == kLFtpExplorerNewFolder &&
        [newFolderButton respondsToSelector:@selector(setImageWithResourceID:)])
        [(LCocoaButtonImpl*)newFolderButton setImageWithResourceID:310];
    else
        newFolderButton = nullptr;
    AddHelp(0, 0);
    AddTools(tips, kTips, ExplorerCount(kTips), LFtpExplorerKeyToCommandMap, ExplorerCount(LFtpExplorerKeyToCommandMap));
    LVInit(kLFtpExplorerList, Cols, nullptr);
    for (int c = 0; c < 4; c++)
        LVSetColumnEditable(*this, kLFtpExplorerList, c, c == 0);
    static const int images[] = {308, 306, 316, 0};
    LVSetImages(kLFtpExplorerList, images);
    // A missing image still takes its index, so file icons stand behind the three.
    LCocoaListViewManager* manager = [ListViewImpl(kLFtpExplorerList) manager];
    while ((int)[[manager images] count] < 3) {
        NSImage* fallback = [NSImage imageNamed:[[manager images] count] == 0 ? @"common_Folder" : @"common_Unknown"];
        if (!fallback) fallback = [[[NSImage alloc] initWithSize:NSMakeSize(16, 16)] autorelease];
        [manager setIcon:fallback];
    }
    iconOfExtension.clear();
    LVSetStyleDefaultText(kLFtpExplorerList, "There is no item in the list.");
    LVLabelEditInit(*this, kLFtpExplorerList);
    LVSorterInit(*this, kLFtpExplorerList, nullptr);
    HandleLVDoubleClick(kLFtpExplorerList, kLFtpExplorerDoubleClick);
    HandleLVSelChange(kLFtpExplorerList, kLFtpExplorerSelectionChange);
    HandleLVRightClick(kLFtpExplorerList, kLFtpExplorerRightClick);
    HandleLVClick(kLFtpExplorerList, kLFtpExplorerClick);
    // 4. Timers.
    TimerInit(*this);
    TimerSet(1, 100);
    TimerSet(2, kLFtpExplorerKeepAliveFirstMs);
}

void LFtpExplorer::DestroyDialog()
{
    newFolderButton = nullptr;
    // The sorter keeps no reference to the list that goes.
    if (manager && [manager lvSorter] == this) [manager setLvSorter:nullptr];
    manager = nullptr;
    LVDestroy(kLFtpExplorerList);
    rows.Clear();
    itemCount = 0;
    TimerReset(1);
    TimerReset(2);
    LResizableDialog::DestroyDialog();
    if (pOpen == this) pOpen = nullptr;
}

void LFtpExplorer::LayoutControls(int, int y, int w, int h)
{
    double s = GetBackingScaleFactor();
    double c = charHeightPixels;
    int inputHeight = ExplorerRound(1.23 * c);
    int inputWidth = w - ExplorerRound(52 * s);  // room for the new-folder and up buttons
    if (inputWidth < 0) inputWidth = 0;          // the window's first, tiny size
    MoveControlPixels(kLFtpExplorerPath, ExplorerRound(2 * s), y + ExplorerRound(4 * s), inputWidth, inputHeight);
    int square = ExplorerRound(22 * s);
    MoveControlPixels(kLFtpExplorerUp, w - ExplorerRound(24 * s), y + ExplorerRound(2 * s), square, square);
    // Left open by the layout: the new-folder button stands left of the up button, over the
    // right end of the input.
    if (newFolderButton)
        MoveControlPixels(newFolderButton, w - ExplorerRound(48 * s), y + ExplorerRound(2 * s), square, square);
    int barTop = y + ExplorerRound(4 * s) + inputHeight + ExplorerRound(2 * s);
    int barHeight = ExplorerRound(30 * s);
    MoveControlPixels(kLFtpExplorerToolBar, 0, barTop, w, barHeight);
    toolBar.ToolBarResize();
    int listTop = barTop + barHeight;
    int bottom = h;
    if (mode == kLFTPExplorerPickFolder) bottom = h - (ExplorerRound(0.59 * c) + ExplorerRound(0.94 * c) + ExplorerRound(1.23 * c));
    LVMovePixels(kLFtpExplorerList, Cols, 0, listTop, w, bottom - listTop > 0 ? bottom - listTop : 0);
    LayoutOkCancelHelp(0, 0, w, h);
    int edges[2] = {w - ExplorerRound(132 * s), -1};
    statusBar.StatusBarSetParts(2, edges);
}

// ---- Status and errors ----

void LFtpExplorerAlert(NSView* view, const char* text, const char* caption)
{
    LAlert alert(view, text, caption);
    snprintf(alert.button1, sizeof alert.button1, "%s", "Continue");
    alert._Run();
}

void LFtpExplorer::SetError(const char* text) { LFtpExplorerAlert(contentView, text, "FTP Explorer"); }

void LFtpExplorer::SetStatus(const char* text, int line)
{
    (void)line;
    statusBar.StatusBarSetText(text, 0);
}

void LFtpExplorer::CmHelp() { LOpenHelpPage(contentView, "ftpexplorer"); }

// ---- Selection ----

LFtpExplorer::LFtpExpListItem* LFtpExplorer::GetRow(int line) const
{
    uintptr_t position = LVGetItemData(kLFtpExplorerList, line);
    if (position < 1) return nullptr;
    LFtpExpListItem* row = rows.head;
    for (uintptr_t i = 1; row && i < position; i++)
        row = row->next;
    return row;
}

std::string LFtpExplorer::TypeOf(int line) const
{
    char buf[260];
    return LVGetColumnString(kLFtpExplorerList, line, 2, buf);
}

bool LFtpExplorer::SelectedName(int line, char name[260]) const
{
    LVGetString(kLFtpExplorerList, line, name);
    return name[0] != 0;
}

void LFtpExplorer::CountSelection(int& folders, int& files) const
{
    folders = files = 0;
    for (LVSelectedIterator it(*const_cast<LFtpExplorer*>(this), kLFtpExplorerList); it.IsValid(); it.Next()) {
        if (!strcasecmp(TypeOf(it.GetListViewID()).c_str(), "Folder"))
            folders++;
        else
            files++;
    }
}

void LFtpExplorer::EvSelectionChange()
{
    char text[600];
    int selected = LVGetSelCount(kLFtpExplorerList);
    if (selected == 0) {
        snprintf(text, sizeof text, "%d objects", LVGetCount(kLFtpExplorerList));
    } else if (selected == 1) {
        int line = LVGetFirstSel(kLFtpExplorerList);
        char date[260], size[260];
        LVGetColumnString(kLFtpExplorerList, line, 3, date);
        LVGetColumnString(kLFtpExplorerList, line, 1, size);
        if (size[0])
            snprintf(text, sizeof text, "Date Modified: %s Size: %s", date, size);
        else
            snprintf(text, sizeof text, "%d objects selected", 1);
    } else {
        snprintf(text, sizeof text, "%d objects selected", selected);
    }
    statusBar.StatusBarSetText(text, 0);
    statusBar.StatusBarSetText(ftp.IsOpen() ? "Connected" : "Disconnected", 1);
}

void LFtpExplorer::EnableControls()
{
    int f = 0, n = 0;
    CountSelection(f, n);
    toolBar.SetToolBarItemToolTip(kLFtpExplorerOpen, f == 1 && n == 0 ? "Change Directory (Enter)"
                                                                      : "Download File (Enter)");
    toolBar.EnableToolBarItem(kLFtpExplorerOpen, (n > 0 && f == 0) || (n == 0 && f == 1));
    toolBar.EnableToolBarItem(kLFtpExplorerView, n == 1 && f == 0);
    toolBar.EnableToolBarItem(kLFtpExplorerRename, f + n == 1);
    toolBar.EnableToolBarItem(kLFtpExplorerDelete, f + n > 0);
}

// ---- Keys and commands ----

void LFtpExplorer::SetEditing(bool on)
{
    editing = on;
    // While a name is edited in place, Escape belongs to the edit, not to Cancel (the platform
    // offers key equivalents to the buttons first).
    NSView* cancel = GetControlHandle(kCmdCancel);
    if ([cancel isKindOfClass:[NSButton class]]) [(NSButton*)cancel setKeyEquivalent:on ? @"" : @"\x1b"];
}

bool LFtpExplorer::EvKeyDown(LKey key)
{
    uint32_t code = key.value >> 24, mods = key.value & LKey::kModifierMask;
    // During a label edit Command+Delete and Escape belong to the edit field.
    if (editing && ((code == kLKeyDelete && mods == LKey::kCommand) || (code == kLKeyEscape && mods == 0)))
        return false;
    if (!editing && (code == kLKeyReturn || code == kLKeyKeypadEnter) && mods == 0) {
        CmDoubleClick();
        return true;
    }
    return MapKeyToCommand(*this, key, LFtpExplorerKeyToCommandMap, ExplorerCount(LFtpExplorerKeyToCommandMap));
}

void LFtpExplorer::Command(int id, int code)
{
    switch (id) {
    case kLFtpExplorerUp:
        CmUp();
        break;
    case kLFtpExplorerNewFolder:
    case kLFtpExplorerMenuNewFolder:
        CmNewFolder();
        break;
    case kLFtpExplorerRefresh:
    case kLFtpExplorerMenuRefresh:
        if (EnsureConnected()) ApplyDirectory(false);
        break;
    case kLFtpExplorerView:
    case kLFtpExplorerMenuView:
        CmView();
        break;
    case kLFtpExplorerOpen:
    case kLFtpExplorerMenuDownload:
    case kLFtpExplorerMenuChangeDirectory:
    case kLFtpExplorerDoubleClick:
        CmDoubleClick();
        break;
    case kLFtpExplorerRename:
    case kLFtpExplorerMenuRename:
        CmRename();
        break;
    case kLFtpExplorerDelete:
    case kLFtpExplorerMenuDelete:
        CmDelete();
        break;
    case kLFtpExplorerSelectionChange:
        EvSelectionChange();
        break;
    case kLFtpExplorerRightClick:
        EvRightClick();
        break;
    case kLFtpExplorerClick:
        SetEditing(false);
        break;
    default:
        LResizableDialog::Command(id, code);
        return;
    }
    if (contentView && IsWindowValid()) EnableControls();
}

// ---- Timers ----

void LFtpExplorer::EvTimer(int id)
{
    if (id == 1) {
        if (!Connect()) {
            TimerReset(1);
            Close(kCmdCancel);
            return;
        }
        ApplyDirectory(true);
        TimerReset(1);
    } else if (id == 2) {
        if (!busy) SendKeepAlive();
        if (contentView) TimerSet(2, kLFtpExplorerKeepAliveMs);
    }
}

void LFtpExplorer::SendKeepAlive()
{
    LGuiCursor::SetWaiting();
    int res;
    {
        LProcessDialogRunInterface progress("FTP Sending PWD Command", contentView);
        res = ProcessFtpSendAndWaitForReply(progress, ftp, "PWD\r\n");
    }
    if (res != 0) statusBar.StatusBarSetText(ftp.IsOpen() ? "Connected" : "Disconnected", 1);
    LGuiCursor::Restore();
}
