// MainDialog: the FTP client's main window. The local folder pane on the left, the column of
// transfer buttons in the middle, the remote pane above the log pane on the right, the window
// toolbar, the two pane toolbars, the menus and keys; every command of the window reaches
// Command, and timers 1 (start-up), 2 (the blinking connection icon), 3 (the connection check)
// and 4 (enabling) arrive in EvTimer. Main thread only.
#pragma once

#include "LFtpListDrop.h"
#include "MainDialogCore.h"
#include "MainDialogIds.h"
#include "foundation/LStringListTemplate.h"
#include "gui/LBaseMoveBar.h"
#include "gui/LCoolButtonContainer.h"
#include "gui/LGuiIcon.h"
#include "gui/LListViewLabelEditHandler.h"
#include "gui/LMainWindow.h"
#include "gui/LQueuedNotifyData.h"
#include "foundation/LLog.h"
#include "gui/LStatusWindow.h"
#include "gui/LTimerHandler.h"
#include "gui/LToolBar.h"
#include "services/LHelpPages.h"

class MainDialog : public LMainWindow,
                   public LCoolButtonContainer,
                   public LTimerHandler,
                   public LListViewLabelEditHandler,
                   public MainDialogCore,
                   public LQueuedNotifyDataHandler {
public:
    MainDialog();
    ~MainDialog() override;

    // ---- Overrides, in order ----
    void InitDialog() override;
    void DestroyDialog() override;
    void EnableControls() override;
    void Command(int id, int code) override;
    bool EvKeyDown(LKey key) override;
    void CmSettings() override;
    bool LayoutControls(int w, int h) override;
    using LMainWindow::LayoutControls;
    void EnableMainMenu() override;

    // ---- Operations of the window, in order ----
    void CmSynchronize() override;
    bool CmDisconnect(bool forget) override;
    bool CmConnect(bool forget) override;
    bool CmQuickConnect(bool forget, NSView* parentView) override;
    void CmDownload() override;
    void CmUpload() override;
    using MainDialogCore::CmUpload;
    void EvDragHandlerNeedsFiles(LStringListTemplate<char>& files, bool download);
    void EvLVLabelEditFinish(int listId, const char* text) override;
    void EvQueuedNotifyData(unsigned id, const void* data, unsigned long length) override;
    void EvTimer(int id) override;

    // The connection part of the status bar.
    void InitStatus();
    void CmStartup();
    void CmSetupWizard();
    void CmGo();
    void CmLocalNewFolder();
    void CmRemoteNewFolder();
    // The migration of old site records on a first start.
    static void OnInstall();

    // The pane toolbars' height in pixels.
    int PaneToolBarHeight() const;
    bool AreFiltersShown() const { return bFiltersShown; }
    bool IsLocalPaneFocused() const { return bLocalPaneFocused; }

    // Tables of the window (also read by tests).
    static const LMenuItem kMenu[];
    static const size_t kMenuCount;
    static const LKeyToCommandMap kKeyMap[];
    static const size_t kKeyMapCount;
    static const LKeyToCommandMap kToolTipKeyMap[];
    static const size_t kToolTipKeyMapCount;
    static const LToolBar::ToolBarItem kToolBarItems[];
    static const size_t kToolBarItemCount;
    static const LToolBar::ToolBarItem kLocalToolBarItems[];
    static const LToolBar::ToolBarItem kRemoteToolBarItems[];
    static const size_t kPaneToolBarItemCount;
    static const LMacWindow::ToolListItem kToolList[];
    static const size_t kToolListCount;

    // ---- Fields, in order ----
    void* notifyObject = nullptr;  // the receiver behind the queued-notify base (its pImpl)
    bool bInitialised = false;
    int16_t lastEditedControl = 0;
    LLogWindowTemplate<LStatusWindow> logPane;
    LHMoveBar splitter;
    LHelpLinks helpLinks;
    LToolBar localToolBar;
    LToolBar remoteToolBar;
    LMacWindow::LToolTip toolTips;
    bool bLocalPaneFocused = true;
    LGuiIcon iconNotConnected{8};
    LGuiIcon iconConnected1{9};
    LGuiIcon iconConnected2{10};
    LGuiIcon iconLocal{4};
    LGuiIcon iconRemote{12};
    LGuiIcon iconTransfer{114};
    bool bBlink = false;
    bool bFiltersShown = false;
    bool bLocalRenamePending = false;
    char dragBuffer[260] = {};
    int reconnectCount = 0;
    bool bQuick = false;
    LStringListTemplate<char> possibleBookmarks;
    LFtpListDragDropHandler dropHandler{remote};  // drops on the content view upload

private:
    void EndLocalRename();
    void FillFilterBox(int boxId, const char* section, char (*filters)[260]);
    void StoreFilterBox(int boxId, const char* section);
    void DeleteFocused();
    void LocalDelete();
    void RemoteDelete();
    void AddControls();
    void ShowFilters();
};
