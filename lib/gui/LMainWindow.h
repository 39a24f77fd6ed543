// LMainWindow: the base of the application's one main window: a key-handling dialog that is
// also its toolbar, its status bar and a resizable window, owning the info bar, the about box
// and the services' per-window parts. It makes the window (InitApplication, then
// MainWindowInitCommon), builds the menus every application has, answers their commands and
// the standard toolbar items' (falling through to the share and push services and the window
// object's defaults), runs the close sequence and lays the client area out between toolbar,
// info bar and status bar. Placement is kept under section "MainWindow". Main thread only.
// Objective-C++ only.
#pragma once

#import <AppKit/AppKit.h>

#include "LPlatformAppleEvents.h"
#include "gui/LAboutBox.h"
#include "gui/LCommandCodes.h"
#include "gui/LDialog.h"
#include "gui/LInfoBar.h"
#include "gui/LStatusBar.h"
#include "gui/LKeyHandler.h"
#include "gui/LToolBar.h"
#include "gui/LMenuTable.h"
#include "gui/LResizable.h"
#include "services/LMainWindowUtilBase.h"
#include "gui/LMainWindowPushNotifications.h"
#include "services/LPushNotificationClient.h"
#include "services/LThanksForTheWeekTimerHelper.h"

// Commands of the main window's menus.
enum {
    kLCmdWindowReadyPost = 3332,
    kLCmdHomePage = 3333,
    kLCmdMakerHomePage = 3334,
    kLCmdSupportPage = 3336,
    kLCmdFeedback = 3337,
    kLCmdBugReport = 3338,
    kLCmdNewsletter = 3340,
    kLCmdForum = 3341,
    kLCmdHelpContents = 9020,
    kLCmdFacebookPage = 9030,
    kLCmdTwitterPage = 9031,
    kLCmdRelatedTools = 9036,
    kLCmdCheckVersion = kLAboutCheckForUpdates,
    kLCmdSuite = 98,
};

// Close's own retry, posted while a modal window goes.
constexpr int kLCmdCloseRetry = LFourCC("QtNc");

class LMainWindow : public LMacKeyDialog<LDialog>,
                    public LToolBar,
                    public LResizable {
public:
    LMainWindow();
    ~LMainWindow() override;

    // ---- Window object operations ----
    void EvWindowReady() override {}
    void Close() override;
    using LDialog::Close;
    void Command(int id, int code) override;
    void CmHelp() override;
    void EvActivate() override;
    void EvDeactivate() override;
    void WindowSizeSettingsStore(const char* section) override;
    // The menu-item operations act on the application's main menu.
    void EnableMenuItem(int id, bool enable) override;
    void EnableMenuItemList(const int* ids, bool enable) override;
    void EnableMenuItemRange(int first, int last, bool enable) override;
    void CheckMenuItem(int id, bool check) override;
    void CheckMenuRadioItem(int first, int last, int checked) override;
    void SetMenuItemText(int id, const char* text) override;
    void SetMenuItemText(int id, const char* text, unsigned flags) override;
    void SetMenuItemText(int id, const char* text, const LKeyToCommandMap* keys, size_t count) override;
    void RemoveMenuItem(int id) override;
    void InsertMenuItem(int beforeId, int id, const char* text, unsigned flags) override;
    void InsertMenuItemSeparator(int beforeId) override;
    void InsertMenuItemSeparator(int beforeId, int id) override;
    // The root layout table in the rectangle, when it has cells.
    void LayoutControls(int x, int y, int w, int h) override;

    // ---- Operations of the main window ----
    virtual void CmSettings() = 0;
    virtual void EvClipboardChanged() {}
    virtual bool IsMenuItemEnabled(int id);
    virtual void CheckMenuItem(int first, int last, int checked);
    virtual void SetMenuItemToolTipText(int id, const char* text);
    virtual void InsertMenuItemAfter(int afterId, int id, const char* text, unsigned flags);
    // The client area: toolbar, status bar, info bar, then the dialog's layout in what is left.
    bool LayoutControls(int w, int h) override;
    virtual void EnableMainMenu() {}

    // Start-time checks; false: the application quits at once.
    bool InitApplication();
    // Creates and prepares the window (after InitApplication answered true).
    void MainWindowInitCommon();
    // The application's menus from its table, then the standard menus.
    void SetMenu(const LMenuItem* items, size_t n, const LKeyToCommandMap* keys, size_t m);
    void SetCaptionDefaultDocument(const char* document, bool unused = false);
    bool CmExit();
    void CmClose();
    bool CloseTopModalWindow();
    // The content view of another open application-modal window, or nil.
    NSView* AreOtherModalsOpen() const;
    void MainWindowDestroy();
    void ShowShareLinkButtonMenu();
    void AddApplicationMenuItems();
    void MenuDeleteItems();
    void AddStandardMenuItems();
    // One Apple event for the main window: 0, or -128 when a quit was refused.
    int EvAppleEvent(LPlatformAppleEventDescriptor* event, id reply);

    // ---- The window toolbar (its items are the derived window's) ----
    // The items, then the standard trailing ones (Share, Tarvo Suite, Help) and the share menu.
    void SetToolBar(LWindow& window, const ToolBarItem* items, size_t n, const LKeyToCommandMap* keys,
                    size_t m) override;
    void SetToolBarSmallIcons(LWindow& window, const ToolBarItem* items, size_t n, const LKeyToCommandMap* keys,
                              size_t m) override;
    // Reads "ToolBarState/Main" ("1" when nothing is stored).
    void LoadToolBarState();
    // The toolbar's visibility: the toolbar's own once it is made, else the stored state.
    bool IsToolBarVisible() const;
    // Shows or hides the toolbar and keeps the state; before the toolbar is made only the state.
    void SetToolBarVisible(bool show);
    // The toolbar's overlap with the content view in pixels (0 when hidden or without one).
    int GetToolBarHeight() const;
    // The item's rectangle in client pixels; false without a toolbar or item.
    bool GetToolBarItemBounds(int id, LRectangle& out) const;
    // The share menu the toolbar fills; null before the toolbar is made.
    LPopupMenu* GetShareMenu() { return nativeToolbar ? &shareMenu : nullptr; }

    // ---- Fields, in order ----
    LMainWindowUtilBase utilBase;
    LStatusBar statusBar;  // control 800 along the bottom
    LInfoBar<LMainWindow> infoBar;
    LMainWindowPushNotifications pushWindow{*this};
    LPushNotificationClient pushClient;
    LAboutBox aboutBox;
    LThanksForTheWeekTimerHelper thanksTimer;
    NSImage* menuImages[2] = {nil, nil};  // resources 341 and 342, beside Help items 9030 and 9031
    id keyMonitor = nil;
    bool bSystemQuit = false;
    bool bActivatedOnce = false;
    bool bTerminateAsked = false;
    bool bToolBarVisible = true;    // the stored state, until the toolbar is made
    NSView* closeRetryModal = nil;  // the modal window Close asked to go (not retained)
    int closeRetryCount = 0;
    // A quit of the session's own waits for the open modal windows it asked to go until this
    // monotonic time (0: none waits).
    uint64_t uSystemQuitDueMs = 0;
    uint64_t uSystemQuitAskedMs = 0;  // when the top modal window was last asked to go
    NSView* systemQuitModal = nil;    // that window's content view (not retained)
    static inline LMainWindow* pInstance = nullptr;
    // What ends the application after the close sequence (a test seam); null: the application
    // object's terminate.
    static inline void (*pfnTerminate)() = nullptr;

    // How long a session's quit waits for the modal windows to go (a test seam), and how often it
    // looks.
    static inline unsigned uSystemQuitWaitMs = 5000;
    static constexpr unsigned kSystemQuitStepMs = 20;
    static constexpr unsigned kSystemQuitAskAgainMs = 1000;

private:
    void AskTerminate();
    // A quit of the session's own is not refused: the modal windows are asked to go one by one
    // (as Escape would), then the program closes; what still stands when the wait is over stays
    // on screen while the close sequence runs beneath it.
    void BeginSystemQuit();
    void SystemQuitStep();
    void SystemQuitNow();
    void ShowAllMiniaturised();
    LCocoaMenu windowMenu;
    LCocoaMenu helpMenu;
    LCocoaMenu appMenu;
};
