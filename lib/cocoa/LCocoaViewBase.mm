// Mouse, key and drag-and-drop routing of the library's views to the framework handlers.
// Every framework call first checks that the view's window object still exists
// (LCocoaFrameworkCalls.h); the handler pointers are cleared by their owners when they go.
#import "cocoa/LCocoaViewBase.h"

#import "LPlatformTrackingAreas.h"
#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaFrameworkCalls.h"
#import "cocoa/LCocoaMouseCaptureImpl.h"
#import "cocoa/LCocoaPaintControlImpl.h"
#import "cocoa/LCocoaViewCategory.h"
#import "cocoa/LCocoaWindowContentView.h"
#include "gui/LDragFormats.h"

namespace {
LCocoaViewBase* gCurrentDraggedView;  // not retained; cleared when that view goes
const uint32_t kFileDragFormat = ('h' << 24) | ('f' << 16) | ('s' << 8) | ' ';
}  // namespace

@interface LCocoaViewBase ()
- (BOOL)mouseHandlerReady;
- (BOOL)keyHandlerReady;
- (BOOL)modalWindowBlocksEvent:(BOOL)allowEmbedded;
- (BOOL)dragReachesDropTarget:(id<NSDraggingInfo>)info;
- (void)updateDraggedTypes;
- (void)removeTrackingArea;
@end

@implementation LCocoaViewBase

- (instancetype)init
{
    [self release];
    return nil;
}

- (instancetype)initWithRect:(NSRect)frame llibWindow:(LMacWindow*)window
{
    if ((self = [super initWithFrame:frame])) {
        pWindow = window;
        _opaque = NO;
    }
    return self;
}

- (void)dealloc
{
    if (pMouseHandler != nullptr) {
        LMouseHandler* h = pMouseHandler;
        h->MouseHandlerDestroy();
    }
    if ([[LCocoaMouseCaptureImpl sharedMouseCapture] getCapture] != nullptr &&
        [[LCocoaMouseCaptureImpl sharedMouseCapture] getCapture] == pMouseHandler)
        [[LCocoaMouseCaptureImpl sharedMouseCapture] releaseCapture];
    pMouseHandler = nullptr;
    pKeyHandler = nullptr;
    pDragSource = nullptr;
    pDropTarget = nullptr;
    pDragDropHandler = nullptr;
    pWindow = nullptr;
    if (gCurrentDraggedView == self) gCurrentDraggedView = nil;
    [self removeTrackingArea];
    [super dealloc];
}

// ---- AppKit answers ----

- (BOOL)isFlipped
{
    return YES;
}
- (BOOL)isOpaque
{
    return _opaque != 0;
}
- (void)setOpaque:(BOOL)opaque
{
    _opaque = opaque ? 1 : 0;
}
- (BOOL)canBecomeKeyView
{
    return NO;
}
- (BOOL)isEnabled
{
    return YES;
}
- (void)cursorUpdate:(NSEvent*)event
{
}

- (BOOL)acceptsFirstResponder
{
    if (pMouseHandler != nullptr || pKeyHandler != nullptr) return YES;
    if (LCocoaWindowIsEmbedded(pWindow)) {
        NSView* content = pWindow->GetContentView();
        LWindow* parent =
            (LWindow*)(uintptr_t)[LAssociatedData getDataForObject:content withKey:&kAssociatedParentLWindowKey];
        if (LCocoaIsWindowLive(parent)) {
            NSView* parentContent = parent->GetContentView();
            if ([parentContent window] == [NSApp mainWindow] && [self window] != [NSApp modalWindow] &&
                [parentContent isKindOfClass:[LCocoaViewBase class]] && [(LCocoaViewBase*)parentContent keyHandler] != nullptr)
                return YES;
        }
    }
    return [super acceptsFirstResponder];
}

// ---- Handlers ----

- (LMacWindow*)llibWindow
{
    return pWindow;
}
- (void)setLlibWindow:(LMacWindow*)window
{
    pWindow = window;
}

- (void)setMouseHandler:(LMouseHandler*)handler
{
    if (handler == pMouseHandler) return;
    pMouseHandler = handler;
    [self removeTrackingArea];
    if (handler == nullptr) return;
    [self createTrackingArea];
    NSWindow* w = [self window];
    if (w != nil) {
        NSPoint p = [self convertPoint:[w mouseLocationOutsideOfEventStream] fromView:nil];
        if (NSPointInRect(p, [self bounds])) [self mouseEntered:nil];
    }
}
- (LMouseHandler*)mouseHandler
{
    return pMouseHandler;
}

- (void)setKeyHandler:(LKeyHandler*)handler
{
    if (handler == pKeyHandler || handler == nullptr || pKeyHandler == nullptr) pKeyHandler = handler;
}
- (LKeyHandler*)keyHandler
{
    return pKeyHandler;
}

// GNUstep offers a drag only to a view registered for one of its pasteboard's types.
- (void)updateDraggedTypes
{
    if (pDragDropHandler == nullptr && pDropTarget == nullptr) {
        [self unregisterDraggedTypes];
        return;
    }
    // File URLs and promised files, plus the file-name type that X11 drags carry.
    NSMutableArray* types = [NSMutableArray
        arrayWithObjects:@"public.file-url", @"com.apple.pasteboard.promised-file-url", NSFilenamesPboardType, nil];
    // A drop target also takes this application's own drags: text and the kinds known by name.
    if (pDropTarget != nullptr) {
        [types addObject:NSStringPboardType];
        for (const std::string& name : GetDragFormatNames())
            [types addObject:[NSString stringWithUTF8String:name.c_str()]];
    }
    [self registerForDraggedTypes:types];
}

- (void)setDragDropHandler:(LDragDropHandler*)handler
{
    pDragDropHandler = handler;
    [self updateDraggedTypes];
}
- (LDragDropHandler*)dragDropHandler
{
    return pDragDropHandler;
}
- (void)setDragSource:(LDragSource*)source
{
    pDragSource = source;
}
- (LDragSource*)dragSource
{
    return pDragSource;
}
- (void)setDropTarget:(LDropTarget*)target
{
    pDropTarget = target;
    [self updateDraggedTypes];
}
- (LDropTarget*)dropTarget
{
    return pDropTarget;
}

+ (LCocoaViewBase*)draggedView
{
    return gCurrentDraggedView;
}

// ---- Readiness ----

- (BOOL)mouseHandlerReady
{
    return pMouseHandler != nullptr && [self isEnabled];
}
- (BOOL)keyHandlerReady
{
    return pKeyHandler != nullptr && [self isEnabled];
}

// A modal window other than this view's is key: moves, entries and exits do not reach
// background windows (moves still reach windows embedded in the modal one).
- (BOOL)modalWindowBlocksEvent:(BOOL)allowEmbedded
{
    NSWindow* modal = [NSApp modalWindow];
    if (modal == nil || modal == [self window] || ![modal isKeyWindow]) return NO;
    if (!allowEmbedded) return YES;
    LWindow* modalObject = LCocoaWindowAttachedToView([modal contentView]);
    if (modalObject == nullptr || !LCocoaWindowExists(pWindow)) return YES;
    LWindow* parent = (LWindow*)(uintptr_t)[LAssociatedData getDataForObject:pWindow->GetContentView()
                                                                     withKey:&kAssociatedParentLWindowKey];
    return parent != modalObject;
}

// ---- Mouse ----

- (void)mouseDown:(NSEvent*)event
{
    [self loseEditControlFocus];
    gCurrentDraggedView = nil;
    if ([self mouseHandlerReady]) {
        bMouseDown = true;
        pMouseHandler->EvMouseDown(event);
    }
    if ([[LCocoaMouseCaptureImpl sharedMouseCapture] getCapture] == nullptr) [super mouseDown:event];
}

- (void)rightMouseDown:(NSEvent*)event
{
    [self loseEditControlFocus];
    gCurrentDraggedView = nil;
    if ([self mouseHandlerReady]) {
        bMouseDown = true;
        pMouseHandler->EvRightMouseDown(event);
    }
    [super rightMouseDown:event];
}

- (void)mouseUp:(NSEvent*)event
{
    LMouseHandler* captured = [[LCocoaMouseCaptureImpl sharedMouseCapture] getCapture];
    if (captured != nullptr) {
        gCurrentDraggedView = nil;
        bMouseDown = false;
        bMouseDragging = false;
        captured->EvMouseUp(event);
        return;
    }
    if (bMouseDown && [self mouseHandlerReady]) {
        bMouseDown = false;
        pMouseHandler->EvMouseUp(event);
        if (bMouseDragging) {
            gCurrentDraggedView = nil;
            bMouseDragging = false;
            if (!bMouseIn && pMouseHandler != nullptr) pMouseHandler->EvMouseOut();
        }
    }
    [super mouseUp:event];
}

- (void)rightMouseUp:(NSEvent*)event
{
    LMouseHandler* captured = [[LCocoaMouseCaptureImpl sharedMouseCapture] getCapture];
    if (captured != nullptr) {
        bMouseDown = false;
        captured->EvRightMouseUp(event);
        return;
    }
    if (bMouseDown && [self mouseHandlerReady]) {
        bMouseDown = false;
        pMouseHandler->EvRightMouseUp(event);
    }
    [super rightMouseUp:event];
}

- (BOOL)mouseDraggedCommon:(NSEvent*)event
{
    LMouseHandler* captured = [[LCocoaMouseCaptureImpl sharedMouseCapture] getCapture];
    if (captured != nullptr) {
        gCurrentDraggedView = self;
        captured->EvMouseMoved(event);
        return YES;
    }
    if (!bMouseDown || ![self mouseHandlerReady]) return NO;
    bMouseDragging = true;
    gCurrentDraggedView = self;
    if (pDragSource == nullptr) {
        for (NSView* v = [self superview]; v != nil; v = [v superview]) {
            if ([v isKindOfClass:[LCocoaWindowContentView class]]) {
                if ([(LCocoaViewBase*)v dragSource] != nullptr) gCurrentDraggedView = (LCocoaViewBase*)v;
                break;
            }
        }
    }
    pMouseHandler->EvMouseMoved(event);
    return NO;
}

- (void)mouseDragged:(NSEvent*)event
{
    if (![self mouseDraggedCommon:event]) [super mouseDragged:event];
}

- (void)rightMouseDragged:(NSEvent*)event
{
    if (![self mouseDraggedCommon:event]) [super rightMouseDragged:event];
}

- (void)mouseMoved:(NSEvent*)event
{
    if ([self modalWindowBlocksEvent:YES]) return;
    if ([self mouseHandlerReady]) pMouseHandler->EvMouseMoved(event);
    [super mouseMoved:event];
}

- (void)mouseEntered:(NSEvent*)event
{
    if ([self modalWindowBlocksEvent:NO]) return;
    if ([self mouseHandlerReady]) {
        bMouseIn = true;
        if (gCurrentDraggedView != nil && gCurrentDraggedView != self) return;
        pMouseHandler->EvMouseIn();
    }
    if (event != nil) [super mouseEntered:event];
}

- (void)mouseExited:(NSEvent*)event
{
    if ([self modalWindowBlocksEvent:NO]) return;
    if ([self mouseHandlerReady]) {
        bMouseIn = false;
        if (gCurrentDraggedView != nil && gCurrentDraggedView != self) return;
        if (!bMouseDragging) pMouseHandler->EvMouseOut();
    }
    if (event != nil) [super mouseExited:event];
}

- (void)scrollWheel:(NSEvent*)event
{
    if ([self mouseHandlerReady]) pMouseHandler->EvMouseWheel(event);
    [super scrollWheel:event];
}

// ---- Tracking (a tracking rectangle over the bounds stands in for the tracking area) ----

- (void)removeTrackingArea
{
    if (trackingArea == nil) return;
    if ([self window] != nil) [self removeTrackingRect:(NSTrackingRectTag)[(NSNumber*)trackingArea integerValue]];
    [trackingArea release];
    trackingArea = nil;
}

- (void)createTrackingArea
{
    [self removeTrackingArea];
    NSWindow* w = [self window];
    if (w == nil) return;
    [w setAcceptsMouseMovedEvents:YES];
    NSPoint p = [self convertPoint:[w mouseLocationOutsideOfEventStream] fromView:nil];
    BOOL inside = NSPointInRect(p, [self bounds]);
    NSTrackingRectTag tag = [self addTrackingRect:[self bounds] owner:self userData:self assumeInside:inside];
    trackingArea = [[NSNumber alloc] initWithInteger:(NSInteger)tag];
}

- (void)updateTrackingAreas
{
    if (pMouseHandler != nullptr)
        [self createTrackingArea];
    else
        [super updateTrackingAreas];
}

- (void)viewWillMoveToWindow:(NSWindow*)newWindow
{
    [self removeTrackingArea];
    [super viewWillMoveToWindow:newWindow];
}

- (void)viewDidMoveToWindow
{
    [super viewDidMoveToWindow];
    if (pMouseHandler != nullptr) [self createTrackingArea];
}

- (void)setFrameSize:(NSSize)size
{
    [super setFrameSize:size];
    if (pMouseHandler != nullptr) [self createTrackingArea];
}

// The tracking rectangle lies in window coordinates: a moved view needs a new one. GNUstep's
// setFrame: does not go through the two setters.
- (void)setFrameOrigin:(NSPoint)origin
{
    [super setFrameOrigin:origin];
    if (pMouseHandler != nullptr) [self createTrackingArea];
}

- (void)setFrame:(NSRect)frame
{
    [super setFrame:frame];
    if (pMouseHandler != nullptr) [self createTrackingArea];
}

// ---- Keys ----

- (void)keyDown:(NSEvent*)event
{
    if (![self handleKeyDown:event]) [super keyDown:event];
}

- (void)keyUp:(NSEvent*)event
{
    if (![self handleKeyUp:event]) [super keyUp:event];
}

- (BOOL)handleKeyDown:(NSEvent*)event
{
    BOOL host = [self isKindOfClass:[LCocoaPaintControlImpl class]];
    if (!host && ![self keyHandlerReady]) return NO;
    LKey key = LKeyFromRawKeyEvent(event);
    if (host) {
        LPaintControl* pc = [(LCocoaPaintControlImpl*)self paintControl];
        if (pc == nullptr) return NO;
        if ([event isARepeat]) return pc->EvKeyRepeat(key) ? YES : NO;
        if (pc->EvKeyDown(key)) return YES;
        if (key.HasCommand()) return NO;
        uint16_t c = key.GetCharUCS2();
        if (c > 255) return NO;
        return pc->EvChar((char)c) ? YES : NO;
    }
    LKeyHandler::KeyDown = key;
    bool used = [event isARepeat] ? pKeyHandler->EvKeyRepeat(LKeyHandler::KeyDown) : pKeyHandler->EvKeyDown(LKeyHandler::KeyDown);
    if (used) return YES;
    if (key.HasCommand() || pKeyHandler == nullptr) return NO;
    return pKeyHandler->EvChar((char)(key.GetCharUCS2() & 0xFF)) ? YES : NO;
}

- (BOOL)handleKeyUp:(NSEvent*)event
{
    BOOL host = [self isKindOfClass:[LCocoaPaintControlImpl class]];
    if (!host && ![self keyHandlerReady]) return NO;
    LKey key = LKeyFromRawKeyEvent(event);
    if (host) {
        LPaintControl* pc = [(LCocoaPaintControlImpl*)self paintControl];
        return (pc != nullptr && pc->EvKeyUp(key)) ? YES : NO;
    }
    LKey rest(key.value & ~LKey::kModifierMask, key.capsLock != 0);
    if (rest.value != 0) LKeyHandler::KeyDown = LKey(LKeyHandler::KeyDown.value & LKey::kModifierMask);
    bool used = [event isARepeat] ? pKeyHandler->EvKeyRepeat(rest) : pKeyHandler->EvKeyUp(rest);
    return used ? YES : NO;
}

- (void)flagsChanged:(NSEvent*)event
{
    if ([self keyHandlerReady] && pKeyHandler->EvKeyFlagsChanged(event)) return;
    [super flagsChanged:event];
}

// ---- Drag and drop ----

- (BOOL)dragReachesDropTarget:(id<NSDraggingInfo>)info
{
    if (pDropTarget == nullptr) return NO;
    return [info draggingSource] != nil || pDropTarget->acceptedFormat == kFileDragFormat;
}

- (NSDragOperation)draggingEntered:(id<NSDraggingInfo>)info
{
    if ([self dragReachesDropTarget:info]) return pDropTarget->EvDraggingEntered(info, self);
    return pDragDropHandler != nullptr ? NSDragOperationCopy : NSDragOperationNone;
}

- (NSDragOperation)draggingUpdated:(id<NSDraggingInfo>)info
{
    if ([self dragReachesDropTarget:info]) {
        LPoint p = pDropTarget->GetWindowMousePosition(info);
        pDropTarget->EvDraggingOver(p.x, p.y);
        // As on enter: a drag the target took nothing of stays refused.
        return pDropTarget->format != 0 ? NSDragOperationCopy : NSDragOperationNone;
    }
    return pDragDropHandler != nullptr ? NSDragOperationCopy : NSDragOperationNone;
}

- (void)draggingExited:(id<NSDraggingInfo>)info
{
    if ([self dragReachesDropTarget:info]) {
        pDropTarget->EvDraggingLeave();
        pDropTarget->EvDraggingEnded();
    }
}

- (void)draggingEnded:(id<NSDraggingInfo>)info
{
    if ([self dragReachesDropTarget:info]) pDropTarget->EvDraggingEnded();
}

- (BOOL)prepareForDragOperation:(id<NSDraggingInfo>)info
{
    if (pDragDropHandler != nullptr) return YES;
    return [self dragReachesDropTarget:info];
}

- (BOOL)performDragOperation:(id<NSDraggingInfo>)info
{
    if ([self dragReachesDropTarget:info]) return pDropTarget->EvPerformDragOperation(info, self) ? YES : NO;
    if (pDragDropHandler != nullptr) {
        LDroppedFileData data;
        data.info = info;
        data.view = self;
        pDragDropHandler->EvDropFiles(data);
        return YES;
    }
    return NO;
}

- (NSDragOperation)draggingSession:(NSDraggingSession*)session
    sourceOperationMaskForDraggingContext:(NSDraggingContext)context
{
    return pDragSource != nullptr ? (NSDragOperationCopy | NSDragOperationMove) : NSDragOperationNone;
}

- (void)draggingSession:(NSDraggingSession*)session
           endedAtPoint:(NSPoint)screenPoint
              operation:(NSDragOperation)operation
{
    if (pDragSource == nullptr) return;
    if (pDragSource->draggingSession == nil || pDragSource->draggingSession == session) pDragSource->draggingSession = nil;
    if (bMouseDown && [self mouseHandlerReady]) {
        gCurrentDraggedView = nil;
        bMouseDown = false;
        bMouseDragging = false;
        NSEvent* current = [NSApp currentEvent];
        if ([current type] == NSLeftMouseUp) pMouseHandler->EvMouseUp(current);
    }
}

@end
