// LMacWindow: the window object over its AppKit window, window controller and content view.
//
// Owns one AppKit window (an LCocoaWindowImpl, or an LCocoaPanelImpl for panels), its
// LMacWindowManager (controller and delegate) and its LCocoaWindowContentView. Geometry is in
// device pixels with the origin at the top left of the client area (see LScreenGeometry.h for
// the desktop-wide pixel plane). Everything here runs on the main thread; every operation
// tolerates a window without content view (it does nothing or answers false / 0).
#pragma once

#include <stddef.h>

#include "gui/LCocoaWindow.h"
#include "gui/LGuiGeometry.h"
#include "gui/LGuiObjCTypes.h"
#include "foundation/LStringLongTemplate.h"
#include "gui/LListViewTypes.h"

class LWindow;
struct LKeyToCommandMap;
#ifdef __OBJC__
@class LCocoaListViewImpl;
@class NSArray;
#else
class LCocoaListViewImpl;
class NSArray;
#endif
class LEmbeddedWindowData;

// How InitCommon places a window that InitDialog did not place.
enum LCocoaDialogCenterMode {
  kLCocoaDialogCenterNone = 0,
  kLCocoaDialogCenterParent = 1,
  kLCocoaDialogCenterScreen = 2,
};

// Placement state of a window.
enum LWindowPlacementState {
  kLPlacementNone = 0,
  kLPlacementCenteredOnParent = 1,
  kLPlacementCenteredOnScreen = 2,
  kLPlacementMoved = 3,
};

class LMacWindow : public LCocoaWindow {
 public:
  // The balloon tip of a window: the tip panel (nil until first used) and the control it
  // points at.
  struct BubbleTip {
    LCocoaTooltipImpl* tipView = nullptr;
    NSView* control = nullptr;
  };

  LMacWindow();
  ~LMacWindow();

  // Virtual operations added to LCocoaWindow's, in this order.
  void Close(int code) override;
  void Close() override;
  virtual void Command(int id, int code);
  virtual void CmHelp();
  virtual void EvShow();
  virtual void EvHide();
  virtual void EvActivate();
  virtual void EvDeactivate();
  virtual void WindowSizeSettingsStore(const char* section);
  virtual void EnableMenuItem(int id, bool enable);
  virtual void EnableMenuItemList(const int* ids, bool enable);
  virtual void EnableMenuItemRange(int first, int last, bool enable);
  virtual void EnableMenuItems(const int* ids, bool enable);
  virtual void CheckMenuItem(int id, bool check);
  virtual void CheckMenuRadioItem(int first, int last, int checked);
  virtual void SetMenuItemText(int id, const char* text);
  virtual void SetMenuItemText(int id, const char* text, unsigned key);
  virtual void SetMenuItemText(int id, const char* text, const LKeyToCommandMap* keys, size_t count);
  virtual void RemoveMenuItem(int id);
  virtual void InsertMenuItem(int beforeId, int id, const char* text, unsigned key);
  virtual void InsertMenuItemSeparator(int beforeId);
  virtual void InsertMenuItemSeparator(int beforeId, int flags);
  virtual void EvScrollX(int code);
  virtual void EvScrollY(int code);

  // ---- Creation and lifecycle ----
  // Makes the AppKit window (a panel when panel is true) of widthPx x heightPx pixels, centred
  // on the screen of parentView's window (else the main screen), its controller and content
  // view, and binds this object to the content view. False when the platform refused.
  bool CreateCocoaWindow(int widthPx, int heightPx, unsigned long styleMask, bool panel, NSView* parentView);
  // The initialisation sequence of a created window: InitDialog, post 'wrdy', place, first
  // EnableControls, layout, show (when not yet visible).
  void InitCommon(LCocoaDialogCenterMode mode, bool show);
  void ShowWindow(bool show);
  // Tears the AppKit side down; the object stays usable for a later re-creation.
  void DestroyCommon();

  void SetParent(LWindow* parent);
  LWindow* GetRealParent() const;
  static NSView* GetParentHandle(NSView* view);
  static LWindow* GetControlParent(NSView* view);
  static NSWindow* GetCocoaWindow(NSView* view);
  // The window object bound to view (kAssociatedLWindowKey); null when none.
  static LWindow* GetWindowFromView(NSView* view);

  void SetCaption(const char* text);
  void RedrawWindow();
  void EvWindowDidBecomeKey();
  void EvWindowDidResignKey();

  // ---- State ----
  bool IsWindowVisible() const;
  static bool IsWindowVisible(NSView* view);
  static bool IsWindowReallyVisible(NSView* view);
  bool IsWindowEnabled() const;
  bool IsCaptured() const;
  bool IsReadyToCallLayoutControls() const { return bInitialised; }

  // ---- Power veto (process-wide counts) ----
  void SetPowerDownDeny();
  void SetPowerDownAllow();
  void HandlePowerSuspendStandBy(int command);
  void HandlePowerResume(int command);
  void HandlePowerEventsStart();
  void HandlePowerEventsStop();
  static int PowerDownDenyCount();
  static int SleepDenyCount();

  // ---- Geometry (pixels) ----
  static double GetBackingScaleFactor(NSView* view);
  double GetBackingScaleFactor() const;
  // Screen rectangles: points are the platform's global screen coordinates (origin at the
  // bottom left of the first screen, y up); pixels the desktop-wide plane (origin at the top
  // left of the first screen, y down). A null screen picks the screen holding rect's origin.
  static LRectReal ConvertScreenRectPointsToPixels(LRectReal rect, NSScreen* screen);
  static LRectReal ConvertScreenRectPixelsToPoints(LRectReal rect, NSScreen** screenOut);
  LRectReal ConvertToCocoaPointScreen(int x, int y) const;  // origin of the 1 x 1 point rectangle
  void ClientToScreen(NSView* view, LPoint* point) const;
  void ScreenToClient(NSView* view, LPoint* point) const;

  void GetClientSize(int& w, int& h) const;
  void GetClientSizeMinusToolbarMinusStatusBar(int& w, int& h) const;
  void GetWindowSize(int& w, int& h) const;
  void GetWindowPosition(int& x, int& y) const;
  static int GetTitleBarHeightPixels(NSView* view);
  int GetToolBarHeightPixels() const;
  int GetStatusBarHeightPixels() const;
  bool GetControlPixels(int id, int& x, int& y, int& w, int& h) const;
  void _GetControlAbsoluteScreenPositionPixels(NSView* view, int& x, int& y) const;

  void MoveControlPixels(int id, int x, int y, int w, int h);
  void MoveControlPixels(NSView* view, int x, int y, int w, int h);
  void SetControlWidthPixels(int id, int w);
  void MoveWindowPixels(int x, int y, int w, int h, bool constrain);
  void SizeDialogPixels(int w, int h);
  void SizeDialogPixelsMac(int w, int h, bool animate);
  void CenterDialog();
  void CenterToParent();
  void MinimumSizeSet(int w, int h);

  // Saved placement: "X", "Y", "Width", "Height", "Maximized" under section (see
  // LWindowPlacement.h for the clamping and the height composition).
  void WindowSizeSettingsRestore(const char* section, int defaultWidth, int defaultHeight, int minWidth,
                                 int minHeight, bool defaultMaximized);

  // ---- Controls by id ----
  static NSView* GetControlHandle(NSView* parent, int id);
  NSView* GetControlHandle(int id) const { return GetControlHandle(contentView, id); }
  NSView* ControlGetRealControlHandle(int id) const;
  void ShowControl(int id, bool show);
  static void _ShowControl(NSView* view, bool show);
  void EnableControl(int id, bool enable);
  static void EnableControl(NSView* view, bool enable);
  void GetText(int id, char* buf, unsigned long len) const;
  void GetText(int id, char* buf) const { GetText(id, buf, 260); }
  void GetTextAndTrim(int id, char* buf) const;
  void GetText(int id, LStringLongTemplate<char>& out) const;
  void GetEditText(int id, LStringLongTemplate<char>& out) const { GetText(id, out); }
  void SetText(int id, const char* text);
  void SetPasswordText(int id, const char* text) { SetText(id, text); }
  void GetPasswordText(int id, char* buf) const { GetText(id, buf); }
  void GetPasswordTextAndTrim(int id, char* buf) const { GetTextAndTrim(id, buf); }
  bool GetCheck(int id) const;
  void SetCheck(int id, bool on);
  void AddHLine(int id);
  void SetFocus(int id);
  static NSView* GetFocus();
  bool IsControlFocus(int id) const;
  bool _IsControlFocus(NSView* view) const;
  static bool IsEditControlFocus();
  static void SetWindowFocusNoTop(NSView* view);

  // ---- List views (LMacWindowLists.mm) ----
  // A list is a scroll view tagged id whose document view is an LCocoaListViewImpl; its rows,
  // columns and selection live in its manager (LVInit). An id that names no list: setters do
  // nothing, getters answer 0, -1, false or an empty text.
  class LVIterator {
   public:
    LVIterator(LMacWindow& window, int id, int unused = 0);
    virtual ~LVIterator() {}
    bool IsValid() const;
    virtual int GetListViewID() const;
    virtual void Next();
    LCocoaListViewImpl* listView = nullptr;  // not owned
    int index = 0;
  };
  class LVSelectedIterator : public LVIterator {
   public:
    LVSelectedIterator(LMacWindow& window, int id);
    ~LVSelectedIterator() override;
    bool IsValid() const;
    int GetListViewID() const override;
    void Next() override;
    NSArray* selectedRows = nullptr;  // the snapshot; owned
  };

  NSView* AddList(int id, const LListFlags& flags, int x, int y, int w, int h);
  NSView* AddList(int id, const LListFlags& flags);
  void LVInit(int id, const LVColDynamicGlobal* columns, const char* settingsSection);
  void LVInit(int id, const LVColDynamicGlobal* columns) { LVInit(id, columns, nullptr); }
  void LVDestroy(int id);
  LCocoaListViewImpl* ListViewImpl(int id) const;
  void LVSetImages(int id, const int* resourceIds);
  void LVSetStyleDefaultText(int id, const char* text);
  void LVShowColumn(int id, int column, bool show);
  bool LVIsColumnHidden(int id, int column) const;
  void LVSetColumnEditable(LWindow& window, int id, int column, bool editable);
  void LVMovePixels(int id, const LVColDynamicGlobal* columns, int x, int y, int w, int h);
  void LVResumeRedraw(int id);
  void LVDrawInsertBar(int id, LPoint point) { (void)id, (void)point; }
  void LVClearInsertBar(int id) { (void)id; }
  int LVAddString(int id, const char* text, int image = -1, uintptr_t data = 0, int unused = 0);
  void LVSetColumnString(int id, int row, int column, const char* text);
  char* LVGetColumnString(int id, int row, int column, char* buffer) const;
  char* LVGetString(int id, int row, char* buffer) const;
  uintptr_t LVGetItemData(int id, int row) const;
  int LVGetCount(int id) const;
  void LVClear(int id);
  int LVFindColumnString(int id, int column, const char* text, int start) const;
  int LVFindString(int id, const char* text, int after) const;
  void LVEnsureVisible(int id, int row);
  int LVHitTest(int id, LPoint screenPixels) const;
  void LVEditCurLabel(int id, int column);
  int LVGetSelCount(int id) const;
  int LVGetFirstSel(int id) const;
  int LVGetCurSel(int id) const { return LVGetFirstSel(id); }
  bool LVGetSel(int id, int row) const;
  void LVSetCurSel(int id, int row);
  void LVSetSel(int id, int row, bool select);
  void LVSelectAll(int id);
  void LVSelectNone(int id);
  void HandleLVSelChange(int id, int command);
  void HandleLVDoubleClick(int id, int command);
  void HandleLVClick(int id, int command);
  void HandleLVRightClick(int id, int command);
  void HandleLVHeaderRightClick(int id, int command);
  void HandleLVFocusLost(int id, int command) { (void)id, (void)command; }


  // Fields, in order (after LCocoaWindow's).
  BubbleTip bubbleTip;
  NSWindow* cocoaWindow = nullptr;            // owned; an embedded window holds its host's
  LMacWindowManager* windowManager = nullptr;  // owned; released by DestroyCommon
  void* pAppDelegate = nullptr;                // main window only
  bool bIsPanel = false;
  bool bTopLevel = false;
  bool bHasHorzScroller = false;
  bool bHasVertScroller = false;
  LEmbeddedWindowData* pEmbedding = nullptr;   // embedded windows only
  bool bInitialised = false;
  float charWidthPixels = 8.0f;
  float charHeightPixels = 17.0f;
  float charWidthPoints = 8.0f;
  float charHeightPoints = 17.0f;
  int placementState = kLPlacementNone;
  bool bCreatedFromTemplate = false;
  bool bNotLayingOut = true;
  bool bModalRunning = false;

 protected:
  // The view that is shown, hidden, enabled and redrawn: the content view (an embedded
  // window with a scroller would answer its scroll view).
  NSView* GetShownView() const;
};
