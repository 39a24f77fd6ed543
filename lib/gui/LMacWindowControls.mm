// LMacWindow: controls addressed by id, and the keyboard focus.
#include <string.h>

#import <AppKit/AppKit.h>

#import "cocoa/LCocoaEditViewImpl.h"
#import "cocoa/LCocoaPanelImpl.h"
#import "cocoa/LCocoaViewBase.h"
#import "cocoa/LCustomCocoaScrollView.h"
#import "cocoa/LMacInvalidateHierarchy.h"
#import "cocoa/LTextFieldAdditions.h"
#include "foundation/LStringHelpers.h"
#include "gui/LMacWindow.h"
#include "gui/LGuiObjCHelpers.h"
#include "foundation/LUnicode.h"

namespace {

bool IsKind(id object, NSString* className)
{
    Class c = NSClassFromString(className);
    return c && [object isKindOfClass:c];
}

bool IsContainerOfControls(NSView* view)
{
    return IsKind(view, @"LCocoaInputUpDownImpl") || IsKind(view, @"LCocoaRadioButtonGroupImpl");
}

}  // namespace

NSView* LMacWindow::GetControlHandle(NSView* parent, int cid)
{
    if (!parent) return nil;
    for (NSView* view in [parent subviews]) {
        if ([view tag] == cid) return view;
        if (IsContainerOfControls(view))
            for (NSView* child in [view subviews])
                if ([child tag] == cid) return child;
    }
    return nil;
}

NSView* LMacWindow::ControlGetRealControlHandle(int cid) const
{
    NSView* view = GetControlHandle(cid);
    if ([view isKindOfClass:[NSScrollView class]]) return [(NSScrollView*)view documentView];
    return view;
}

void LMacWindow::_ShowControl(NSView* view, bool show)
{
    if (!view) return;
    // This platform looks for another key view when the first responder is hidden, endlessly
    // when none of them is visible: the window takes the focus first.
    NSWindow* window = [view window];
    id responder = [window firstResponder];
    if (!show && [responder isKindOfClass:[NSView class]] && [(NSView*)responder isDescendantOf:view])
        [window makeFirstResponder:nil];
    [view setHidden:show ? NO : YES];
    [view setNeedsDisplay:YES];
    if (show && [view isKindOfClass:[NSButton class]] && LGuiAskBool(view, @selector(isTypeRadioButton)) &&
        [view respondsToSelector:@selector(radioButtonGroup)]) {
        NSView* group = [view performSelector:@selector(radioButtonGroup)];
        [group setHidden:NO];
        [group setNeedsDisplay:YES];
    }
    LMacInvalidateHierarchy(view);
}

void LMacWindow::ShowControl(int cid, bool show) { _ShowControl(GetControlHandle(cid), show); }

void LMacWindow::EnableControl(NSView* view, bool enable)
{
    if (![view respondsToSelector:@selector(setEnabled:)]) return;
    [(NSControl*)view setEnabled:enable ? YES : NO];
    [view setNeedsDisplay:YES];
}

void LMacWindow::EnableControl(int cid, bool enable)
{
    if (enable) {
        if (!bTopLevel && pEmbedding) {
            NSView* shown = GetShownView();
            if ([shown respondsToSelector:@selector(isEnabled)] && !LGuiAskBool(shown, @selector(isEnabled))) return;
        }
        NSWindow* window = cocoaWindow ? cocoaWindow : [contentView window];
        if (window && !LGuiWindowEnabled(window)) return;
    }
    EnableControl(GetControlHandle(cid), enable);
}

namespace {

// The edit view with id (the document view of a scroll view tagged id), else nil.
NSTextView* EditViewById(const LMacWindow* w, int cid)
{
    NSView* view = LMacWindow::GetControlHandle(w->contentView, cid);
    if ([view isKindOfClass:[NSScrollView class]]) view = [(NSScrollView*)view documentView];
    return [view isKindOfClass:[NSTextView class]] ? (NSTextView*)view : nil;
}

NSTextField* TextFieldById(const LMacWindow* w, int cid)
{
    NSView* view = LMacWindow::GetControlHandle(w->contentView, cid);
    return [view isKindOfClass:[NSTextField class]] ? (NSTextField*)view : nil;
}

NSString* TextOf(const LMacWindow* w, int cid)
{
    if (NSTextView* edit = EditViewById(w, cid)) return [edit string];
    if (NSTextField* field = TextFieldById(w, cid)) return [field stringValue];
    return nil;
}

}  // namespace

void LMacWindow::GetText(int cid, char* buf, unsigned long len) const
{
    if (!buf || len == 0) return;
    buf[0] = 0;
    NSString* text = TextOf(this, cid);
    if (text) utf8strlcpy(buf, [text UTF8String], len);
}

void LMacWindow::GetTextAndTrim(int cid, char* buf) const
{
    GetText(cid, buf, 260);
    if (buf) LStringTrim(buf);
}

void LMacWindow::GetText(int cid, LStringLongTemplate<char>& out) const
{
    out.Clear();
    NSString* text = TextOf(this, cid);
    if (text) out.Append([text UTF8String]);
}

void LMacWindow::SetText(int cid, const char* text)
{
    NSString* s = [NSString stringWithUTF8String:text ? text : ""];
    if (!s) s = @"";
    if (NSTextView* edit = EditViewById(this, cid)) {
        if ([edit isKindOfClass:[LCocoaEditViewImpl class]])
            [(LCocoaEditViewImpl*)edit setText:[s UTF8String]];
        else
            [edit setString:s];
        return;
    }
    if (NSTextField* field = TextFieldById(this, cid)) [field setText:[s UTF8String]];
}

bool LMacWindow::GetCheck(int cid) const
{
    NSView* view = GetControlHandle(cid);
    return [view isKindOfClass:[NSButton class]] && [(NSButton*)view state] == NSOnState;
}

void LMacWindow::SetCheck(int cid, bool on)
{
    NSView* view = GetControlHandle(cid);
    if (![view isKindOfClass:[NSButton class]]) return;
    [(NSButton*)view setState:on ? NSOnState : NSOffState];
    if (LGuiAskBool(view, @selector(isTypeCheckBox)) && [view respondsToSelector:@selector(updateCheckTypeTextColor)])
        [view performSelector:@selector(updateCheckTypeTextColor)];
}

void LMacWindow::SetFocus(int cid)
{
    NSView* view = GetControlHandle(cid);
    if (!view) return;
    if ([view isKindOfClass:[NSButton class]] && LGuiAskBool(view, @selector(isTypeCoolButton))) {
        [(NSButton*)view setKeyEquivalent:@"\r"];
        return;
    }
    [[view window] makeFirstResponder:view];
}

NSView* LMacWindow::GetFocus()
{
    id responder = [[NSApp keyWindow] firstResponder];
    return [responder isKindOfClass:[NSView class]] ? (NSView*)responder : nil;
}

bool LMacWindow::IsControlFocus(int cid) const
{
    NSView* view = GetControlHandle(cid);
    if (!view) return false;
    id responder = [[view window] firstResponder];
    if ([view isKindOfClass:[NSTextField class]] && [responder isKindOfClass:[NSTextView class]])
        return [(NSTextView*)responder delegate] == (id)view;
    if (NSTextView* edit = EditViewById(this, cid)) {
        id r = [[edit window] firstResponder];
        if ([r isKindOfClass:[NSTextView class]]) return r == edit || [(NSTextView*)r delegate] == (id)edit;
    }
    return _IsControlFocus(view);
}

bool LMacWindow::_IsControlFocus(NSView* view) const
{
    if (!view) return false;
    if (![view isKindOfClass:[LCocoaViewBase class]] && ![view canBecomeKeyView]) return false;
    return [[view window] firstResponder] == view;
}

bool LMacWindow::IsEditControlFocus()
{
    NSView* focus = GetFocus();
    if ([focus isKindOfClass:[NSTextView class]]) return [(NSTextView*)focus isEditable];
    if ([focus isKindOfClass:[NSTextField class]]) return [(NSTextField*)focus isEditable];
    return false;
}

void LMacWindow::SetWindowFocusNoTop(NSView* view)
{
    NSWindow* window = [view window];
    if (!window) return;
    if ([window isKindOfClass:[LCocoaPanelImpl class]]) {
        LCocoaPanelImpl* panel = (LCocoaPanelImpl*)window;
        if ([panel isTopMost]) {
            [panel setLevel:NSNormalWindowLevel];
            [panel setIsTopMost:NO];
        }
    } else {
        [window setLevel:NSNormalWindowLevel];
    }
    [window makeKeyAndOrderFront:nil];
}
