// LToolBar: a window's toolbar built from a static table of items, in one of two forms:
// - the window's own toolbar (LCocoaToolbarImpl over the platform toolbar), shown or hidden by
//   the user, its state kept under "ToolBarState/<name>" and its item names under
//   "ToolBar/<name>";
// - a painted bar of LSmallToolBarButton paint controls over a placeholder control, on a
//   painted background (SetCustomToolBarSmallIcons).
// A main window derives from it and adds the standard trailing items
// (SetToolBarWithBuyOnlineShareSuiteAndHelp). Objective-C++ only; main thread.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "foundation/LStringLongTemplate.h"
#include "foundation/LVector.h"
#include "gui/LCocoaMenu.h"
#include "gui/LPopupMenu.h"
#include "gui/LGuiGeometry.h"
#include "gui/LGuiObjCTypes.h"
#include "gui/LKey.h"

class LWindow;
class LSmallToolBarButton;
class LPaintControl;
class LGuiJPG;
#ifdef __OBJC__
@class LCocoaToolbarImpl;
#else
class LCocoaToolbarImpl;
#endif

class LToolBar {
public:
    // Item kinds: 5 flexible space, 6 separator, 2 left out of the known-items list; 3, 8, 9,
    // 11, 16, 17, 18 have a drop-down (9, 16, 18 the whole button), 12 a small-bar button.
    enum : uint8_t {
        kTypePlain = 0,
        kTypeHidden = 2,
        kTypeDropDown = 3,
        kTypeFlexibleSpace = 5,
        kTypeSeparator = 6,
        kTypeSmallButton = 12,
        kTypeDropDownWhole = 16,
    };
    struct ToolBarItem {
        uint8_t type;
        int command;  // also the control id of a small-bar button; 0 for spaces
        int icon;     // image resource id
        const char* name;
        const char* label;
        const char* tooltip;
        uint8_t flag;
        uint8_t ownsTooltip;  // the toolbar allocated the tooltip of its copy
    };

    LToolBar();
    virtual ~LToolBar();
    LToolBar(const LToolBar&) = delete;
    LToolBar& operator=(const LToolBar&) = delete;

    // Virtual operations after the destructor, in order.
    virtual void SetToolBar(LWindow& window, const ToolBarItem* items, size_t n, const LKeyToCommandMap* keys,
                            size_t m);
    virtual void SetToolBarSmallIcons(LWindow& window, const ToolBarItem* items, size_t n,
                                      const LKeyToCommandMap* keys, size_t m);

    // The name and the identifier "com.tarvosoftware.ravelinftp.<name>_<unique string>".
    void SetToolBarName(const char* name);
    // (Re)makes the window's toolbar object with the identifier.
    void CreateToolBar(LWindow& window);
    // Appends copies; a tooltip gets " (<key>)" when the key table has a described key for the
    // item's command. Then hands the whole list to the toolbar object.
    void AddToolBarItems(const ToolBarItem* items, size_t n, const LKeyToCommandMap* keys, size_t m);
    // Compares the known-items list with "ToolBar/<name>": a change resets the toolbar's items;
    // stores the list; builds the items.
    void UpdateToolBar();
    // Nothing when n is 0; else the items, the trailing items (flexible space, Share 9303,
    // Tarvo Suite 98, Help 'ahlp'), the Share drop-down and the share menu.
    void SetToolBarWithBuyOnlineShareSuiteAndHelp(LWindow& window, const ToolBarItem* items, size_t n,
                                                  const LKeyToCommandMap* keys, size_t m);
    // The painted bar over control barId (style is not used).
    void SetCustomToolBarSmallIcons(LWindow& window, int barId, const ToolBarItem* items, size_t n, int style,
                                    const LKeyToCommandMap* keys, size_t m);
    // Lays the painted bar out again; nothing for the window's own toolbar.
    void ToolBarResize();
    // Shows or hides the toolbar (or the bar and its buttons) and stores "ToolBarState/<name>".
    // Nothing before a window is set.
    void ShowToolBar(bool show);
    // Whether the toolbar shows (the painted bar: its control).
    bool IsToolBarShown() const;
    void EnableToolBarItem(int command, bool enable);
    void SetToolBarItemToolTip(int command, const char* text);
    void HandleToolBarItemDropdown(LWindow& window, int command, int dropDownCommand);
    // The item's rectangle in client pixels (the drop-down's bounds); empty without window or item.
    void GetToolBarItemBounds(int command, LRectangle& rect) const;
    // The names of all items except type 2, separated by one blank.
    void GetKnownItemList(LStringLongTemplate<char>& list) const;
    // The window toolbar's height in pixels over view's client area: 0 when hidden, without a
    // toolbar, or when view is no window's content view.
    static int GetToolBarHeight(NSView* view);

    // The share menu's items (command, text, image resource id).
    struct ShareMenuItem {
        int command;
        const char* text;
        int image;
    };
    static const ShareMenuItem kShareMenuItems[4];
    // The trailing items and their key table.
    static const ToolBarItem* GetTrailingItems(size_t& n, const LKeyToCommandMap*& keys, size_t& m);

    // Fields, in order.
    float gap = 2.5f;
    float buttonWidth = 2.5f;
    float buttonHeight = 1.17f;
    bool bSmallIcons = false;
    int barControlId = 801;
    LVector<LSmallToolBarButton*> buttons;
    bool bDrawBackground = true;
    LPaintControl* background = nullptr;  // owned
    LWindow* pWindow = nullptr;
    LVector<ToolBarItem*> items;  // owned copies
    char name[260] = {0};
    char identifier[260] = {0};
    LCocoaToolbarImpl* nativeToolbar = nullptr;  // owned
    LPopupMenu shareMenu;                        // popped up under the Share item
    LGuiJPG* shareImages[4] = {nullptr, nullptr, nullptr, nullptr};

private:
    void AppendItem(const ToolBarItem& item, const LKeyToCommandMap* keys, size_t m);
};
