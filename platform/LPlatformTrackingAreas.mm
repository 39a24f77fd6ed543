#import "LPlatformTrackingAreas.h"

#import "LPlatformAssociatedObjects.h"

static char kTrackingRecordsKey;

// One area on one view: the owner of its GNUstep tracking rectangle, forwarding the events.
@interface LPlatformTrackingRecord : NSObject {
@public
    NSTrackingArea* area;  // retained
    NSView* view;          // not retained: the record lives in the view's list
    NSTrackingRectTag tag;
    BOOL installed;
}
- (void)install;
- (void)uninstall;
@end

// The areas that currently have a rectangle installed, for -[NSEvent lpTrackingArea].
static NSHashTable* InstalledAreas()
{
    static NSHashTable* table = NSCreateHashTable(NSNonOwnedPointerHashCallBacks, 16);
    return table;
}

@implementation LPlatformTrackingRecord

- (void)install
{
    if (installed || ![view window]) return;
    NSTrackingAreaOptions options = [area options];
    NSRect rect = (options & NSTrackingInVisibleRect) ? [view visibleRect] : [area rect];
    tag = [view addTrackingRect:rect
                          owner:self
                       userData:(void*)area
                   assumeInside:(options & NSTrackingAssumeInside) ? YES : NO];
    installed = YES;
    NSHashInsert(InstalledAreas(), area);
    if (options & NSTrackingMouseMoved) [[view window] setAcceptsMouseMovedEvents:YES];
}

- (void)uninstall
{
    if (!installed) return;
    [view removeTrackingRect:tag];
    NSHashRemove(InstalledAreas(), area);
    installed = NO;
}

- (void)mouseEntered:(NSEvent*)event
{
    id owner = [area owner];
    NSTrackingAreaOptions options = [area options];
    if ((options & NSTrackingMouseEnteredAndExited) && [owner respondsToSelector:@selector(mouseEntered:)])
        [owner mouseEntered:event];
    if ((options & NSTrackingCursorUpdate) && [owner respondsToSelector:@selector(cursorUpdate:)])
        [owner cursorUpdate:event];
}

- (void)mouseExited:(NSEvent*)event
{
    id owner = [area owner];
    if (([area options] & NSTrackingMouseEnteredAndExited) && [owner respondsToSelector:@selector(mouseExited:)])
        [owner mouseExited:event];
}

- (void)dealloc
{
    // Only reached once the view is being deallocated (its list goes with it) or after an
    // explicit uninstall: GNUstep drops a dying view's rectangles itself, so the view is not
    // touched here.
    if (installed) NSHashRemove(InstalledAreas(), area);
    [area release];
    [super dealloc];
}

@end

static NSMutableArray* Records(NSView* view, BOOL create)
{
    NSMutableArray* records = LPlatformGetAssociatedObject(view, &kTrackingRecordsKey);
    if (!records && create) {
        records = [NSMutableArray array];
        LPlatformSetAssociatedObject(view, &kTrackingRecordsKey, records, LPlatformAssociationRetainNonatomic);
    }
    return records;
}

@implementation NSView (LPlatformTrackingAreas)

- (void)addTrackingArea:(NSTrackingArea*)area
{
    if (!area) return;
    NSMutableArray* records = Records(self, YES);
    for (LPlatformTrackingRecord* r in records)
        if (r->area == area) return;
    LPlatformTrackingRecord* r = [[LPlatformTrackingRecord alloc] init];
    r->area = [area retain];
    r->view = self;
    [records addObject:r];
    [r release];
    [r install];
}

- (void)removeTrackingArea:(NSTrackingArea*)area
{
    NSMutableArray* records = Records(self, NO);
    for (NSUInteger i = 0; i < [records count]; i++) {
        LPlatformTrackingRecord* r = [records objectAtIndex:i];
        if (r->area == area) {
            [r uninstall];
            [records removeObjectAtIndex:i];
            return;
        }
    }
}

- (NSArray*)trackingAreas
{
    NSMutableArray* areas = [NSMutableArray array];
    for (LPlatformTrackingRecord* r in Records(self, NO))
        [areas addObject:r->area];
    return areas;
}

- (void)updateTrackingAreas
{
    for (LPlatformTrackingRecord* r in Records(self, NO)) {
        [r uninstall];
        [r install];
    }
}

@end

@implementation NSResponder (LPlatformCursorUpdate)
- (void)cursorUpdate:(NSEvent*)event
{
    [[self nextResponder] cursorUpdate:event];
}
@end

@implementation NSEvent (LPlatformTrackingAreas)
- (NSTrackingArea*)lpTrackingArea
{
    NSEventType type = [self type];
    if (type != NSMouseEntered && type != NSMouseExited) return nil;
    void* data = [self userData];
    if (!data || !NSHashGet(InstalledAreas(), data)) return nil;
    return (NSTrackingArea*)data;
}
@end

void LPlatformUpdateTrackingAreasInTree(NSView* view)
{
    if (!view) return;
    [view updateTrackingAreas];
    for (NSView* sub in [view subviews])
        LPlatformUpdateTrackingAreasInTree(sub);
}

void LPlatformTrackingAreasLinked(void) {}
