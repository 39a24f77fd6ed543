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
class LPopupMenu;
#ifdef __OBJC__
@class LCocoaListViewImpl;
@class NSArray;
@class NSImage;
#else
class LCocoaListViewImpl;
class NSArray;
class NSImage;
#endif
class LScrollView;
class LGuiFont;
class LGuiIcon;
struct LGuiColorRef;
class LGuiBrush;
struct LButtonFlags;
struct LStaticFlags;
struct LGroupBoxFlags;
struct LInputFlags;
struct LEditFlags;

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
    // A control's tip text, as windows list them for AddTools.
    struct ToolListItem {
        int id;
        const char* text;
    };
    // Holds one retained platform object (null here; the tips live on the control views).
    struct LToolTip {
        LToolTip() {}
        ~LToolTip();
        LToolTip(const LToolTip&) = delete;
        LToolTip& operator=(const LToolTip&) = delete;
        NSObject* object = nullptr;
    };
    // The balloon tip of a window: the tip panel (nil until first used) and the control it
    // points at.
    struct BubbleTip {
        LCocoaTooltipImpl* tipView = nullptr;
        NSView* control = nullptr;
    };

    // The free-floating tip that follows a point on the screen (nil until first used; owned by
    // the record's holder, which releases it with TrackableTipRelease).
    struct TrackableTip {
        LCocoaTooltipImpl* tipView = nullptr;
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

    // Shows menu at the mouse (with alignRight ending at it) and returns when it closes.
    void DisplayPopupMenu(LPopupMenu& menu, bool alignRight);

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

    // ---- Embedded windows (LMacWindowEmbedded.mm) ----
    // The view the controls of this embedded window go into, added to parent's view: a content
    // view marked as an embedded one, inside a new library scroll view when a scroller is asked.
    NSView* CreateEmbeddedWindow(LWindow& parent, bool hScroller, bool vScroller);
    // Destroys the painted control of every paint view under view (tab pages included), depth first.
    static void DestroyPaintControls(NSView* view);
    // The scroll view's report that its visible area moved: EvScrollX(0) / EvScrollY(0) for the
    // scrollers this embedded window has; nothing for a top-level window.
    void UpdateScrollEmbeddedWindow();

    // ---- Painted controls (LMacWindowPaintControls.mm) ----
    // A paint view for control cid at (x, y, w, h) points: plain, or with a scroll bar asked for
    // inside a scroll view whose document view is the paint view (id -1). Added to the content
    // view; the new view (the scroll view when there is one) is returned.
    NSView* AddPaintControl(int cid, int x, int y, int w, int h, const struct LPaintControlFlags& flags);
    // The placeholder of a painted toolbar: a paint control with the id at (0, -300, 500, 30).
    void AddEditToolBar(int cid);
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
    void SetFocus(int id);
    static NSView* GetFocus();
    bool IsControlFocus(int id) const;
    bool _IsControlFocus(NSView* view) const;
    static bool IsEditControlFocus();
    static void SetWindowFocusNoTop(NSView* view);

    // ---- Buttons, labels and simple controls (LMacWindowButtons.mm) ----
    // Rectangles: points of the content view aligned to its backing store, unless noted.
    void AddButton(int id, const char* text, const LButtonFlags& flags);
    void AddButton(int id, const char* text, const LButtonFlags& flags, int x, int y, int w, int h, bool unused);
    void AddPushButton(int id, const char* text, int x, int y, int w, int h);
    void AddOk(int x, int y, int w);
    void AddOk(int x, int y, int w, const char* text);
    void AddCancel(int x, int y, int w);
    void AddHelp(int x, int y);
    void AddSpecialButton(int id, const char* text);
    void _SetButtonStyleOk(int id);
    void _SetButtonStyleCancel(int id);
    void AddCoolButtonTextOnly(int id, const char* text);
    void AddCoolButtonIconOnly(int id);
    void AddCoolButtonIconText(int id, const char* text);
    void AddCheckBox(int id, const char* text, int x, int y, int w, int h);     // points, not aligned
    void AddRadioButton(int id, const char* text, int x, int y, int w, int h);  // points, not aligned
    void AddRadioButtonGroup();
    void AddGroup(int id, const char* title, int x, int y, int w, int h);
    void AddGroup(int id, const char* title, const LGroupBoxFlags& flags, int x, int y, int w, int h);
    void AddHLine(int id, int x, int y, int w);
    void AddStatic(int id, const char* text);
    void AddStatic(int id, const char* text, const LStaticFlags& flags);
    void AddStatic(int id, const char* text, const LStaticFlags& flags, int x, int y, int w, int h);
    void AddHyperLink(int id, const char* text);
    void AddHyperLink(int id, const char* text, const char* url, int x, int y, int w, int h);  // pixels
    void AddHyperLinkWithStyle(int id, const char* text, const char* url, int alignment, int x, int y, int w, int h);
    void AddBitmap(int id, int x, int y, int w, int h);                // pixels
    void AddIcon(int id, int resourceId, int x, int y, int w, int h);  // pixels
    void AddIcon(int id);
    NSView* AddPaintControl(int id);
    void AddProgressBar(int id);
    void AddProgressBar(int id, int x, int y, int w);

    void SetButtonText(int id, const char* text);
    void SetButtonImage(int id, int resourceId);
    void SetRadioCheck(int id, bool on);
    bool GetRadioCheck(int id) const { return GetCheck(id); }
    void SetStaticText(int id, const char* text);
    void GetStaticText(int id, char* buf) const;  // 260 bytes
    void GetStaticText(int id, LStringLongTemplate<char>& out) const;
    void HLInit(int id, const char* url);
    void SetStaticTextColor(int id, const LGuiColorRef& color);
    void SetStaticTextBackgroundColor(int id, const LGuiBrush& brush);
    void SetPictureImageTransparent(int id, int resourceId);
    // The image view shows the icon's image (none without one).
    void SetIconIcon(int id, const LGuiIcon& icon);
    void SetControlHeightPixels(int id, int h);
    int MeasureButtonWidthPixels(int id) const;
    void PBSetProgress(int id, double fraction);
    void PBSetProgressIndeterminateOn(int id);
    void PBSetProgressIndeterminateOff(int id);

    // ---- Tab controls (LMacWindowTabs.mm) ----
    // An id that names no tab control: setters do nothing, getters answer 0 or an empty text.
    NSView* AddTabControl(int id, int x, int y, int w, int h, const LTabControlFlags& flags);
    NSView* AddTabControl(int id, int x, int y, int w, int h);
    void TABInit(int id, const char* const* labels);  // null-terminated, inserted at 0, 1, 2, ...
    void TABInsertTab(int id, const char* label, int index);
    void TABInsertTab(int id, int index, const char* label);
    void TABRemoveTab(int id, int index);
    void TABClear(int id);
    int TABGetCount(int id) const;
    int TABGetCurSel(int id) const;                        // -1 when the control has no tabs
    void TABSetCurSel(int id, int index);                  // past the last: the last
    char* TABGetText(int id, int index, char* buf) const;  // 260 bytes, cut between characters
    void HandleTABSelChange(int id, int command);          // sent when the user picks another tab

    // ---- Text entry and choice controls (LMacWindowTextControls.mm) ----
    void AddInput(int id, const LInputFlags& flags);
    void AddInput(int id, const LInputFlags& flags, int x, int y, int w);
    // A scroll view tagged id holding an edit view (LCocoaEditViewImpl) made with the flags.
    void AddEdit(int id, const LEditFlags& flags, int x, int y, int w, int h);
    // A read-only, bordered, vertically scrolling multi-line view at the provisional frame.
    void AddStatusWindow(int id);
    void SetTextLimit(int id, unsigned long limit);
    void TextPromptSet(int id, const char* text);
    void EditPromptSet(int id, const char* text);
    void HandleEditControlFilter(int id, bool (*filter)(LWindow&, const char*));
    void HandleEditTextFocusLost(int id, int command);
    void HandleEditTextPaste(int id, int command);
    NSView* AddPullDownList(int id, int x, int y, int w, int h);
    int PDLAddString(int id, const char* text);
    void PDLSetCurSel(int id, int index);
    int PDLGetCurSel(int id) const;
    void HandlePDLSelChange(int id, int command);
    void AddComboBox(int id);
    void AddComboBoxExtend(int id);
    int CBAddString(int id, const char* text);
    int CBInsertString(int id, int index, const char* text, int unused1 = 0, int unused2 = 0, void* unused3 = nullptr);
    int CBGetCount(int id) const;
    char* CBGetItemText(int id, int index, char* buf) const;  // 260 bytes
    char* CBGetText(int id, int index, char* buf) const { return CBGetItemText(id, index, buf); }
    char* CBGetText(int id, char* buf) const;  // 260 bytes
    void CBSetText(int id, const char* text);
    int CBFindString(int id, const char* text) const;
    void CBSetCurSel(int id, int index);
    void CBSetCurSel(int id, const char* text);
    void CBDeleteItem(int id, int index);
    void CBClear(int id);
    void CBPromptSet(int id, const char* text);
    void HandleCBSelChange(int id, int command);

    // ---- Tips and fonts (LMacWindowTips.mm, LGuiFont.mm) ----
    // The platform tool tip of each control; a control whose id is a command of the key table
    // shows "text (shortcut)".
    void AddTools(LToolTip& tip, const ToolListItem* items, size_t count, const LKeyToCommandMap* keys, size_t keyCount);
    void UpdateTool(LToolTip& tip, int id, const char* text, const LRectangle* rect, const LKeyToCommandMap* keys,
                    size_t keyCount);
    void BubbleTipShow(BubbleTip& tip, int id, const char* text, int unused, const char* unused2);
    void BubbleTipSetText(BubbleTip& tip, const char* text);
    void BubbleTipMove(BubbleTip& tip);
    void BubbleTipHide(BubbleTip& tip);
    // (x, y): screen pixels, or client pixels of the content view for ShowDialog.
    void TrackableTipShow(TrackableTip& tip, NSView* view, const char* text, int x, int y, const char* unused);
    void TrackableTipShowDialog(TrackableTip& tip, int id, const char* text, int x, int y, const char* unused);
    void TrackableTipSetText(TrackableTip& tip, const char* text);
    void TrackableTipMove(TrackableTip& tip, int x, int y);
    void TrackableTipHide(TrackableTip& tip);
    static void TrackableTipRelease(TrackableTip& tip);
    static void GetControlFont(NSView* view, LGuiFont& font);
    // Sets the font (its size in pixels) on a control; static texts get it through their text.
    static void SetControlFont(NSView* view, LGuiFont& font);

    // ---- Text measures in device pixels (LMacWindowTextMeasure.mm) ----
    // The control's font (its document view's for a scroll view); the label font at the system
    // size when the id is below 1 or the control has no font.
    int MeasureTextWidth(int id, const char* text) const;
    int MeasureTextWidth(int id) const;  // the control's own title, string or string value
    int MeasureStaticTextWidthPixels(const char* text) const;
    int MeasureTextHeight(int id, const char* text, int widthPixels) const;
    int MeasureTextHeight(const char* text, int widthPixels) const;
    int MeasureTextHeight(NSFont* font, NSString* text, int widthPixels) const;
    int MeasureStaticTextHeightPixels(int id, int widthPixels) const;
    void GetTextMetricsPixels(int id, int& ascent, int& descent) const;

    // ---- Modal run and the button row of dialogs (LMacWindowDialog.mm) ----
    // Runs the window application-modal over parent until Close(code); true when the code was
    // 'ok  '. The window is destroyed on the AppKit side before it returns.
    bool RunModal(LWindow* parent, LCocoaDialogCenterMode mode);
    void AddOkCancel(const char* text);
    void AddOkCancelHelp();
    // Places the separator 9501 and the buttons 'ahlp', 'not!', 'ok  ' at the bottom of the
    // rectangle (pixels).
    void LayoutOkCancelHelp(int x, int y, int w, int h);
    // Adds or removes the close button of the title bar.
    void SetClosable(bool closable);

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
    // Replaces the list's images by icons[0..count) (an icon without image shows nothing).
    void LVSetIcons(int id, NSImage* const* icons, int count);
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
    // The command sent when the list loses the keyboard focus.
    void HandleLVFocusLost(int id, int command);

    // Fields, in order (after LCocoaWindow's).
    BubbleTip bubbleTip;
    NSWindow* cocoaWindow = nullptr;             // owned; an embedded window holds its host's
    LMacWindowManager* windowManager = nullptr;  // owned; released by DestroyCommon
    void* pAppDelegate = nullptr;                // main window only
    bool bIsPanel = false;
    bool bTopLevel = false;
    bool bHasHorzScroller = false;
    bool bHasVertScroller = false;
    LScrollView* pEmbedding = nullptr;  // embedded windows only: their scroll object
    bool bInitialised = false;
    float charWidthPixels = 8.0f;
    float charHeightPixels = 17.0f;
    float charWidthPoints = 8.0f;
    float charHeightPoints = 17.0f;
    int placementState = kLPlacementNone;
    bool bCreatedFromTemplate = false;
    bool bNotLayingOut = true;
    bool bModalRunning = false;
    bool bModalEnding = false;  // a Close stopped the modal run, which has not returned yet

protected:
    // The view that is shown, hidden, enabled and redrawn: the content view (an embedded
    // window with a scroller would answer its scroll view).
    NSView* GetShownView() const;
};
