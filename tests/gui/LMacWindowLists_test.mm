// Under Xvfb: list views made and driven through the window's list operations, as a pane of the
// program would, with real clicks and keys from xdotool where a user acts.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>
#include <objc/runtime.h>

#include <functional>
#include <string>
#include <vector>

#import "cocoa/LCocoaListViewImpl.h"
#import "cocoa/LCocoaListViewManager.h"
#import "cocoa/LCocoaListViewRowModel.h"
#import "cocoa/LCocoaPullDownListImpl.h"
#import "LPlatformTypeSelect.h"
#include "foundation/LSettings.h"
#include "gui/LDragDrop.h"
#include "gui/LDragFormats.h"
#include "gui/LListViewDragHandler.h"
#include "gui/LListViewLabelEditHandler.h"
#include "gui/LListViewSorter.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"

// Once a menu is on screen (it tracks in its own loop, inside the press that opened it), calls
// onShown, moves the held button onto the item tagged tag and releases it there, as a user picks
// it (GNUstep closes a pop-up's menu when the press that opened it ends elsewhere).
@interface LTestListMenuPicker : NSObject {
@public
    NSMenu* menu;
    NSInteger tag;
    std::function<void()> onShown;
    pid_t pid;
}
- (void)tick:(NSTimer*)timer;
@end

@implementation LTestListMenuPicker
- (void)tick:(NSTimer*)timer
{
    id rep = [menu menuRepresentation];
    NSWindow* shown = [rep window];
    if (pid > 0 || ![shown isVisible]) return;
    [timer invalidate];
    if (onShown) onShown();
    NSRect item = [rep rectOfItemAtIndex:[menu indexOfItemWithTag:tag]];
    NSRect onScreen = [shown convertRectToScreen:[rep convertRect:item toView:nil]];
    std::string x = std::to_string((int)NSMidX(onScreen));
    std::string y = std::to_string((int)([[NSScreen mainScreen] frame].size.height - NSMidY(onScreen)));
    const char* argv[] = {"xdotool", "mousemove", x.c_str(), y.c_str(), "sleep", "0.3", "mouseup", "1", nullptr};
    pid = GuiSpawn(argv);
}
@end

namespace {

const int kList = 100;
const int kSelChange = 501, kClick = 502, kDoubleClick = 503, kRightClick = 504;

const LVColDynamicGlobal kColumns[] = {
    {"Name", 20, 0, true},
    {"Size", 10, 1, false},
    {"Date", 12, 0, false},
    {nullptr, -1, 4, false}};

// Counts -[LCocoaListViewImpl reloadData] (the hosting view's full reload).
int gReloads = 0;
IMP gOriginalReload = nullptr;
void CountingReload(id self, SEL cmd)
{
    gReloads++;
    ((void (*)(id, SEL))gOriginalReload)(self, cmd);
}

class EditRecorder : public LListViewLabelEditHandler {
public:
    std::vector<std::string> finished;
    int begun = 0;
    bool EvLVLabelEditBegin(int) override
    {
        begun++;
        return true;
    }
    void EvLVLabelEditFinish(int listId, const char* text) override
    {
        EXPECT_EQ(kList, listId);
        finished.push_back(text);
    }
};

// Records what a row drag tells its handler.
class DragRecorder : public LListViewDragHandler {
public:
    std::vector<int> begins, dropRows;
    std::vector<NSPoint> moves, ends;
    std::vector<int> selectedAtBegin;
    LMacWindow* window = nullptr;
    void EvDragBegins(int listId) override
    {
        begins.push_back(listId);
        EXPECT_EQ(this, pCurrentHandler);
        EXPECT_NE(nullptr, dragSession);
    }
    void EvDragMovesTo(int listId, int x, int y) override
    {
        EXPECT_EQ(kList, listId);
        moves.push_back(NSMakePoint(x, y));
    }
    void EvDragDropRow(int listId, int row) override
    {
        EXPECT_EQ(kList, listId);
        dropRows.push_back(row);
    }
    void EvDragEndsAt(int listId, int x, int y) override
    {
        EXPECT_EQ(kList, listId);
        ends.push_back(NSMakePoint(x, y));
    }
};

// The drag images the list's drags were given.
std::vector<NSSize> gDragImages;
IMP gOriginalDragImage = nullptr;
NSImage* RecordingDragImage(id self, SEL cmd, NSIndexSet* rows, NSArray* columns, NSEvent* event, NSPointPointer offset)
{
    NSImage* image = ((NSImage * (*)(id, SEL, NSIndexSet*, NSArray*, NSEvent*, NSPointPointer)) gOriginalDragImage)(self, cmd, rows, columns,
                                                                                                                    event, offset);
    gDragImages.push_back([image size]);
    return image;
}

// Compares the texts the other way round whatever the header says.
class ReversingSorter : public LListViewSorter {
public:
    ReversingSorter() : LListViewSorter(-1) {}
    int LVCompareFunc(LListViewSorter*, const char* a, const char* b) override { return -strcmp(a, b); }
};

class ListsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        GuiTestStartApplication();
        // Swapped once per process: a second swap would make the counting hooks call themselves.
        if (gOriginalReload != nullptr) return;
        Method m = class_getInstanceMethod([LCocoaListViewImpl class], @selector(reloadData));
        gOriginalReload = method_getImplementation(m);
        class_replaceMethod([LCocoaListViewImpl class], @selector(reloadData), (IMP)CountingReload, method_getTypeEncoding(m));
        SEL dragImage = @selector(dragImageForRowsWithIndexes:tableColumns:event:offset:);
        Method d = class_getInstanceMethod([LCocoaListViewImpl class], dragImage);
        gOriginalDragImage = method_getImplementation(d);
        class_replaceMethod([LCocoaListViewImpl class], dragImage, (IMP)RecordingDragImage, method_getTypeEncoding(d));
    }
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        ASSERT_TRUE(window.Create(520, 360));
        window.InitCommon(kLCocoaDialogCenterScreen, true);
    }
    void TearDown() override
    {
        window.LVDestroy(kList);
        if (window.contentView) window.DestroyCommon();
        GuiPumpEvents(30);
        [pool drain];
    }
    void MakeList(LListFlags flags = LListFlags(), int rows = 20)
    {
        flags.sortableHeader = true;
        window.AddList(kList, flags, 10, 10, 480, 300);
        window.LVInit(kList, kColumns);
        window.HandleLVSelChange(kList, kSelChange);
        for (int i = 0; i < rows; i++) {
            char name[32], size[16];
            snprintf(name, sizeof name, "file%d", i);
            snprintf(size, sizeof size, "%d", 1000 - i);
            int row = window.LVAddString(kList, name, -1, (uintptr_t)(i + 1));
            window.LVSetColumnString(kList, row, 1, size);
        }
        GuiPumpEvents(300);
        list = window.ListViewImpl(kList);
    }
    // Presses at from, moves to to in steps and releases there, as a user drags.
    void Drag(NSPoint from, NSPoint to, int steps = 8)
    {
        std::vector<std::string> args = {"xdotool", "mousemove", std::to_string((int)from.x), std::to_string((int)from.y),
                                         "sleep", "0.2", "mousedown", "1", "sleep", "0.2"};
        for (int i = 1; i <= steps; i++)
            args.insert(args.end(), {"mousemove", std::to_string((int)(from.x + (to.x - from.x) * i / steps + (i < steps ? i : 0))),
                                     std::to_string((int)(from.y + (to.y - from.y) * i / steps)), "sleep", "0.1"});
        args.insert(args.end(), {"sleep", "0.3", "mouseup", "1"});
        std::vector<const char*> argv;
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        argv.push_back(nullptr);
        EXPECT_EQ(0, GuiWaitProcessPumping(GuiSpawn(argv.data())));
    }
    int Count(int command) const
    {
        int n = 0;
        for (const auto& c : window.commands)
            n += c.id == command;
        return n;
    }
    std::vector<int> Commands() const
    {
        std::vector<int> ids;
        for (const auto& c : window.commands)
            ids.push_back(c.id);
        return ids;
    }
    std::string Name(int row)
    {
        char buf[260];
        return window.LVGetString(kList, row, buf);
    }
    // The centre of a row's first cell in X screen coordinates.
    NSPoint RowPoint(int row, int column = 0)
    {
        NSRect r = [list frameOfCellAtColumn:column row:row];
        NSRect s = [[list window] convertRectToScreen:[list convertRect:r toView:nil]];
        return NSMakePoint(NSMinX(s) + 20, [[NSScreen mainScreen] frame].size.height - NSMidY(s));
    }
    bool ClickRow(int row, const char* modifier = nullptr, int button = 1, int clicks = 1)
    {
        NSPoint p = RowPoint(row);
        char xs[16], ys[16], bs[8];
        snprintf(xs, sizeof xs, "%d", (int)p.x);
        snprintf(ys, sizeof ys, "%d", (int)p.y);
        snprintf(bs, sizeof bs, "%d", button);
        std::vector<const char*> argv = {"xdotool", "mousemove", xs, ys, "sleep", "0.2"};
        if (modifier) argv.insert(argv.end(), {"keydown", modifier});
        // Presses and releases with pauses, as GuiStartClick does.
        for (int i = 0; i < clicks; i++)
            argv.insert(argv.end(), {"mousedown", bs, "sleep", "0.05", "mouseup", bs, "sleep", "0.08"});
        if (modifier) argv.insert(argv.end(), {"keyup", modifier});
        argv.push_back(nullptr);
        bool ok = GuiWaitProcessPumping(GuiSpawn(argv.data())) == 0;
        GuiPumpEvents(300);
        return ok;
    }
    NSAutoreleasePool* pool = nil;
    GuiTestWindow window;
    LCocoaListViewImpl* list = nil;
};

TEST(ListFlags, PackFirstFlagIntoTheLowestByte)
{
    LListFlags f;
    EXPECT_EQ(0u, LListFlagsPack(f));
    f.sortableHeader = true;
    f.selectionRequired = true;
    EXPECT_EQ(0x0000010000000001ull, LListFlagsPack(f));
    f.noHorzScroller = true;
    EXPECT_EQ(0x0001010000000001ull, LListFlagsPack(f));
    EXPECT_TRUE(LListFlagsUnpack(LListFlagsPack(f)).selectionRequired);
}

TEST_F(ListsTest, RowsCellsSearchesAndTheByteCut)
{
    MakeList();
    EXPECT_EQ(20, window.LVGetCount(kList));
    EXPECT_EQ("file3", Name(3));
    char buf[260];
    EXPECT_STREQ("997", window.LVGetColumnString(kList, 3, 1, buf));
    EXPECT_STREQ("", window.LVGetColumnString(kList, 3, 2, buf)) << "a cell never set";
    EXPECT_STREQ("", window.LVGetColumnString(kList, 99, 0, buf));
    EXPECT_EQ(nullptr, window.LVGetColumnString(999, 0, 0, buf)) << "no list";
    EXPECT_EQ(4u, window.LVGetItemData(kList, 3));

    // LVFindString searches after the start row; the column search from it.
    EXPECT_EQ(0, window.LVFindString(kList, "file0", -1));
    EXPECT_EQ(-1, window.LVFindString(kList, "file0", 0));
    EXPECT_EQ(0, window.LVFindColumnString(kList, 0, "file0", 0));
    EXPECT_EQ(-1, window.LVFindString(kList, "file5", 5));
    EXPECT_EQ(6, window.LVFindString(kList, "file6", 5));
    EXPECT_EQ(-1, window.LVFindColumnString(kList, 0, "file0", -2));
    EXPECT_EQ(-1, [[list manager] findRowWithTextPartialMatch:"file1x" inColumn:0 startRow:0 ignoreCase:NO]);
    EXPECT_EQ(1, [[list manager] findRowWithTextPartialMatch:"FILE1" inColumn:0 startRow:0 ignoreCase:YES]);

    // 258 ASCII bytes and a two-byte character: the buffer ends before it; the long text is whole.
    std::string name = std::string(258, 'n') + "\xC3\xA9" + "tail";
    window.LVSetColumnString(kList, 2, 0, name.c_str());
    EXPECT_EQ(std::string(258, 'n'), Name(2));
    LStringLongTemplate<char> whole;
    [[list manager] getItemLongText:whole forRow:2 forColumn:0];
    EXPECT_EQ(name, whole.c_str());
    EXPECT_EQ(-1, [[list manager] getItemImage:2 forColumn:0 alternateImage:NO]);
}

TEST_F(ListsTest, SetIconsAppendsOnlyNewImagesAndKeepsTheIndexesRowsShow)
{
    MakeList(LListFlags(), 0);
    LCocoaListViewManager* manager = [list manager];
    NSImage* img[4];
    for (NSImage*& i : img)
        i = [[[NSImage alloc] initWithSize:NSMakeSize(16, 16)] autorelease];
    EXPECT_EQ(0, [manager setIcon:img[0]]);
    NSImage* first[] = {img[1], nil, img[2]};
    window.LVSetIcons(kList, first, 3);
    EXPECT_EQ(3, (int)[[manager images] count]) << "nil is passed over";
    EXPECT_EQ(1, [manager indexOfImage:img[1]]);
    EXPECT_EQ(2, [manager indexOfImage:img[2]]);
    int row = window.LVAddString(kList, "shows image 2", 2);
    window.LVSetIcons(kList, first, 3);
    EXPECT_EQ(3, (int)[[manager images] count]) << "the same icons again add nothing";
    NSImage* more[] = {img[2], img[3], img[1]};
    window.LVSetIcons(kList, more, 3);
    EXPECT_EQ(4, (int)[[manager images] count]);
    EXPECT_EQ(3, [manager indexOfImage:img[3]]) << "a new icon goes at the end";
    EXPECT_EQ(0, [manager indexOfImage:img[0]]);
    EXPECT_EQ(-1, [manager indexOfImage:nil]);
    EXPECT_EQ(2, [manager getItemImage:row forColumn:0 alternateImage:NO]) << "the row keeps its image";
}

// Typed letters select the row whose name starts with them, as in a file list.
TEST_F(ListsTest, TypedLettersSelectTheRowWhoseNameStartsWithThem)
{
    window.AddList(kList, LListFlags(), 10, 10, 480, 300);
    window.LVInit(kList, kColumns);
    window.HandleLVSelChange(kList, kSelChange);
    for (const char* name : {"alpha.txt", "Beta.log", "bar.txt", "banana.txt", "cherry.dat"})
        window.LVAddString(kList, name);
    for (int i = 0; i < 40; i++)
        window.LVAddString(kList, ("zz" + std::to_string(i)).c_str());
    window.LVAddString(kList, "target.txt");
    GuiPumpEvents(300);
    list = window.ListViewImpl(kList);
    ASSERT_TRUE(ClickRow(0));
    ASSERT_TRUE(GuiWaitKeyFocus([list window])) << GuiDescribeXFocus();
    ASSERT_EQ(list, [[list window] firstResponder]);
    auto type = [&](const char* text) {
        const char* argv[] = {"xdotool", "type", "--delay", "150", text, nullptr};
        EXPECT_EQ(0, GuiWaitProcessPumping(GuiSpawn(argv)));
        GuiPumpEvents(200);
    };
    auto pause = [&] { GuiPumpEvents((unsigned)(LPlatformTypeSelectPause * 1000) + 300); };
    window.commands.clear();

    type("b");
    EXPECT_EQ(1, window.LVGetFirstSel(kList)) << "the first from the top, in any case";
    type("a");
    EXPECT_EQ(2, window.LVGetFirstSel(kList)) << "\"ba\" typed quickly";
    EXPECT_EQ(1, window.LVGetSelCount(kList));
    EXPECT_EQ(2, Count(kSelChange)) << "each change is told";

    // After the pause a new prefix starts; the same letter again goes on to the next row.
    pause();
    type("bbb");
    EXPECT_EQ(3, window.LVGetFirstSel(kList));
    pause();
    type("x");
    EXPECT_EQ(3, window.LVGetFirstSel(kList)) << "no row starts with it";

    // Keys with a modifier are shortcuts, never a jump to a row.
    pause();
    window.commands.clear();
    for (const char* key : {"ctrl+c", "ctrl+t", "shift+t"})
        EXPECT_TRUE(GuiPressKey(key));
    GuiPumpEvents(200);
    EXPECT_EQ(3, window.LVGetFirstSel(kList));
    EXPECT_EQ(0, Count(kSelChange));

    // A row out of sight is scrolled into view.
    pause();
    NSInteger target = 45;
    ASSERT_FALSE(NSIntersectsRect([list visibleRect], [list rectOfRow:target]));
    type("ta");
    EXPECT_EQ(target, window.LVGetFirstSel(kList));
    EXPECT_TRUE(NSContainsRect([list visibleRect], [list rectOfRow:target]));
    EXPECT_EQ("target.txt", Name((int)target));
}

TEST_F(ListsTest, AdjustColumnsFindsColumnsByPositionAndSharesTheRest)
{
    // Two stretching columns whose titles share a prefix, fixed ones of 100 and 60 points.
    const LVColDynamicGlobal cols[] = {{"Name", 2, 0, true}, {"Size", 5, 1, false}, {"Name", 2, 0, true}, {"Kind", 3, 0, false}, {nullptr, -1, 4, false}};
    window.AddList(kList, LListFlags(), 0, 0, 400, 200);
    window.LVInit(kList, cols);
    list = window.ListViewImpl(kList);
    LCocoaListViewManager* m = [list manager];
    [m setColumnWidth:100 column:1];
    [m setColumnWidth:60 column:3];
    [m adjustColumns:cols];
    // sum = 20 + 112 + 72 = 204; share = (400 - 204) / 2 - 12 = 86.
    EXPECT_EQ(86, [m getColumnWidth:0]);
    EXPECT_EQ(86, [m getColumnWidth:2]);
    EXPECT_EQ(100, [m getColumnWidth:1]);
    window.LVShowColumn(kList, 3, false);
    EXPECT_TRUE(window.LVIsColumnHidden(kList, 3));
    EXPECT_FALSE(window.LVIsColumnHidden(kList, 9));
}

TEST_F(ListsTest, AddsInOneEventMakeOneReloadAndASelectionSetAtOnceLandsOnThem)
{
    MakeList(LListFlags(), 0);
    window.commands.clear();
    gReloads = 0;
    for (int i = 0; i < 1000; i++)
        window.LVAddString(kList, ("row" + std::to_string(i)).c_str());
    EXPECT_EQ(0, gReloads);
    window.LVSetCurSel(kList, 700);
    EXPECT_EQ(1, gReloads) << "the queued reload ran first";
    EXPECT_EQ(700, window.LVGetCurSel(kList));
    EXPECT_TRUE(NSLocationInRange(700, [list rowsInRect:[list visibleRect]])) << "scrolled into view";
    GuiPumpEvents(200);
    EXPECT_EQ(1, gReloads) << "the queued block finds nothing to do";
    EXPECT_EQ(1, Count(kSelChange));

    // More rows later: the selection stays, and a reload sends no selection command.
    for (int i = 0; i < 10; i++)
        window.LVAddString(kList, "more");
    GuiPumpEvents(200);
    EXPECT_EQ(2, gReloads);
    EXPECT_EQ(700, window.LVGetCurSel(kList));
    EXPECT_EQ(1, Count(kSelChange));
    window.LVSetCurSel(kList, -1);
    EXPECT_EQ(0, window.LVGetSelCount(kList));
}

TEST_F(ListsTest, SelectedRowStaysSelectedWhenRowsBeforeItGo)
{
    MakeList();
    window.LVSetCurSel(kList, 10);
    window.commands.clear();
    [[list manager] deleteRow:2];
    [[list manager] deleteRow:0];
    EXPECT_EQ(18, window.LVGetCount(kList));
    EXPECT_EQ(8, window.LVGetCurSel(kList));
    EXPECT_EQ("file10", Name(8));
}

TEST_F(ListsTest, DeletingTwoOfThreeSelectedRowsWhileIteratingSendsOneChange)
{
    MakeList();
    window.LVSetCurSel(kList, 3);
    window.LVSetSel(kList, 7, true);
    window.LVSetSel(kList, 12, true);
    window.commands.clear();
    {
        LMacWindow::LVSelectedIterator it(window, kList);
        int pos = 0;
        std::vector<int> seen;
        for (; it.IsValid(); it.Next(), pos++) {
            seen.push_back(it.GetListViewID());
            if (pos < 2) [[list manager] deleteRowUsingIterator:pos selectedRows:it.selectedRows];
        }
        EXPECT_EQ((std::vector<int>{3, 6, 10}), seen) << "rows are found at their new places";
        EXPECT_EQ(0, Count(kSelChange));
    }
    EXPECT_EQ(1, Count(kSelChange));
    EXPECT_EQ(1, window.LVGetSelCount(kList));
    EXPECT_EQ("file12", Name(window.LVGetCurSel(kList)));
}

TEST_F(ListsTest, AQueuedReloadOfADestroyedListDoesNothing)
{
    MakeList(LListFlags(), 0);
    window.LVAddString(kList, "x");
    window.LVDestroy(kList);
    int afterDetach = gReloads;
    GuiPumpEvents(200);
    EXPECT_EQ(afterDetach, gReloads) << "the queued reload found its list gone";
}

TEST_F(ListsTest, SorterOrdersByItsOwnRuleAndBogusKeepsTheOrder)
{
    MakeList();
    ReversingSorter sorter;
    sorter.LVSorterInit(window, kList, nullptr);
    [[list manager] sortRowsUsingColumn:0 ascending:YES];
    EXPECT_EQ("file9", Name(0)) << "strcmp reversed";
    [[list manager] sortRowsUsingColumn:0 ascending:NO];
    EXPECT_EQ("file9", Name(0)) << "the sorter ignores the direction";
    EXPECT_EQ(0, sorter.GetSortColumn());
    EXPECT_FALSE(sorter.IsAscending());

    [list setSortDescriptors:[NSArray arrayWithObject:[NSSortDescriptor sortDescriptorWithKey:@"Bogus" ascending:YES]]];
    EXPECT_EQ("file9", Name(0)) << "Bogus treats all rows as equal";

    // The base rule: logical order, negated when descending.
    LListViewSorter base(-1);
    base.LVSorterInit(window, kList, nullptr);
    [[list manager] sortRowsUsingColumn:0 ascending:YES];
    EXPECT_EQ("file0", Name(0));
    EXPECT_EQ("file2", Name(2));
    EXPECT_EQ("file10", Name(10));
    [[list manager] sortRowsUsingColumn:0 ascending:NO];
    EXPECT_EQ("file19", Name(0));
}

TEST_F(ListsTest, ClicksShiftAndControlClicksSelectAndPostCommands)
{
    MakeList();
    window.HandleLVClick(kList, kClick);
    window.HandleLVDoubleClick(kList, kDoubleClick);
    window.commands.clear();
    ASSERT_TRUE(ClickRow(2));
    EXPECT_EQ(2, window.LVGetCurSel(kList));
    EXPECT_EQ(1, Count(kClick));
    EXPECT_EQ(1, Count(kSelChange));
    ASSERT_TRUE(ClickRow(5, "shift"));
    EXPECT_EQ(4, window.LVGetSelCount(kList));
    ASSERT_TRUE(ClickRow(8, "ctrl"));
    EXPECT_EQ(5, window.LVGetSelCount(kList)) << "Control adds a row";
    EXPECT_TRUE(window.LVGetSel(kList, 8));
    EXPECT_TRUE(TakeScreenshot("list-selection"));

    window.commands.clear();
    ASSERT_TRUE(ClickRow(4, nullptr, 1, 2));
    std::vector<int> clicks;
    for (int id : Commands())
        if (id == kClick || id == kDoubleClick) clicks.push_back(id);
    EXPECT_EQ((std::vector<int>{kClick, kDoubleClick}), clicks);

    // Header and scroller clicks post nothing.
    window.commands.clear();
    NSPoint header = GuiScreenCentre([list headerView]);
    ASSERT_EQ(0, GuiWaitProcessPumping(GuiStartClick((int)header.x - 150, (int)header.y)));
    NSPoint scroller = GuiScreenCentre([[list enclosingScrollView] verticalScroller]);
    ASSERT_EQ(0, GuiWaitProcessPumping(GuiStartClick((int)scroller.x, (int)scroller.y)));
    GuiPumpEvents(300);
    EXPECT_EQ(0, Count(kClick));
    EXPECT_EQ(0, Count(kDoubleClick));
}

TEST_F(ListsTest, SingleSelectionAndSelectionRequiredFlags)
{
    LListFlags flags;
    flags.singleSelection = true;
    flags.selectionRequired = true;
    MakeList(flags);
    ASSERT_TRUE(ClickRow(2));
    ASSERT_TRUE(ClickRow(5, "shift"));
    EXPECT_EQ(1, window.LVGetSelCount(kList));
    EXPECT_EQ(5, window.LVGetCurSel(kList));
    ASSERT_TRUE(ClickRow(5, "ctrl"));
    EXPECT_EQ(1, window.LVGetSelCount(kList)) << "the last selected row stays";
}

TEST_F(ListsTest, HeaderClickSortsAndKeepsTheSelection)
{
    MakeList();
    window.LVSetCurSel(kList, 3);  // file3
    window.commands.clear();
    // The Size column header: sizes run 1000 down to 981, so ascending puts file19 first.
    NSRect h = [[list headerView] headerRectOfColumn:1];
    NSRect s = [[list window] convertRectToScreen:[[list headerView] convertRect:h toView:nil]];
    int x = (int)NSMidX(s), y = (int)([[NSScreen mainScreen] frame].size.height - NSMidY(s));
    ASSERT_EQ(0, GuiWaitProcessPumping(GuiStartClick(x, y)));
    GuiPumpUntil([&] { return Name(0) == "file19"; }, 3000);
    EXPECT_EQ("file19", Name(0));
    EXPECT_EQ("file3", Name(window.LVGetCurSel(kList)));
    EXPECT_EQ(1, window.LVGetSelCount(kList));
    EXPECT_EQ(0, Count(kSelChange)) << "a sort is no selection change";
    GuiPumpEvents(200);
    EXPECT_EQ("file19", std::string([[[LPlatformHostingOutlineView lpTextFieldOfCellView:[list viewAtColumn:0 row:0 makeIfNecessary:NO]] stringValue] UTF8String]))
        << "the view shows the sorted rows";
    EXPECT_TRUE(TakeScreenshot("list-sorted"));
}

TEST_F(ListsTest, RightClickWithACommandSelectsNothing)
{
    MakeList();
    window.HandleLVRightClick(kList, kRightClick);
    window.commands.clear();
    ASSERT_TRUE(ClickRow(4, nullptr, 3));
    EXPECT_EQ(1, Count(kRightClick));
    EXPECT_EQ(0, window.LVGetSelCount(kList));
}

TEST_F(ListsTest, RenamingReturnGivesTheNewTextOnceEscapeTheOldAndOtherCellsKeepTheEdit)
{
    LListFlags flags;
    flags.editable = true;
    MakeList(flags);
    EditRecorder editor;
    editor.LVLabelEditInit(window, kList);
    window.LVSetColumnEditable(window, kList, 0, true);
    NSPoint date = RowPoint(1, 2);  // the Date cell is not editable: the click selects the row
    ASSERT_EQ(0, GuiWaitProcessPumping(GuiStartClick((int)date.x, (int)date.y)));
    GuiPumpUntil([&] { return window.LVGetCurSel(kList) == 1; }, 3000);
    window.LVEditCurLabel(kList, 0);
    GuiPumpEvents(100);
    NSText* fieldEditor = (NSText*)[[list window] firstResponder];
    ASSERT_TRUE([fieldEditor isKindOfClass:[NSText class]]);
    EXPECT_EQ(5u, [fieldEditor selectedRange].length) << "the whole name is selected";
    // Another cell of the edited row changes: the edit goes on, its selection too.
    window.LVSetColumnString(kList, 1, 1, "12345");
    EXPECT_EQ(fieldEditor, [[list window] firstResponder]);
    EXPECT_EQ(5u, [fieldEditor selectedRange].length);
    for (const char* k : {"r", "e", "n", "a", "m", "e", "d"})
        ASSERT_TRUE(GuiPressKey(k));
    EXPECT_TRUE(TakeScreenshot("list-editing"));
    ASSERT_TRUE(GuiPressKey("Return"));
    GuiPumpUntil([&] { return !editor.finished.empty(); }, 3000);
    GuiPumpEvents(200);
    EXPECT_EQ(std::vector<std::string>{"renamed"}, editor.finished);
    EXPECT_GE(editor.begun, 1);
    char buf[260];
    EXPECT_STREQ("12345", window.LVGetColumnString(kList, 1, 1, buf));

    // A click into the selected row's name starts an edit; Escape gives the old text.
    editor.finished.clear();
    window.LVSetCurSel(kList, 4);
    ASSERT_TRUE(ClickRow(4));
    GuiPumpEvents(200);
    ASSERT_TRUE(GuiPressKey("x"));
    ASSERT_TRUE(GuiPressKey("Escape"));
    GuiPumpUntil([&] { return !editor.finished.empty(); }, 3000);
    EXPECT_EQ(std::vector<std::string>{"file4"}, editor.finished);
}

TEST_F(ListsTest, ARowDragTellsItsHandlerTheRowsTheMovesAndTheDropRow)
{
    MakeList();
    DragRecorder handler;
    [[list manager] setLvDragHandler:&handler];
    window.LVSetCurSel(kList, 2);
    window.LVSetSel(kList, 3, true);
    gDragImages.clear();
    window.commands.clear();
    // Press on the selected row 3, move down in steps, release over row 8.
    NSPoint from = RowPoint(3), to = RowPoint(8);
    std::vector<std::string> args = {"xdotool", "mousemove", std::to_string((int)from.x), std::to_string((int)from.y),
                                     "sleep", "0.2", "mousedown", "1", "sleep", "0.2"};
    for (int i = 1; i <= 8; i++)
        args.insert(args.end(), {"mousemove", std::to_string((int)from.x + i), std::to_string((int)(from.y + (to.y - from.y) * i / 8)),
                                 "sleep", "0.1"});
    args.insert(args.end(), {"sleep", "0.3", "mouseup", "1"});
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    ASSERT_EQ(0, GuiWaitProcessPumping(GuiSpawn(argv.data())));
    GuiPumpUntil([&] { return !handler.ends.empty(); }, 5000);
    GuiPumpEvents(200);

    EXPECT_EQ(std::vector<int>{kList}, handler.begins);
    EXPECT_FALSE(handler.moves.empty()) << "the handler hears the drag move";
    EXPECT_EQ(std::vector<int>{8}, handler.dropRows);
    ASSERT_EQ(1u, handler.ends.size());
    // The end point in window pixels: the content view's coordinates of the release.
    NSView* content = [[list window] contentView];
    EXPECT_NEAR(NSMidY([content convertRect:[list rectOfRow:8] fromView:list]), handler.ends[0].y, 8);
    EXPECT_EQ(2, window.LVGetSelCount(kList)) << "the dragged rows are the selection";
    EXPECT_TRUE(window.LVGetSel(kList, 2));
    EXPECT_TRUE(window.LVGetSel(kList, 3));
    ASSERT_EQ(1u, gDragImages.size());
    EXPECT_EQ(2 * NSHeight([list rectOfRow:2]), gDragImages[0].height) << "the image holds the two hosted rows";
    NSArray* types = [[NSPasteboard pasteboardWithName:NSDragPboard] types];
    EXPECT_TRUE([types containsObject:@"com.tarvosoftware.LCocoaListViewRowModel"]);
    EXPECT_EQ(nullptr, LListViewDragHandler::pCurrentHandler) << "the drag is over";
    EXPECT_EQ(nil, [[list manager] dragSession]);
    [[list manager] setLvDragHandler:nullptr];
}

TEST_F(ListsTest, WithoutADragHandlerAPressAndMoveStartsNoDrag)
{
    MakeList();
    gDragImages.clear();
    NSPoint from = RowPoint(3), to = RowPoint(8);
    std::string fx = std::to_string((int)from.x), fy = std::to_string((int)from.y), ty = std::to_string((int)to.y);
    const char* argv[] = {"xdotool", "mousemove", fx.c_str(), fy.c_str(), "sleep", "0.2", "mousedown", "1", "sleep", "0.2",
                          "mousemove", fx.c_str(), ty.c_str(), "sleep", "0.3", "mouseup", "1", nullptr};
    ASSERT_EQ(0, GuiWaitProcessPumping(GuiSpawn(argv)));
    GuiPumpEvents(300);
    EXPECT_TRUE(gDragImages.empty());
    EXPECT_GE(window.LVGetCurSel(kList), 3) << "the press selected its row";
}

// The window's pixels of a view's visible part, as drawn.
NSData* DrawnPixels(NSView* view)
{
    NSRect r = [view visibleRect];
    [view lockFocus];
    NSBitmapImageRep* rep = [[[NSBitmapImageRep alloc] initWithFocusedViewRect:r] autorelease];
    [view unlockFocus];
    return [NSData dataWithBytes:[rep bitmapData] length:[rep bytesPerRow] * [rep pixelsHigh]];
}

TEST_F(ListsTest, ScrollingByLinesShowsWhatAFullRedrawShows)
{
    MakeList(LListFlags(), 200);
    window.LVSetCurSel(kList, 6);
    GuiPumpEvents(200);
    NSClipView* clip = [[list enclosingScrollView] contentView];
    CGFloat line = [list rowHeight] + [list intercellSpacing].height;
    for (int i = 0; i < 7; i++) {
        NSPoint p = [clip bounds].origin;
        p.y += line;
        [clip scrollToPoint:[clip constrainScrollPoint:p]];
        [[list enclosingScrollView] reflectScrolledClipView:clip];
        [[list window] displayIfNeeded];
    }
    NSData* scrolled = DrawnPixels(list);
    [list setNeedsDisplay:YES];
    [[list window] displayIfNeeded];
    NSData* redrawn = DrawnPixels(list);
    ASSERT_GT([redrawn length], 0u);
    EXPECT_TRUE([scrolled isEqualToData:redrawn]) << "the copied rows and the drawn ones match a full redraw";
}

TEST_F(ListsTest, CheckBoxColumnClicksSendTheCheckStateCommandAndKeepTheRowsState)
{
    const int kChecked = 505;
    MakeList();
    LCocoaListViewManager* manager = [list manager];
    [manager setHasCheckboxColumn:YES];
    [manager setCheckStateChangeCommand:kChecked];
    EXPECT_EQ(0, [list columnWithIdentifier:kLCocoaListViewCheckboxColumnId]) << "the check boxes come first";
    EXPECT_EQ(20, (int)[[list tableColumnWithIdentifier:kLCocoaListViewCheckboxColumnId] width]);
    EXPECT_EQ("file2", Name(2)) << "columns are still addressed by their table position";
    GuiPumpEvents(200);
    window.commands.clear();
    NSView* box = [list viewAtColumn:0 row:2 makeIfNecessary:YES];
    ASSERT_TRUE([box isKindOfClass:[NSButton class]]);
    ASSERT_TRUE(GuiClickView(box));
    GuiPumpUntil([&] { return Count(kChecked) > 0; }, 3000);
    EXPECT_EQ(1, Count(kChecked));
    EXPECT_TRUE([manager isRowChecked:2]);
    EXPECT_TRUE([[manager rowAtIndex:2] checkboxState]) << "the click is kept in the row";
    EXPECT_EQ(0, window.LVGetSelCount(kList)) << "the check box takes its own click";

    // Set in code: shown, not kept; a rebuild of the cell shows the row's state again.
    [manager changeCheckState:3 check:YES];
    EXPECT_TRUE([manager isRowChecked:3]);
    EXPECT_FALSE([[manager rowAtIndex:3] checkboxState]);
    [manager reloadAndRestoreSelections];
    EXPECT_FALSE([manager isRowChecked:3]);
    EXPECT_TRUE([manager isRowChecked:2]);
    [manager showCheck:2 show:NO];
    EXPECT_FALSE([manager isRowChecked:2]) << "a hidden check box is not checked";
}

// Fills a drop-down cell's menu with three days and records the calls.
class DayChooser : public LListViewDropDownHandler {
public:
    LCocoaListViewManager* manager = nil;
    std::vector<std::vector<int>> fills;
    std::vector<std::string> chosen;
    void EvFillDropDown(int listId, int column, int row) override
    {
        fills.push_back({listId, column, row});
        for (const char* day : {"Mon", "Tue", "Wed"})
            [[manager openedPDL] addItem:day];
    }
    void EvDropDownItemChosen(int listId, int row, int column, int index, const char* title) override
    {
        chosen.push_back(std::to_string(listId) + " " + std::to_string(row) + " " + std::to_string(column) + " " +
                         std::to_string(index) + " " + title);
    }
};

TEST_F(ListsTest, DropDownColumnsShowTheCellTextAndTheHandlerFillsAndHearsTheChoice)
{
    MakeList();
    LCocoaListViewManager* manager = [list manager];
    const LLVDropDownColumn none[] = {{-1, 0}};
    [manager setDropDownColumns:none];
    const LLVDropDownColumn beyond[] = {{9, 0}, {-1, 0}};
    [manager setDropDownColumns:beyond];
    EXPECT_FALSE([manager isDropDownColumn:[[list tableColumns] objectAtIndex:2]]);
    const LLVDropDownColumn dates[] = {{2, 0}, {-1, 0}};
    [manager setDropDownColumns:dates];
    DayChooser chooser;
    chooser.manager = manager;
    [manager setDropDownColumnsHandler:&chooser];
    window.LVSetColumnString(kList, 3, 2, "Tue");
    [manager reloadAndRestoreSelections];
    GuiPumpEvents(200);
    LCocoaPullDownListImpl* pdl = (LCocoaPullDownListImpl*)[list viewAtColumn:2 row:3 makeIfNecessary:YES];
    ASSERT_TRUE([pdl isKindOfClass:[LCocoaPullDownListImpl class]]);
    EXPECT_STREQ("Tue", [pdl getSelectedItemTitle]) << "the face is the cell's text";
    EXPECT_EQ(1, [pdl getItemCount]);
    EXPECT_FALSE([[list viewAtColumn:1 row:3 makeIfNecessary:YES] isKindOfClass:[LCocoaPullDownListImpl class]]);

    // A press on the cell opens its menu: the handler fills it and the face stays selected;
    // releasing on "Wed" picks it, the cell shows it and the handler hears it.
    size_t shownItems = 0;
    int shownSelected = -9;
    BOOL shownOpened = NO;
    LTestListMenuPicker* picker = [[LTestListMenuPicker alloc] init];
    picker->menu = [pdl menu];
    picker->tag = 2;  // "Wed"
    picker->onShown = [&] {
        shownItems = (size_t)[pdl getItemCount];
        shownSelected = [pdl getSelectedItem];
        shownOpened = [manager openedPDL] == pdl;
    };
    NSTimer* timer = [NSTimer timerWithTimeInterval:0.05 target:picker selector:@selector(tick:) userInfo:nil repeats:YES];
    for (NSString* mode in LPlatformRunLoopModes())
        [[NSRunLoop currentRunLoop] addTimer:timer forMode:mode];
    NSPoint cell = GuiScreenCentre(pdl);
    std::string cx = std::to_string((int)cell.x), cy = std::to_string((int)cell.y);
    const char* press[] = {"xdotool", "mousemove", cx.c_str(), cy.c_str(), "sleep", "0.2", "mousedown", "1", nullptr};
    EXPECT_EQ(0, GuiWaitProcessPumping(GuiSpawn(press)));
    GuiPumpUntil([&] { return picker->pid > 0; }, 5000);
    [timer invalidate];
    ASSERT_GT(picker->pid, 0) << "the cell's menu did not open";
    EXPECT_EQ(0, GuiWaitProcessPumping(picker->pid));
    GuiPumpUntil([&] { return !chooser.chosen.empty() && [manager openedPDL] == nil; }, 5000);
    [picker release];
    EXPECT_EQ((std::vector<std::vector<int>>{{kList, 2, 3}}), chooser.fills);
    EXPECT_TRUE(shownOpened);
    EXPECT_EQ(3u, shownItems);
    EXPECT_EQ(1, shownSelected) << "Tue, the face";
    EXPECT_EQ(std::vector<std::string>{"100 3 2 2 Wed"}, chooser.chosen);
    EXPECT_STREQ("Wed", [pdl getSelectedItemTitle]);
    EXPECT_EQ(nil, [manager openedPDL]) << "forgotten when the menu closed";
    [manager setDropDownColumnsHandler:nullptr];
}

// Takes list rows dropped on it.
class RowDropTarget : public LDropTarget {
public:
    std::vector<std::string> dropped;
    int over = 0;
    bool EvAcceptFormat(uint32_t f) override { return f == GetDragFormatIdFromString("com.tarvosoftware.LCocoaListViewRowModel"); }
    void EvDraggingOver(int, int) override { over++; }
    bool EvDropBytes(LDropDataByteArray& bytes, uint32_t, int, int) override
    {
        dropped.push_back(std::string((const char*)bytes.bytes, bytes.length));
        return true;
    }
};

TEST_F(ListsTest, RowsDraggedOntoAListReachItsDropTargetAndOnlyWithOne)
{
    const int kOther = 101;
    window.AddList(kList, LListFlags(), 10, 10, 240, 300);
    window.LVInit(kList, kColumns);
    window.AddList(kOther, LListFlags(), 270, 10, 240, 300);
    window.LVInit(kOther, kColumns);
    for (int i = 0; i < 5; i++)
        window.LVAddString(kList, ("file" + std::to_string(i)).c_str());
    window.LVAddString(kOther, "other");
    GuiPumpEvents(300);
    list = window.ListViewImpl(kList);
    LCocoaListViewImpl* other = window.ListViewImpl(kOther);
    DragRecorder handler;
    [[list manager] setLvDragHandler:&handler];
    RowDropTarget target;
    [[other manager] setDropTarget:&target];
    auto dragRow1ToOther = [&] {
        window.LVSetCurSel(kList, 1);
        NSPoint from = RowPoint(1);
        NSPoint to = GuiScreenCentre(other);
        std::vector<std::string> args = {"xdotool", "mousemove", std::to_string((int)from.x), std::to_string((int)from.y),
                                         "sleep", "0.2", "mousedown", "1", "sleep", "0.2"};
        for (int i = 1; i <= 10; i++)
            args.insert(args.end(), {"mousemove", std::to_string((int)(from.x + (to.x - from.x) * i / 10)),
                                     std::to_string((int)(from.y + (to.y - from.y) * i / 10)), "sleep", "0.1"});
        args.insert(args.end(), {"sleep", "0.4", "mouseup", "1"});
        std::vector<const char*> argv;
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        argv.push_back(nullptr);
        size_t ends = handler.ends.size();
        EXPECT_EQ(0, GuiWaitProcessPumping(GuiSpawn(argv.data())));
        GuiPumpUntil([&] { return handler.ends.size() > ends; }, 5000);
        GuiPumpEvents(200);
    };
    dragRow1ToOther();
    EXPECT_GT(target.over, 0) << "the drag passed over the other list";
    EXPECT_EQ(std::vector<std::string>{"com.tarvosoftware.LCocoaListViewRowModel"}, target.dropped);

    // Without a drop target the list takes no drag: it goes on to the window's content view.
    [[other manager] setDropTarget:nullptr];
    target.dropped.clear();
    target.over = 0;
    dragRow1ToOther();
    EXPECT_EQ(2u, handler.ends.size());
    EXPECT_EQ(0, target.over);
    EXPECT_TRUE(target.dropped.empty());
    [[list manager] setLvDragHandler:nullptr];
    window.LVDestroy(kOther);
}

TEST_F(ListsTest, ColumnWidthsAreReadAtSetUpAndSavedAndLoadedByTablePosition)
{
    const char* section = "ListsTest/Widths";
    ASSERT_TRUE(LUserSettingSetString(section, "ColumnWidth2", "123.5"));
    ASSERT_TRUE(LUserSettingSetString(section, "ColumnWidth3", "wide"));
    window.AddList(kList, LListFlags(), 10, 10, 480, 300);
    window.LVInit(kList, kColumns, section);
    list = window.ListViewImpl(kList);
    LCocoaListViewManager* manager = [list manager];
    NSTableColumn* size = [manager tableColumnAtIndex:1];
    NSTableColumn* date = [manager tableColumnAtIndex:2];
    EXPECT_DOUBLE_EQ(123.5, [size width]);
    EXPECT_DOUBLE_EQ(12 * window.charWidthPoints, [date width]) << "a value that is no width is not read: the minimum";

    [manager setColumnWidth:140 column:2];
    [manager saveColumnWidths:section];
    char buf[260];
    EXPECT_TRUE(LUserSettingGetString(section, "ColumnWidth3", "", buf));
    EXPECT_STREQ("140.0000000000000000", buf);
    [manager setColumnWidth:200 column:2];
    [manager loadColumnWidths:section];
    EXPECT_DOUBLE_EQ(140, [date width]);

    // A hidden column keeps its stored width; the next column keeps its own key.
    window.LVShowColumn(kList, 1, false);
    [manager setColumnWidth:150 column:2];
    [manager saveColumnWidths:section];
    EXPECT_TRUE(LUserSettingGetString(section, "ColumnWidth2", "", buf));
    EXPECT_STREQ("123.5000000000000000", buf);
    EXPECT_TRUE(LUserSettingGetString(section, "ColumnWidth3", "", buf));
    EXPECT_STREQ("150.0000000000000000", buf);
}

TEST_F(ListsTest, RowsDeletedOrInsertedBeforeSelectedRowsMoveTheSelectionWithThem)
{
    MakeList();
    window.LVSetCurSel(kList, 2);
    window.LVSetSel(kList, 7, true);
    window.commands.clear();
    [[list manager] deleteRowUsingIterator:5 selectedRows:nil];
    EXPECT_EQ("file6", Name(5));
    EXPECT_TRUE(window.LVGetSel(kList, 2));
    EXPECT_TRUE(window.LVGetSel(kList, 6)) << "file7 moved up";
    EXPECT_EQ(2, window.LVGetSelCount(kList));
    EXPECT_EQ(0, Count(kSelChange)) << "the reload reports no change";

    EXPECT_EQ(0, [[list manager] insertRow:"first" atIndex:0 canHaveChildRows:NO expanded:NO withImage:-1 withAlternateImage:0 withData:9]);
    EXPECT_EQ(20, [[list manager] insertRow:"last" atIndex:99 canHaveChildRows:NO expanded:NO withImage:-1 withAlternateImage:0 withData:9])
        << "past the end appends";
    GuiPumpEvents(200);
    EXPECT_EQ("first", Name(0));
    EXPECT_EQ("last", Name(20));
    EXPECT_EQ("file2", Name(window.LVGetFirstSel(kList)));
    EXPECT_TRUE(window.LVGetSel(kList, 3));
    EXPECT_TRUE(window.LVGetSel(kList, 7)) << "file7 moved down again";
    EXPECT_EQ(2, window.LVGetSelCount(kList));
}

TEST_F(ListsTest, WithAFrameworkDragSourceADragSendsTheDragStartCommandAndHoldsTheSession)
{
    const int kDragStart = 506;
    MakeList();
    LCocoaListViewManager* manager = [list manager];
    LDragSource source;
    [manager setDragSource:&source];
    [manager setDragStartCommand:kDragStart];
    window.LVSetCurSel(kList, 4);
    id sessionAtStart = nil;
    window.onCommand = [&](GuiTestWindow&, int id) {
        if (id == kDragStart) sessionAtStart = source.draggingSession;
    };
    window.commands.clear();
    Drag(RowPoint(4), RowPoint(9));
    GuiPumpUntil([&] { return [manager dragSession] == nil && Count(kDragStart) > 0; }, 5000);
    window.onCommand = nullptr;
    EXPECT_EQ(1, Count(kDragStart));
    EXPECT_NE(nil, sessionAtStart) << "the drag source holds the session while the drag runs";
    EXPECT_EQ(nil, source.draggingSession) << "and lets it go at the end";
    EXPECT_EQ(list, [LCocoaOutlineViewManager draggedView]);
    EXPECT_EQ(4, window.LVGetCurSel(kList));
    EXPECT_EQ(1, window.LVGetSelCount(kList));
    [manager setDragSource:nullptr];
}

}  // namespace
