// LMacWindow: tab controls by id. Each operation finds the tab control (an LCocoaTabViewImpl
// tagged id) and sends it one message; an id that names none: setters do nothing, getters
// answer 0 or an empty text.
#import <AppKit/AppKit.h>

#import "cocoa/LCocoaTabViewImpl.h"
#include "foundation/LUnicode.h"
#include "gui/LListViewTypes.h"
#include "gui/LMacWindow.h"
#include "gui/LWindow.h"

NSRect LMacWindowAlignedRect(NSView* content, double x, double y, double w, double h);

namespace {

LCocoaTabViewImpl* TabsOf(const LMacWindow* w, int cid)
{
    NSView* view = w->GetControlHandle(cid);
    return [view isKindOfClass:[LCocoaTabViewImpl class]] ? (LCocoaTabViewImpl*)view : nil;
}

}  // namespace

NSView* LMacWindow::AddTabControl(int cid, int x, int y, int w, int h, const LTabControlFlags& flags)
{
    (void)flags;
    if (!contentView) return nil;
    LCocoaTabViewImpl* tabs = [[[LCocoaTabViewImpl alloc] initWithRect:LMacWindowAlignedRect(contentView, x, y, w, h)
                                                                   cid:cid
                                                            llibWindow:static_cast<LWindow*>(this)] autorelease];
    [contentView addSubview:tabs];
    return tabs;
}

NSView* LMacWindow::AddTabControl(int cid, int x, int y, int w, int h) { return AddTabControl(cid, x, y, w, h, LTabControlFlags()); }

void LMacWindow::TABInit(int cid, const char* const* labels)
{
    LCocoaTabViewImpl* tabs = TabsOf(this, cid);
    for (int i = 0; tabs && labels && labels[i]; i++)
        [tabs insertTab:labels[i] atIndex:i];
}

void LMacWindow::TABInsertTab(int cid, const char* label, int index) { [TabsOf(this, cid) insertTab:label atIndex:index]; }

void LMacWindow::TABInsertTab(int cid, int index, const char* label) { TABInsertTab(cid, label, index); }

void LMacWindow::TABRemoveTab(int cid, int index) { [TabsOf(this, cid) removeTab:index]; }

void LMacWindow::TABClear(int cid)
{
    LCocoaTabViewImpl* tabs = TabsOf(this, cid);
    while (tabs && [tabs count] > 0)
        [tabs removeTab:0];
}

int LMacWindow::TABGetCount(int cid) const
{
    LCocoaTabViewImpl* tabs = TabsOf(this, cid);
    return tabs ? [tabs count] : 0;
}

int LMacWindow::TABGetCurSel(int cid) const
{
    LCocoaTabViewImpl* tabs = TabsOf(this, cid);
    return tabs ? [tabs getCurrentTab] : 0;
}

void LMacWindow::TABSetCurSel(int cid, int index) { [TabsOf(this, cid) selectTab:index]; }

char* LMacWindow::TABGetText(int cid, int index, char* buf) const
{
    if (!buf) return buf;
    buf[0] = 0;
    LCocoaTabViewImpl* tabs = TabsOf(this, cid);
    if (tabs) utf8strlcpy(buf, [tabs getTabLabel:index], 260);  // cut between characters
    return buf;
}

void LMacWindow::HandleTABSelChange(int cid, int command) { [TabsOf(this, cid) setSelectedCmd:command]; }
