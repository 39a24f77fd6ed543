// LMacWindow: text inputs, pull-down lists and combo boxes, made in the content view and
// addressed by id.
#import <AppKit/AppKit.h>

#include <string.h>

#import "cocoa/LCocoaComboBoxImpl.h"
#import "cocoa/LCocoaComboBoxManager.h"
#import "cocoa/LCocoaEditViewImpl.h"
#import "cocoa/LCustomCocoaScrollView.h"
#import "cocoa/LCocoaPullDownListImpl.h"
#import "cocoa/LCocoaTextInputImpl.h"
#import "cocoa/LCocoaTextInputPasswdImpl.h"
#import "cocoa/LCocoaViewCategory.h"
#import "cocoa/LEditControlFormatter.h"
#import "cocoa/LNumberValueFormatter.h"
#import "cocoa/LTextFieldAdditions.h"
#include "foundation/LCFString.h"
#include "gui/LControlFlags.h"
#include "gui/LMacWindow.h"
#include "gui/LWindow.h"

NSRect LMacWindowAlignedRect(NSView* content, double x, double y, double w, double h);

template <class T>
static T* LMacWindowTextControlOf(const LMacWindow* w, int cid)
{
    NSView* view = w->GetControlHandle(cid);
    return [view isKindOfClass:[T class]] ? (T*)view : nil;
}

// ---- Text inputs ----

static NSTextField* LMacWindowMakeInput(LMacWindow* w, int cid, const LInputFlags& flags, NSRect frame, bool readOnlyMark)
{
    LWindow* owner = static_cast<LWindow*>(w);
    NSTextField* field = flags.password
                             ? (NSTextField*)[[LCocoaTextInputPasswdImpl alloc] initInputWithRect:frame llibWindow:owner]
                             : (NSTextField*)[[LCocoaTextInputImpl alloc] initInputWithRect:frame llibWindow:owner];
    [field setID:cid];
    if (flags.alignment == 0)
        [field setTextAlignmentLeft];
    else if (flags.alignment == 1)
        [field setTextAlignmentCenter];
    else if (flags.alignment == 2)
        [field setTextAlignmentRight];
    if (flags.numberOnly) [field setNumberOnly];
    if (flags.readOnly) {
        if (readOnlyMark) {
            [field setEditable:NO];
            [(id)field setReadOnlyFlag:YES];
        } else {
            [field setReadOnly];
        }
    }
    if (w->contentView) [w->contentView addSubview:field];
    return [field autorelease];
}

void LMacWindow::AddInput(int cid, const LInputFlags& flags)
{
    LMacWindowMakeInput(this, cid, flags, NSMakeRect(0, -300, 500, 21), true);
}

void LMacWindow::AddInput(int cid, const LInputFlags& flags, int x, int y, int w)
{
    LMacWindowMakeInput(this, cid, flags, LMacWindowAlignedRect(contentView, x, y, w, 21), false);
}

void LMacWindow::SetTextLimit(int cid, unsigned long limit)
{
    NSView* view = ControlGetRealControlHandle(cid);
    if ([view isKindOfClass:[LCocoaEditViewImpl class]])
        [(LCocoaEditViewImpl*)view setMaximumTextLength:limit > 4294967295ul ? 4294967295u : (uint32_t)limit];
    else if ([view isKindOfClass:[LCocoaTextInputImpl class]])
        [(LCocoaTextInputImpl*)view setMaximumTextLength:limit];
}

void LMacWindow::TextPromptSet(int cid, const char* text)
{
    LCocoaTextInputImpl* input = LMacWindowTextControlOf<LCocoaTextInputImpl>(this, cid);
    [input setPrompt:LMacNSStringFromString(text)];
    [input setNeedsDisplay:YES];
}

void LMacWindow::EditPromptSet(int cid, const char* text)
{
    NSView* view = ControlGetRealControlHandle(cid);
    if ([view isKindOfClass:[LCocoaEditViewImpl class]]) {
        [(LCocoaEditViewImpl*)view setPrompt:LMacNSStringFromString(text)];
        [view setNeedsDisplay:YES];
        return;
    }
    TextPromptSet(cid, text);
}

void LMacWindow::HandleEditControlFilter(int cid, bool (*filter)(LWindow&, const char*))
{
    NSTextField* field = LMacWindowTextControlOf<NSTextField>(this, cid);
    if (!field || [[field formatter] isKindOfClass:[NSNumberFormatter class]]) return;
    LEditControlFormatter* f = [[LEditControlFormatter alloc] init];
    [f setFilterFunction:filter];
    [f setLlibWindow:static_cast<LWindow*>(this)];
    [field setFormatter:f];
    [f release];
}

void LMacWindow::HandleEditTextFocusLost(int cid, int command)
{
    [ControlGetRealControlHandle(cid) setCommandId:command forKey:&keyCmdTextFocusLost];
}

void LMacWindow::HandleEditTextPaste(int cid, int command)
{
    [ControlGetRealControlHandle(cid) setCommandId:command forKey:&keyCmdTextPaste];
}

// ---- Pull-down lists ----

NSView* LMacWindow::AddPullDownList(int cid, int x, int y, int w, int h)
{
    LWindow* owner = static_cast<LWindow*>(this);
    LCocoaPullDownListImpl* list =
        [[LCocoaPullDownListImpl alloc] initWithRect:LMacWindowAlignedRect(contentView, x, y, w, h + 3)
                                          llibWindow:owner];
    [list setID:cid];
    LCocoaPullDownListMenuDelegate* delegate = [[LCocoaPullDownListMenuDelegate alloc] initWithPullDownList:list
                                                                                                 llibWindow:owner];
    [list setMenuDelegate:delegate];
    [delegate release];
    [list setSelectionChangeCommand:cid];
    if (contentView) [contentView addSubview:list];
    return [list autorelease];
}

int LMacWindow::PDLAddString(int cid, const char* text)
{
    LCocoaPullDownListImpl* list = LMacWindowTextControlOf<LCocoaPullDownListImpl>(this, cid);
    return list ? [list addItem:text] : -1;
}

void LMacWindow::PDLSetCurSel(int cid, int index)
{
    LCocoaPullDownListImpl* list = LMacWindowTextControlOf<LCocoaPullDownListImpl>(this, cid);
    if (list && [list getItemCount] > 0) [list selectAtIndex:index];
}

int LMacWindow::PDLGetCurSel(int cid) const
{
    LCocoaPullDownListImpl* list = LMacWindowTextControlOf<LCocoaPullDownListImpl>(this, cid);
    return list ? [list getSelectedItem] : -1;
}

void LMacWindow::HandlePDLSelChange(int cid, int command)
{
    [LMacWindowTextControlOf<LCocoaPullDownListImpl>(this, cid) setSelectionChangeCommand:command];
}

// ---- Combo boxes ----

static LCocoaComboBoxManager* LMacWindowComboOf(const LMacWindow* w, int cid)
{
    return [LMacWindowTextControlOf<LCocoaComboBoxImpl>(w, cid) manager];
}

void LMacWindow::AddComboBox(int cid)
{
    LWindow* owner = static_cast<LWindow*>(this);
    LCocoaComboBoxImpl* box = [[LCocoaComboBoxImpl alloc] initWithRect:NSMakeRect(0, -300, 500, 30) llibWindow:owner];
    [box setID:cid];
    if (contentView) [contentView addSubview:box];
    LCocoaComboBoxManager* manager = [[LCocoaComboBoxManager alloc] initWithComboBox:box llibWindow:owner];
    [box setManager:manager];
    [manager release];
    [box release];
}

void LMacWindow::AddComboBoxExtend(int cid)
{
    AddComboBox(cid);
    [LMacWindowTextControlOf<LCocoaComboBoxImpl>(this, cid) setIsExtended:YES];
}

int LMacWindow::CBAddString(int cid, const char* text)
{
    LCocoaComboBoxManager* m = LMacWindowComboOf(this, cid);
    return m ? [m addItem:text] : -1;
}

int LMacWindow::CBInsertString(int cid, int index, const char* text, int, int, void*)
{
    LCocoaComboBoxManager* m = LMacWindowComboOf(this, cid);
    return m ? [m insertItem:text atIndex:index] : -1;
}

int LMacWindow::CBGetCount(int cid) const
{
    LCocoaComboBoxManager* m = LMacWindowComboOf(this, cid);
    return m ? [m getItemCount] : 0;
}

char* LMacWindow::CBGetItemText(int cid, int index, char* buf) const
{
    if (!buf) return buf;
    buf[0] = 0;
    [LMacWindowComboOf(this, cid) getItemText:buf atIndex:index skipSepatators:YES];
    return buf;
}

char* LMacWindow::CBGetText(int cid, char* buf) const
{
    if (!buf) return buf;
    buf[0] = 0;
    [LMacWindowComboOf(this, cid) getCurrentText:buf];
    return buf;
}

void LMacWindow::CBSetText(int cid, const char* text)
{
    LCocoaComboBoxManager* m = LMacWindowComboOf(this, cid);
    if (!m) return;
    char current[260];
    CBGetText(cid, current);
    if (strcmp(current, text ? text : "") == 0) return;
    [m setCurrentText:text];
    int found = CBFindString(cid, text);
    if (found >= 0) CBSetCurSel(cid, found);
}

int LMacWindow::CBFindString(int cid, const char* text) const
{
    LCocoaComboBoxManager* m = LMacWindowComboOf(this, cid);
    if (!m || !text) return -1;
    int n = [m getItemCount];
    char item[260];
    for (int i = 0; i < n; i++) {
        [m getItemText:item atIndex:i skipSepatators:YES];
        if (strcmp(item, text) == 0) return i;
    }
    return -1;
}

void LMacWindow::CBSetCurSel(int cid, int index) { [LMacWindowComboOf(this, cid) selectItemAtIndex:index]; }

void LMacWindow::CBSetCurSel(int cid, const char* text) { [LMacWindowComboOf(this, cid) selectItemWithText:text]; }

void LMacWindow::CBDeleteItem(int cid, int index) { [LMacWindowComboOf(this, cid) deleteItemAtIndex:index]; }

void LMacWindow::CBClear(int cid) { [LMacWindowComboOf(this, cid) deleteAllItems]; }

void LMacWindow::CBPromptSet(int cid, const char* text)
{
    [LMacWindowTextControlOf<LCocoaComboBoxImpl>(this, cid) setPrompt:LMacNSStringFromString(text)];
}

void LMacWindow::HandleCBSelChange(int cid, int command)
{
    [LMacWindowComboOf(this, cid) setSelectionChangeCommand:command];
}

// ---- Edit views ----

void LMacWindow::AddEdit(int cid, const LEditFlags& flags, int x, int y, int w, int h)
{
    LCustomCocoaScrollView* scroll = [[LCustomCocoaScrollView alloc] initWithRect:LMacWindowAlignedRect(contentView, x, y, w, h)
                                                                              cid:cid];
    BOOL horizontal = !flags.singleLine && flags.horzScroll, vertical = !flags.singleLine && flags.vertScroll;
    // The platform's hiding of unneeded scrollers also adds ones that were not asked for.
    if (!horizontal || !vertical) [scroll setAutohidesScrollers:NO];
    [scroll setHasHorizontalScroller:horizontal];
    [scroll setHasVerticalScroller:vertical];
    [scroll setBorderType:flags.border ? NSBezelBorder : NSNoBorder];
    NSSize inner = [scroll contentSize];
    LCocoaEditViewImpl* edit = [[LCocoaEditViewImpl alloc] initWithRect:NSMakeRect(0, 0, inner.width, inner.height)
                                                             llibWindow:static_cast<LWindow*>(this)
                                                                  flags:flags];
    [scroll setSubView:edit];
    [edit release];
    if (contentView) [contentView addSubview:scroll];
    [scroll release];
}

void LMacWindow::AddStatusWindow(int cid)
{
    LEditFlags flags;
    flags.fill = 1;
    flags.readOnly = 1;
    flags.border = 1;
    flags.vertScroll = 1;
    flags.detectLinks = 1;
    AddEdit(cid, flags, 0, -300, 500, 30);
}
