// Spike under Xvfb: per-cell views hosted on GNUstep's cell-based NSOutlineView. The subclass
// asks its delegate for each visible cell's view once, places it at frameOfCellAtColumn:row:,
// reuses views by identifier and takes back the views of rows that scrolled out of sight.
// Cell views answer nil to hitTest:, so clicks select rows in the outline view itself.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include "support/GuiEventPump.h"
#include "support/GuiTestSupport.h"
#import "LPlatformApplication.h"

@class SpikeHostingOutlineView;

@protocol SpikeViewDelegate
- (NSView*)outlineView:(SpikeHostingOutlineView*)outlineView viewForTableColumn:(NSTableColumn*)column item:(id)item;
@end

// A cell view that leaves every click to the outline view under it.
@interface SpikeCellView : NSView {
 @public
  NSTextField* label;
  NSString* identifier;
}
@end
@implementation SpikeCellView
- (NSView*)hitTest:(NSPoint)p {
  return nil;
}
- (void)dealloc {
  [identifier release];
  [super dealloc];
}
@end

@interface SpikePassThroughField : NSTextField
@end
@implementation SpikePassThroughField
- (NSView*)hitTest:(NSPoint)p {
  return nil;
}
@end

@interface SpikeHostingOutlineView : NSOutlineView {
 @public
  NSMutableDictionary* hosted;    // "row col" -> view in place
  NSMutableDictionary* reusable;  // identifier -> NSMutableArray of views taken back
}
- (NSView*)makeViewWithIdentifier:(NSString*)identifier owner:(id)owner;
@end

@implementation SpikeHostingOutlineView
- (id)initWithFrame:(NSRect)frame {
  if ((self = [super initWithFrame:frame])) {
    hosted = [[NSMutableDictionary alloc] init];
    reusable = [[NSMutableDictionary alloc] init];
  }
  return self;
}
- (void)dealloc {
  [hosted release];
  [reusable release];
  [super dealloc];
}
- (NSView*)makeViewWithIdentifier:(NSString*)identifier owner:(id)owner {
  NSMutableArray* pool = [reusable objectForKey:identifier];
  if ([pool count] == 0) return nil;
  NSView* v = [[[pool lastObject] retain] autorelease];
  [pool removeLastObject];
  return v;
}
- (void)takeBack:(NSString*)key {
  SpikeCellView* v = [hosted objectForKey:key];
  if (!v) return;
  [v removeFromSuperview];
  if (v->identifier) {
    NSMutableArray* pool = [reusable objectForKey:v->identifier];
    if (!pool) {
      pool = [NSMutableArray array];
      [reusable setObject:pool forKey:v->identifier];
    }
    [pool addObject:v];
  }
  [hosted removeObjectForKey:key];
}
- (void)drawRect:(NSRect)rect {
  // Rows that left the visible rectangle give their views back for reuse.
  NSRange visible = [self rowsInRect:[self visibleRect]];
  for (NSString* key in [hosted allKeys]) {
    NSInteger row = [key integerValue];
    if (row >= [self numberOfRows] || !NSLocationInRange((NSUInteger)row, visible)) [self takeBack:key];
  }
  [super drawRect:rect];
}
- (void)drawRow:(NSInteger)row clipRect:(NSRect)clip {
  [super drawRow:row clipRect:clip];  // selection highlight and the (empty) cells
  id item = [self itemAtRow:row];
  NSArray* columns = [self tableColumns];
  for (NSUInteger c = 0; c < [columns count]; c++) {
    NSString* key = [NSString stringWithFormat:@"%ld %lu", (long)row, (unsigned long)c];
    NSView* v = [hosted objectForKey:key];
    if (!v) {
      v = [(id<SpikeViewDelegate>)[self delegate] outlineView:self viewForTableColumn:[columns objectAtIndex:c] item:item];
      if (!v) continue;
      [hosted setObject:v forKey:key];
      [self addSubview:v];
    }
    NSRect f = [self frameOfCellAtColumn:(NSInteger)c row:row];
    if (!NSEqualRects(f, [v frame])) [v setFrame:f];
  }
}
@end

// Data source and delegate: a flat list of rows "Row n".
@interface SpikeSource : NSObject <SpikeViewDelegate> {
 @public
  int made, reused;
}
@end
@implementation SpikeSource
- (NSInteger)outlineView:(NSOutlineView*)ov numberOfChildrenOfItem:(id)item {
  return item ? 0 : 60;
}
- (id)outlineView:(NSOutlineView*)ov child:(NSInteger)index ofItem:(id)item {
  return [NSString stringWithFormat:@"Row %ld", (long)index];
}
- (BOOL)outlineView:(NSOutlineView*)ov isItemExpandable:(id)item {
  return NO;
}
- (id)outlineView:(NSOutlineView*)ov objectValueForTableColumn:(NSTableColumn*)c byItem:(id)item {
  return @"";
}
- (NSView*)outlineView:(SpikeHostingOutlineView*)ov viewForTableColumn:(NSTableColumn*)column item:(id)item {
  SpikeCellView* v = (SpikeCellView*)[ov makeViewWithIdentifier:@"text" owner:self];
  if (v) {
    reused++;
  } else {
    made++;
    v = [[[SpikeCellView alloc] initWithFrame:NSMakeRect(0, 0, 100, 17)] autorelease];
    v->identifier = [@"text" retain];
    v->label = [[[SpikePassThroughField alloc] initWithFrame:NSMakeRect(2, 0, 96, 17)] autorelease];
    [v->label setEditable:NO];
    [v->label setBordered:NO];
    [v->label setDrawsBackground:NO];
    [v->label setAutoresizingMask:NSViewWidthSizable];
    [v addSubview:v->label];
  }
  [v->label setStringValue:[NSString stringWithFormat:@"%@ (view)", item]];
  return v;
}
@end

namespace {

TEST(ViewHostingOutlineSpike, HostsCellViewsSelectsByClickAndReusesOnScroll) {
  @autoreleasepool {
    [LPlatformApplication sharedApplication];
    [NSApp finishLaunching];
    NSWindow* w = [[NSWindow alloc] initWithContentRect:NSMakeRect(100, 200, 360, 300)
                                              styleMask:NSTitledWindowMask
                                                backing:NSBackingStoreBuffered
                                                  defer:NO];
    [w setReleasedWhenClosed:NO];
    [w setTitle:@"Hosted cell views"];
    NSScrollView* scroll = [[[NSScrollView alloc] initWithFrame:[[w contentView] bounds]] autorelease];
    [scroll setHasVerticalScroller:YES];
    SpikeHostingOutlineView* ov = [[[SpikeHostingOutlineView alloc] initWithFrame:NSMakeRect(0, 0, 340, 300)] autorelease];
    NSTableColumn* col = [[[NSTableColumn alloc] initWithIdentifier:@"name"] autorelease];
    [col setWidth:320];
    [ov addTableColumn:col];
    [ov setOutlineTableColumn:col];
    SpikeSource* src = [[SpikeSource alloc] init];
    [ov setDataSource:(id)src];
    [ov setDelegate:(id)src];
    [scroll setDocumentView:ov];
    [[w contentView] addSubview:scroll];
    [ov reloadData];
    [w makeKeyAndOrderFront:nil];
    GuiPumpEvents(600);

    // Views for the visible rows, each in its cell's frame.
    NSRange visible = [ov rowsInRect:[ov visibleRect]];
    ASSERT_GT(visible.length, 5u);
    EXPECT_EQ((int)visible.length, src->made);
    NSView* row2 = [ov->hosted objectForKey:@"2 0"];
    ASSERT_NE(nil, row2);
    EXPECT_TRUE(NSEqualRects([ov frameOfCellAtColumn:0 row:2], [row2 frame]));

    // A real click on the hosted label selects the row in the outline view.
    ASSERT_TRUE(GuiClickView(row2));
    GuiPumpUntil([&] { return [ov selectedRow] == 2; }, 3000);
    EXPECT_EQ(2, [ov selectedRow]);
    GuiPumpEvents(200);
    EXPECT_TRUE(TakeScreenshot("spike-hosted-outline-selected"));

    // Scrolled to the end: the rows above give their views back and new rows reuse them.
    [ov scrollRowToVisible:59];
    GuiPumpEvents(400);
    EXPECT_NE(nil, [ov->hosted objectForKey:@"59 0"]);
    EXPECT_EQ(nil, [ov->hosted objectForKey:@"2 0"]);
    EXPECT_GT(src->reused, 0);
    EXPECT_LE([ov->hosted count], visible.length + 2);
    EXPECT_LE(src->made, (int)visible.length + 2) << "views are reused, not made per row";
    EXPECT_TRUE(TakeScreenshot("spike-hosted-outline-scrolled"));

    [w orderOut:nil];
    [ov setDelegate:nil];
    [ov setDataSource:nil];
    [w release];
    [src release];
  }
}

}  // namespace
