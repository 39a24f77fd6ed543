// Window-to-window and cross-thread messages, and the command routing category of NSView.
//
// A window that wants messages derives from LIOSEventHandler and registers itself
// (gIOSEventHandlerList.FindOrInstallEventHandlerRecord(window), then it is the record's
// handler). Messages reach EvInterWinMessage(id, data1, data2) on the main thread while the
// window is valid. Send called on another thread hands the message to the main thread and
// waits until it has been delivered (or dropped); the record lookup then happens on the main
// thread too, so the list is only ever touched there.
#pragma once

#include "gui/LGuiObjCTypes.h"

class LWindow;

class LIOSEventHandler {
public:
    virtual void EvInterWinMessage(int id, long data1, long data2) = 0;

    // id -1: sendCommand (data1 the command, data2 the detail) to the window bound to view,
    // true when there is one. Other ids: delivered to the handler registered for the window
    // whose content view is view; true when such a record exists.
    static bool Send(NSView* view, int id, long data1, long data2);
    // Clears the record's handler and removes the record; always true.
    static bool Remove(LWindow* window);
};

struct LIOSEventHandlerRecord {
    LIOSEventHandlerRecord* next = nullptr;
    LWindow* window = nullptr;
    LIOSEventHandler* handler = nullptr;

    // On the main thread (not delayed) at once; else on the main thread, waiting when wait.
    void ProcessEvent(int id, long data1, long data2, bool wait, bool delayed);
    // Delivers when the window is valid, id is not -1 and a handler is set.
    void ProcessEventInt(int id, long data1, long data2);
};

class LIOSEventHandlerList {
public:
    LIOSEventHandlerList() {}
    ~LIOSEventHandlerList();
    LIOSEventHandlerList(const LIOSEventHandlerList&) = delete;
    LIOSEventHandlerList& operator=(const LIOSEventHandlerList&) = delete;

    // The record of window, made (with no handler) when missing; null for a null window.
    LIOSEventHandlerRecord* FindOrInstallEventHandlerRecord(LWindow* window);
    LIOSEventHandlerRecord* FindRecordForView(NSView* view) const;
    bool Contains(const LIOSEventHandlerRecord* record) const;
    void RemoveEventHandlerRecord(LWindow* window);
    void Remove(LWindow* window) { RemoveEventHandlerRecord(window); }

    LIOSEventHandlerRecord* head = nullptr;
};

extern LIOSEventHandlerList gIOSEventHandlerList;

#ifdef __OBJC__
#import <AppKit/NSView.h>

// One posted command: the command, its detail and the target window's content view
// (retained). Made retained by the poster, released by the receiver.
@interface LCommandData : NSObject {
@public
    int command;
    int extraDetail;
    NSView* view;
}
- (id)initWithCommand:(int)command extraDetail:(int)extraDetail view:(NSView*)view;
@end

// Command routing, sent to a window's content view.
@interface NSView (LIOSEventHandler)
// Delivers Command(command, extra) to window later from the main run loop (never before it
// returns, also on the main thread and during a modal session), then EnableControls while
// the window is live and visible. Dropped when by then the window is gone or not valid.
- (void)postCommand:(int)command extraDetail:(int)extra toWindow:(LWindow*)window;
// The same at once; nothing for a null or invalid window.
- (void)sendCommand:(int)command extraDetail:(int)extra toWindow:(LWindow*)window;
- (void)handlePostCommand:(LCommandData*)data;
@end
#endif

// The delivery rule: Command(id, code) when window is valid, then EnableControls when it is
// still valid and visible. Returns whether Command ran.
bool LDeliverWindowCommand(LWindow* window, int id, int code);
