#include "gui/LCocoaWindow.h"

#import <AppKit/AppKit.h>

#include "gui/LCommandCodes.h"
#include "gui/LEventQueue.h"
#include "gui/LIOSEventHandler.h"
#include "gui/LWindow.h"
#include "gui/LWindowRegistry.h"

LCocoaWindow::LCocoaWindow() { LWindowRegistryAdd(this); }

LCocoaWindow::~LCocoaWindow()
{
    LWindowRegistryRemove(this);
    DestroyAttachedObjects();
}

void LCocoaWindow::InitDialog() {}
void LCocoaWindow::EvWindowReady() {}
void LCocoaWindow::DestroyDialog() {}
bool LCocoaWindow::CmOk() { return true; }
bool LCocoaWindow::CmCancel() { return true; }
void LCocoaWindow::EnableControls() {}
void LCocoaWindow::Close(int) {}
void LCocoaWindow::Close() { Close(kCmdCancel); }
void LCocoaWindow::OnWindowHandleSet() {}

bool LCocoaWindow::IsWindowValid() const
{
    return contentView != nullptr && [contentView superview] != nil && !bClosing;
}

void LCocoaWindow::PostCommand(int id)
{
    LWindow* window = LMacWindow::GetWindowFromView(contentView);
    if (!window) return;
    [contentView postCommand:id extraDetail:0 toWindow:window];
}

void LCocoaWindow::SendCommand(int id)
{
    LWindow* window = LMacWindow::GetWindowFromView(contentView);
    if (!window) return;
    [contentView sendCommand:id extraDetail:0 toWindow:window];
}

void LCocoaWindow::PostParentCommand(int id)
{
    NSView* parentView = LMacWindow::GetParentHandle(contentView);
    LWindow* parent = LMacWindow::GetWindowFromView(parentView);
    if (!parent || !parent->contentView) return;
    [parent->contentView postCommand:id extraDetail:0 toWindow:parent];
}

namespace {

bool WindowGone(void* context)
{
    const LCocoaWindow* window = static_cast<const LCocoaWindow*>(context);
    return !LWindowRegistryContains(window) || !window->IsWindowValid();
}

}  // namespace

bool LCocoaWindow::Wait(unsigned ms)
{
    LEventQueueRunUntilStopConditionOrTimeout(WindowGone, this, true, ms);
    return LWindowRegistryContains(this) && IsWindowValid();
}

void LCocoaWindow::AttachObject(LCocoaWindowAttachedObject* obj)
{
    if (!obj) return;
    obj->pNextAttached = pAttachedObjects;
    pAttachedObjects = obj;
}

void LCocoaWindow::DestroyAttachedObjects()
{
    while (pAttachedObjects) {
        LCocoaWindowAttachedObject* obj = pAttachedObjects;
        pAttachedObjects = obj->pNextAttached;
        delete obj;
    }
}
