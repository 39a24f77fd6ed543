#import "gui/LToolBar.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaPaintControlImpl.h"
#import "cocoa/LCocoaToolbarImpl.h"
#include "LPlatformToolbar.h"
#include "foundation/LSettings.h"
#include "gui/LCommandCodes.h"
#include "gui/LCustomToolBarSmallIconsBackgroundPainter.h"
#include "gui/LGuiJPG.h"
#include "gui/LPaintControl.h"
#include "gui/LSmallToolBarButton.h"
#include "gui/LWindow.h"

namespace {

const char kLToolBarSection[] = "ToolBar";
const char kLToolBarStateSection[] = "ToolBarState";

char* LToolBarDup(const char* s)
{
    size_t n = strlen(s) + 1;
    char* d = static_cast<char*>(malloc(n));
    if (d) memcpy(d, s, n);
    return d;
}

int LToolBarRound(double v) { return static_cast<int>(v + 0.5); }

}  // namespace

const LToolBar::ShareMenuItem LToolBar::kShareMenuItems[4] = {
    {9320, "Like Tarvo Software on Facebook", 332},
    {9310, "Share Ravelin FTP on Facebook", 331},
    {9311, "Share Ravelin FTP on Twitter", 333},
    {9316, "Share Ravelin FTP on LinkedIn", 334},
};

const LToolBar::ToolBarItem* LToolBar::GetTrailingItems(size_t& n, const LKeyToCommandMap*& keys, size_t& m)
{
    static const ToolBarItem kItems[] = {
        {kTypeFlexibleSpace, 0, 0, "", "", "", 0, 0},
        {kTypeDropDownWhole, 9303, 335, "Share", "Share", "Share Ravelin FTP", 0, 0},
        {kTypePlain, 98, 324, "Tarvo Suite", "Tarvo Suite", "Browse the other products that Tarvo produces", 0, 0},
        {kTypePlain, kCmdHelp, 338, "Help", "Help", "Display the manual", 0, 0},
    };
    static const LKeyToCommandMap kKeys[] = {
        {LKey('/' | LKey::kCommand | LKey::kShift), kCmdHelp},
    };
    n = sizeof kItems / sizeof kItems[0];
    keys = kKeys;
    m = 1;
    return kItems;
}

LToolBar::LToolBar() { shareMenu.Create(nullptr, ""); }

LToolBar::~LToolBar()
{
    delete background;
    background = nullptr;
    for (size_t i = 0; i < buttons.size; ++i)
        delete buttons[i];
    buttons.SetSize(0);
    if (nativeToolbar) {
        [nativeToolbar destroyToolbar];
        [nativeToolbar release];
        nativeToolbar = nil;
    }
    for (LGuiJPG*& image : shareImages) {
        delete image;
        image = nullptr;
    }
    shareMenu.Release();
    for (size_t i = 0; i < items.size; ++i) {
        if (items[i]->ownsTooltip) free(const_cast<char*>(items[i]->tooltip));
        delete items[i];
    }
    items.SetSize(0);
}

void LToolBar::SetToolBarName(const char* n)
{
    snprintf(name, sizeof name, "%s", n ? n : "");
    NSString* unique = [[NSProcessInfo processInfo] globallyUniqueString];
    int len = snprintf(identifier, sizeof identifier, "com.tarvosoftware.ravelinftp.%s_%s", name, [unique UTF8String]);
    if (len < 0 || len >= (int)sizeof identifier) identifier[sizeof identifier - 1] = 0;
}

void LToolBar::SetToolBar(LWindow& window, const ToolBarItem* list, size_t n, const LKeyToCommandMap* keys, size_t m)
{
    if (n == 0) return;
    CreateToolBar(window);
    AddToolBarItems(list, n, keys, m);
    UpdateToolBar();
}

void LToolBar::SetToolBarSmallIcons(LWindow& window, const ToolBarItem* list, size_t n, const LKeyToCommandMap* keys,
                                    size_t m)
{
    SetToolBar(window, list, n, keys, m);
}

void LToolBar::CreateToolBar(LWindow& window)
{
    pWindow = &window;
    shareMenu.pWindow = &window;
    if (nativeToolbar) {
        [nativeToolbar destroyToolbar];
        [nativeToolbar release];
    }
    nativeToolbar = [[LCocoaToolbarImpl alloc] initWithWindow:&window toolbarID:identifier];
}

void LToolBar::AppendItem(const ToolBarItem& item, const LKeyToCommandMap* keys, size_t m)
{
    ToolBarItem* copy = new ToolBarItem(item);
    copy->ownsTooltip = 0;
    if (keys && m && item.tooltip && item.tooltip[0]) {
        for (size_t k = 0; k < m; ++k) {
            if (keys[k].command != item.command) continue;
            char key[260];
            keys[k].key.GetDescription(key);
            if (!key[0]) break;
            char joined[600];
            snprintf(joined, sizeof joined, "%s (%s)", item.tooltip, key);
            if (char* tip = LToolBarDup(joined)) {
                copy->tooltip = tip;
                copy->ownsTooltip = 1;
            }
            break;
        }
    }
    size_t at = items.size;
    if (!items.SetSize(at + 1)) {
        if (copy->ownsTooltip) free(const_cast<char*>(copy->tooltip));
        delete copy;
        return;
    }
    items[at] = copy;
}

void LToolBar::AddToolBarItems(const ToolBarItem* list, size_t n, const LKeyToCommandMap* keys, size_t m)
{
    for (size_t i = 0; list && i < n; ++i)
        AppendItem(list[i], keys, m);
    [nativeToolbar setItems:&items];
}

void LToolBar::GetKnownItemList(LStringLongTemplate<char>& list) const
{
    list.Clear();
    bool first = true;
    for (size_t i = 0; i < items.size; ++i) {
        if (items[i]->type == kTypeHidden) continue;
        if (!first) list.Append(" ");
        list.Append(items[i]->name ? items[i]->name : "");
        first = false;
    }
}

void LToolBar::UpdateToolBar()
{
    LStringLongTemplate<char> known, stored;
    GetKnownItemList(known);
    LUserSettingGetString(kLToolBarSection, name, "", stored);
    if (strcmp(known.c_str(), stored.c_str()) != 0) [nativeToolbar resetItems];
    LUserSettingSetString(kLToolBarSection, name, known.c_str());
    [nativeToolbar createItems];
}

void LToolBar::SetToolBarWithBuyOnlineShareSuiteAndHelp(LWindow& window, const ToolBarItem* list, size_t n,
                                                        const LKeyToCommandMap* keys, size_t m)
{
    if (n == 0) return;
    CreateToolBar(window);
    AddToolBarItems(list, n, keys, m);
    size_t tn = 0, tm = 0;
    const LKeyToCommandMap* tkeys = nullptr;
    const ToolBarItem* trailing = GetTrailingItems(tn, tkeys, tm);
    AddToolBarItems(trailing, tn, tkeys, tm);
    UpdateToolBar();
    HandleToolBarItemDropdown(window, 9303, 9303);
    for (int i = 0; i < 4; ++i) {
        delete shareImages[i];
        shareImages[i] = new LGuiJPG;
        char id[16];
        snprintf(id, sizeof id, "%d", kShareMenuItems[i].image);
        shareImages[i]->LoadFromResource(id);
    }
    for (int i = 0; i < 4; ++i) {
        shareMenu.AppendMenuItem(kShareMenuItems[i].command, kShareMenuItems[i].text);
        NSMenuItem* item = (NSMenuItem*)[shareMenu.pMenu itemWithTag:kShareMenuItems[i].command];
        if (item && shareImages[i]->image) [item setImage:shareImages[i]->image];
    }
}

void LToolBar::SetCustomToolBarSmallIcons(LWindow& window, int barId, const ToolBarItem* list, size_t n, int,
                                          const LKeyToCommandMap* keys, size_t m)
{
    pWindow = &window;
    barControlId = barId;
    bSmallIcons = true;
    NSView* bar = window.GetControlHandle(barId);
    double scale = window.GetBackingScaleFactor();
    int bx = 0, by = 0, bw = 0, bh = 0;
    window.GetControlPixels(barId, bx, by, bw, bh);
    int s = bar ? static_cast<int>([bar frame].size.height * scale) : 0;
    int x = bx, y = by;
    for (size_t i = 0; list && i < n; ++i) {
        const ToolBarItem& item = list[i];
        if (item.type == kTypeFlexibleSpace || item.type == kTypeSeparator) {
            x -= s / 2;
        } else {
            LPaintControlFlags flags;
            NSView* v = window.AddPaintControl(item.command, 0, 0, 1, 1, flags);
            window.MoveControlPixels(item.command, x, y, s, s);
            LSmallToolBarButton* button = new LSmallToolBarButton;
            button->Init(window, item.command, item.icon);
            [LAssociatedData setData:1 forObject:v withKey:&kLToolBarMaxDataKey];
            button->bDrawEnabled = true;
            if (item.tooltip && item.tooltip[0]) [v setToolTip:[NSString stringWithUTF8String:item.tooltip]];
            size_t at = buttons.size;
            if (buttons.SetSize(at + 1))
                buttons[at] = button;
            else
                delete button;
        }
        x += s;
    }
    AddToolBarItems(list, n, keys, m);
    // The copies carry the keys in their tips ("Rename (F2)"): the buttons show those.
    for (size_t i = 0; i < buttons.size; ++i) {
        NSView* v = buttons[i]->view;
        for (size_t k = 0; v && k < items.size; ++k)
            if (items[k]->command == [v tag] && items[k]->tooltip && items[k]->tooltip[0]) {
                [v setToolTip:[NSString stringWithUTF8String:items[k]->tooltip]];
                break;
            }
    }
    if (bDrawBackground) {
        delete background;
        background = new LCustomToolBarSmallIconsBackgroundPainter;
        background->Init(window, barId);
    }
}

void LToolBar::ToolBarResize()
{
    if (!bSmallIcons || pWindow == nullptr) return;
    int cw = 0, chh = 0;
    pWindow->GetClientSize(cw, chh);
    pWindow->SetControlWidthPixels(barControlId, cw);
    int bx = 0, by = 0, bw = 0, bh = 0;
    if (!pWindow->GetControlPixels(barControlId, bx, by, bw, bh)) return;
    double cellW = pWindow->charWidthPixels, cellH = pWindow->charHeightPixels;
    int g = static_cast<int>(gap * cellW + 0.5);
    int b = static_cast<int>(buttonWidth * cellW + 0.5);
    int h = static_cast<int>(buttonHeight * cellH + 0.5);
    int y = (h < bh ? (bh - h) / 2 : 0) + by;
    int x = bx + g;
    for (size_t i = 0; i < items.size; ++i) {
        const ToolBarItem* item = items[i];
        if (item->command)
            pWindow->MoveControlPixels(item->command, x, y, b, h);
        else
            x += static_cast<int>(0.75 * cellW + 0.5) - b - g;
        x += b + g;
    }
}

void LToolBar::ShowToolBar(bool show)
{
    if (pWindow == nullptr) return;
    if (bSmallIcons) {
        pWindow->ShowControl(barControlId, show);
        for (size_t i = 0; i < items.size; ++i)
            if (items[i]->command) pWindow->ShowControl(items[i]->command, show);
    } else {
        [nativeToolbar showToolbar:show];
    }
    LUserSettingSetString(kLToolBarStateSection, name, show ? "1" : "0");
}

bool LToolBar::IsToolBarShown() const
{
    if (pWindow == nullptr) return false;
    if (bSmallIcons) {
        NSView* bar = pWindow->GetControlHandle(barControlId);
        return bar != nil && ![bar isHidden];
    }
    return nativeToolbar != nil && [nativeToolbar isToolbarVisible];
}

void LToolBar::EnableToolBarItem(int command, bool enable)
{
    if (command == 0 || pWindow == nullptr) return;
    if (!bSmallIcons) {
        [nativeToolbar enableItem:command isEnabled:enable];
        return;
    }
    pWindow->EnableControl(command, enable);
    for (size_t i = 0; i < buttons.size; ++i)
        if (buttons[i]->view != nil && [buttons[i]->view tag] == command) buttons[i]->Update();
}

void LToolBar::SetToolBarItemToolTip(int command, const char* text)
{
    if (pWindow == nullptr) return;
    if (!bSmallIcons) {
        [nativeToolbar setItemTooltip:command toolTip:text];
        return;
    }
    NSView* v = pWindow->GetControlHandle(command);
    NSString* tip = text ? [NSString stringWithUTF8String:text] : nil;
    [v setToolTip:tip ? tip : @""];
}

void LToolBar::HandleToolBarItemDropdown(LWindow&, int command, int dropDownCommand)
{
    [nativeToolbar setDropDownCommand:command dropDownCommand:dropDownCommand];
}

void LToolBar::GetToolBarItemBounds(int command, LRectangle& rect) const
{
    rect = LRectangle();
    if (pWindow == nullptr || nativeToolbar == nil) return;
    NSRect r = [nativeToolbar getDropDownItemBounds:command];
    double s = pWindow->GetBackingScaleFactor();
    rect.left = LToolBarRound(r.origin.x * s);
    rect.top = LToolBarRound(r.origin.y * s);
    rect.right = LToolBarRound((r.origin.x + r.size.width) * s);
    rect.bottom = LToolBarRound((r.origin.y + r.size.height) * s);
}

int LToolBar::GetToolBarHeight(NSView* view)
{
    double h = LPlatformToolbarHeight(view);
    if (h <= 0) return 0;
    return LToolBarRound(h * LMacWindow::GetBackingScaleFactor(view));
}
