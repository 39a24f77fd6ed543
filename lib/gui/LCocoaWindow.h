// LCocoaWindow: the base of every window object (top-level or embedded in another window).
//
// A window object is bound to its content view (the view carries the object under
// kAssociatedLWindowKey), so every view can find the object that owns it. The object is live
// (IsWindowValid) while it has a content view, that view sits in a superview and the closing
// flag is clear. Every command delivery checks that first.
//
// Window objects are touched on the main thread only. The class has no virtual destructor:
// objects are embedded in larger ones or live on the stack and are destroyed by their owner.
// Every constructed object is entered in a registry of live window objects (LWindowRegistry.h)
// that deferred deliveries consult, so a posted command never calls through a freed object.
#pragma once

#include "gui/LGuiObjCTypes.h"

// An object attached to a window; destroyed (head first) when the window is torn down.
class LCocoaWindowAttachedObject {
public:
    virtual ~LCocoaWindowAttachedObject() {}
    LCocoaWindowAttachedObject* pNextAttached = nullptr;
};

class LCocoaWindow {
public:
    LCocoaWindow();
    ~LCocoaWindow();
    LCocoaWindow(const LCocoaWindow&) = delete;
    LCocoaWindow& operator=(const LCocoaWindow&) = delete;

    // Virtual operations, in this order.
    virtual void InitDialog();         // nothing; derived windows add their controls here
    virtual void EvWindowReady();      // nothing; runs when the posted 'wrdy' arrives
    virtual void DestroyDialog();      // nothing; called by DestroyCommon
    virtual bool CmOk();               // true: the window may close
    virtual bool CmCancel();           // true: the window may close
    virtual void EnableControls();     // the one place where a window greys its controls
    virtual void Close(int code);      // nothing here; LMacWindow closes
    virtual void Close();              // Close('not!')
    virtual void OnWindowHandleSet();  // nothing

    // Content view present, in a superview, and not closing.
    bool IsWindowValid() const;

    // Commands to this window (Command(id, 0) followed by EnableControls while the window is
    // live and visible). PostCommand always delivers later from the main run loop (also in a
    // modal session); SendCommand at once. Both do nothing when the content view carries no
    // window object. PostParentCommand posts to the window object bound to the parent handle.
    void PostCommand(int id);
    void SendCommand(int id);
    void PostParentCommand(int id);

    // Runs the event loop for ms milliseconds, stopping early when the window stops being
    // valid. Returns whether it is still valid.
    bool Wait(unsigned ms);

    // Attaches obj (taking ownership); attached objects are destroyed by DestroyAttachedObjects.
    void AttachObject(LCocoaWindowAttachedObject* obj);
    void DestroyAttachedObjects();

    NSView* GetContentView() const { return contentView; }
    bool IsClosing() const { return bClosing; }

    // Fields, in order. contentView is the window's LCocoaWindowContentView (or an embedded
    // window's root view), retained by the window object; null before creation and after
    // destruction. bClosing is set when Close(code) starts, cleared at the end of DestroyCommon.
    NSView* contentView = nullptr;
    bool bClosing = false;
    LCocoaWindowAttachedObject* pAttachedObjects = nullptr;
};
