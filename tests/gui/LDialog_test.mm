// Under Xvfb: generated dialogs, the modal run ended by Close(code), the button row, and the
// sizes of generated dialogs.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <functional>

#import <GNUstepGUI/GSDisplayServer.h>
#include <X11/Xlib.h>

#include "LPlatformMainQueue.h"
#import "LPlatformApplication.h"
#include "gui/LCommandCodes.h"
#include "gui/LControlFlags.h"
#include "gui/LMainMenu.h"
#include "gui/support/GuiTestDialog.h"
#include "gui/support/GuiTestFocus.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"

namespace {

// Ends whatever modal loop still runs after ms with code 'tout', so a test that fails cannot
// hang; a later run is not touched (the generation changes with every Arm).
struct ModalWatchdog {
    static constexpr int kTimedOut = LFourCC("tout");
    static inline int generation = 0;
    void Arm(unsigned ms = 15000)
    {
        int mine = ++generation;
        LPlatformMainQueueAfter(ms, ^{
            if (generation == mine && [NSApp modalWindow]) LPlatformStopModalWithCode(kTimedOut);
        });
    }
    ~ModalWatchdog() { ++generation; }
};

// Presses key (xdotool) once the dialog is the key window (a key sent earlier would reach the
// previous window); *pid gets xdotool's process. Polls from the run loop, so it works inside
// the modal loop.
void PressWhenKey(LWindow* d, const char* key, pid_t* pid, int tries = 0)
{
    LPlatformMainQueueAfter(20, ^{
        if (!d->IsWindowValid()) return;
        if (([d->cocoaWindow isKeyWindow] && GuiWindowHasInputFocus(d->cocoaWindow)) || tries > 500) {
            *pid = GuiStartKey(key);
        } else {
            if (tries == 50) GuiActivateWindow(d->cocoaWindow);
            PressWhenKey(d, key, pid, tries + 1);
        }
    });
}

// Closes d with code once done() holds or after about 3 s. The window manager's frame
// arrives after the window is shown, so sizes are read once they settle.
void CloseWhen(LWindow* d, int code, std::function<bool()> done, int tries = 0)
{
    auto* pending = new std::function<bool()>(std::move(done));
    LPlatformMainQueueAfter(20, ^{
        std::function<bool()> check = std::move(*pending);
        delete pending;
        if (!d->IsWindowValid()) return;
        if (check() || tries > 150)
            d->Close(code);
        else
            CloseWhen(d, code, std::move(check), tries + 1);
    });
}

// The window manager functions the window offers (_MOTIF_WM_HINTS), -1 when unset.
long WindowManagerFunctions(NSWindow* w)
{
    GSDisplayServer* server = GSServerForWindow(w);
    Display* display = (Display*)[server serverDevice];
    Window xw = (Window)(uintptr_t)[server windowDevice:(int)[w windowNumber]];
    Atom atom = XInternAtom(display, "_MOTIF_WM_HINTS", False), type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long functions = -1;
    if (XGetWindowProperty(display, xw, atom, 0, 5, False, AnyPropertyType, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        if (format == 32 && count >= 2 && (((unsigned long*)data)[0] & 1)) functions = (long)((unsigned long*)data)[1];
        XFree(data);
    }
    return functions;
}

class DialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    // GNUstep's in-window menu bar joins every window that becomes main and takes room from its
    // content, so only the tests that need a main menu install one.
    static void InstallMainMenu()
    {
        NSMenu* menu = [[NSMenu alloc] initWithTitle:@"Main"];
        [menu setAutoenablesItems:NO];
        NSMenuItem* item = [menu addItemWithTitle:@"File" action:@selector(terminate:) keyEquivalent:@""];
        [item setTag:4711];
        LMainMenu::SetMainMenu(menu);
        [menu release];
    }
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        watchdog.Arm();
    }
    void TearDown() override
    {
        if (LMainMenu::theMainMenu.pMenu) LMainMenu::SetMainMenu(nil);
        GuiPumpEvents(30);
        [pool drain];
    }
    bool OpenLogin(GuiTestDialog& d)
    {
        LDialog::OpenGenData data("Log on", kTestLoginWidth, kTestLoginHeight, DlgGendlgTESTLOGIN, false);
        return d.Open(nil, data);
    }
    NSAutoreleasePool* pool = nil;
    ModalWatchdog watchdog;
};

TEST(LDialogGenData, SizeIsTheDesignAtTheBackingScaleUnlessTheTableNeedsMore)
{
    LDialog::OpenGenData data("Connect", 480, 99, nullptr, false);
    struct Case {
        double scale;
        int tableW, tableH, inset, w, h;
    } cases[] = {
        {2.0, 0, 0, 0, 960, 198},  // no table
        {2.0, 900, 150, 40, 960, 198},
        {2.0, 1000, 170, 40, 1000, 210},
        {1.0, 0, 0, 0, 480, 99},
        {1.5, 0, 0, 0, 720, 148},  // 148.5 truncated
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        LDialogGenDataSizePixels(data, c.scale, c.tableW, c.tableH, c.inset, w, h);
        EXPECT_EQ(c.w, w) << c.scale << " " << c.tableW;
        EXPECT_EQ(c.h, h) << c.scale << " " << c.tableH;
    }
    EXPECT_STREQ("Connect", data.caption);
    std::string longCaption(300, 'x');
    LDialog::OpenGenData tooLong(longCaption.c_str(), 1, 1, nullptr, true);
    EXPECT_STREQ("", tooLong.caption);  // never cut
}

TEST_F(DialogTest, BuilderPlacesControlsAtTheirOffsetsAndButtonsOnlyWhenAsked)
{
    struct Case {
        int x0, y0;
        bool buttons;
    } cases[] = {{0, 0, false}, {30, 12, true}};
    for (const Case& c : cases) {
        GuiTestDialog d;
        ASSERT_TRUE(d.CreateCocoaWindow(400, 200, NSTitledWindowMask, false, nil));
        DlgGendlgTESTLOGIN(d, c.x0, c.y0, c.buttons);
        int x, y, w, h;
        ASSERT_TRUE(d.GetControlPixels(kTestLoginLabel, x, y, w, h));
        EXPECT_EQ(20 + c.x0, x);
        EXPECT_EQ(20 + c.y0, y);
        ASSERT_TRUE(d.GetControlPixels(kTestLoginEdit, x, y, w, h));
        EXPECT_EQ(115 + c.x0, x);
        EXPECT_NE(nullptr, d.GetControlHandle(9501));
        EXPECT_EQ(c.buttons, d.GetControlHandle(kCmdOk) != nullptr);
        EXPECT_EQ(c.buttons, d.GetControlHandle(kCmdCancel) != nullptr);
        d.DestroyCommon();
    }
}

TEST_F(DialogTest, OkRefusedKeepsTheDialogOpenThenOkReturnsTrue)
{
    InstallMainMenu();
    GuiTestDialog d;
    d.refuseOk = 1;
    unsigned menuCountInLoop = 0;
    bool menuGreyed = false;
    bool openAfterRefusal = false;
    bool modalInLoop = false;
    d.onReady = [&](GuiTestDialog& dlg) {
        menuCountInLoop = LMainMenu::uRefCount;
        menuGreyed = ![[[LMainMenu::theMainMenu.pMenu itemArray] objectAtIndex:0] isEnabled];
        modalInLoop = [NSApp modalWindow] == dlg.cocoaWindow;
        TakeScreenshot("dialog-generated");
        dlg.SendCommand(kCmdOk);
        openAfterRefusal = dlg.IsWindowValid();
        dlg.PostCommand(kCmdOk);
    };
    EXPECT_TRUE(OpenLogin(d));
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_TRUE(modalInLoop);
    EXPECT_EQ(2, d.okCount);
    EXPECT_EQ(1u, menuCountInLoop);
    EXPECT_TRUE(menuGreyed);
    EXPECT_TRUE([[[LMainMenu::theMainMenu.pMenu itemArray] objectAtIndex:0] isEnabled]);
    EXPECT_EQ(0u, LMainMenu::uRefCount);
    EXPECT_EQ(1, d.destroyDialogCount);
    EXPECT_EQ(nullptr, d.contentView);
}

TEST_F(DialogTest, CancelAndOtherCodesReturnFalse)
{
    struct Case {
        int code;
        bool result;
    } cases[] = {{kCmdCancel, false}, {kCmdOk, true}, {LFourCC("rtry"), false}};
    for (const Case& c : cases) {
        GuiTestDialog d;
        int code = c.code;
        d.onReady = [code](GuiTestDialog& dlg) { dlg.Close(code); };
        EXPECT_EQ(c.result, OpenLogin(d)) << code;
    }
}

TEST_F(DialogTest, ASecondCloseWhileTheRunEndsIsIgnored)
{
    // A quick double Escape: the second close came before the run had returned and destroyed
    // the window under its own loop.
    struct Case {
        int first, second;
        bool result;
    } cases[] = {{kCmdCancel, kCmdCancel, false}, {kCmdOk, kCmdCancel, true}, {kCmdCancel, kCmdOk, false}};
    for (const Case& c : cases) {
        GuiTestDialog d;
        d.onReady = [c](GuiTestDialog& dlg) {
            dlg.Close(c.first);
            dlg.Close(c.second);
            EXPECT_NE(nullptr, dlg.contentView) << "destroyed under its own run";
        };
        EXPECT_EQ(c.result, OpenLogin(d)) << c.first << " " << c.second;
        EXPECT_EQ(1, d.destroyDialogCount);
        EXPECT_EQ(nullptr, d.contentView);
        EXPECT_EQ(0u, LMainMenu::uRefCount);
    }
}

TEST_F(DialogTest, EscapeClosesTheDialog)
{
    GuiTestDialog d;
    pid_t key = -1;
    d.onReady = [&](GuiTestDialog& dlg) {
        [dlg.cocoaWindow makeKeyAndOrderFront:nil];
        PressWhenKey(&dlg, "Escape", &key);
    };
    EXPECT_FALSE(OpenLogin(d));
    EXPECT_EQ(0, GuiWaitProcessPumping(key, 10000));
    EXPECT_EQ(1, d.cancelCount);
    EXPECT_EQ(nullptr, d.contentView);
}

TEST_F(DialogTest, RootTableIsEmptyAfterRun)
{
    GuiTestDialog d;
    d.onInitDialog = [](GuiTestDialog& dlg) {
        LGUILayoutTableTemplate<LWindow>* inner = dlg.rootTable.ApplyMargins(dlg, 8, 8, 8, 8);
        inner->AddRowControlElastic(kTestLoginEdit, 100, 20, 100, 0);
    };
    bool hadRows = false;
    d.onReady = [&](GuiTestDialog& dlg) {
        hadRows = dlg.rootTable.HasRows();
        dlg.Close(kCmdOk);
    };
    EXPECT_TRUE(OpenLogin(d));
    EXPECT_TRUE(hadRows);
    EXPECT_FALSE(d.rootTable.HasRows());
    // The same object runs again and rebuilds its table.
    EXPECT_TRUE(OpenLogin(d));
    EXPECT_EQ(2, d.initDialogCount);
}

TEST_F(DialogTest, ClosedByItsInitDialogReturnsFalseAtOnce)
{
    GuiTestDialog d;
    d.onInitDialog = [](GuiTestDialog& dlg) { dlg.Close(kCmdOk); };
    uint64_t start = LPlatformMonotonicMilliseconds();
    EXPECT_FALSE(OpenLogin(d));
    EXPECT_LT(LPlatformMonotonicMilliseconds() - start, 5000u);
    EXPECT_EQ(0, d.readyCount);
    EXPECT_EQ(1, d.destroyDialogCount);  // no second DestroyCommon
    EXPECT_EQ(0u, LMainMenu::uRefCount);
    EXPECT_EQ(nullptr, d.contentView);
}

TEST_F(DialogTest, GeneratedDialogHasNoCloseButtonUnlessAsked)
{
    for (bool closable : {false, true}) {
        GuiTestDialog d;
        NSUInteger style = 0;
        long functions = -1;
        d.onReady = [&](GuiTestDialog& dlg) {
            style = [dlg.cocoaWindow styleMask];
            functions = WindowManagerFunctions(dlg.cocoaWindow);
            if (!closable) {
                GuiPumpEvents(300);
                TakeScreenshot("dialog-no-close-button");
            }
            dlg.Close(kCmdCancel);
        };
        LDialog::OpenGenData data("Log on", kTestLoginWidth, kTestLoginHeight, DlgGendlgTESTLOGIN, closable);
        d.Open(nil, data);
        EXPECT_EQ(closable, (style & NSClosableWindowMask) != 0);
        ASSERT_NE(-1, functions);
        EXPECT_EQ(closable, (functions & 32) != 0) << "close function of the frame";
        EXPECT_NE(0u, style & NSTitledWindowMask);
    }
}

// Buttons are moved by the control placement rules (a push button's bezel), the same for
// every push button, so edges are compared between buttons and layouts.
TEST_F(DialogTest, ButtonRowOkRightmostCancelLeftOfItHelpAtTheLeft)
{
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    struct Row {
        Rect ok, cancel, help, line;
    };
    auto layout = [](bool ok, bool help, Row& row, GuiTestDialog& d) {
        ASSERT_TRUE(d.CreateCocoaWindow(500, 200, NSTitledWindowMask, false, nil));
        LButtonFlags flags;
        if (ok) d.AddButton(kCmdOk, "OK", flags);
        d.AddButton(kCmdCancel, "Cancel", flags);
        if (help) d.AddButton(kCmdHelp, "", flags);
        d.AddHLine(9501, 0, 0, 10);
        d.LayoutOkCancelHelp(0, 0, 500, 200);
        d.GetControlPixels(kCmdOk, row.ok.x, row.ok.y, row.ok.w, row.ok.h);
        d.GetControlPixels(kCmdCancel, row.cancel.x, row.cancel.y, row.cancel.w, row.cancel.h);
        d.GetControlPixels(kCmdHelp, row.help.x, row.help.y, row.help.w, row.help.h);
        d.GetControlPixels(9501, row.line.x, row.line.y, row.line.w, row.line.h);
        d.DestroyCommon();
    };
    GuiTestDialog full, cancelOnly;
    Row all, alone;
    layout(true, true, all, full);
    layout(false, false, alone, cancelOnly);
    int m = (int)(2 * full.charWidthPixels + 0.5);
    int minButton = (int)(96 * full.GetBackingScaleFactor());
    EXPECT_GT(all.ok.x + all.ok.w, 500 - m - 8);
    EXPECT_LE(all.ok.x + all.ok.w, 500);
    EXPECT_LT(all.cancel.x + all.cancel.w, all.ok.x);  // left of OK, with the gap
    EXPECT_EQ(all.ok.y, all.cancel.y);
    EXPECT_GE(all.ok.w, minButton);
    EXPECT_GE(all.cancel.w, minButton);
    EXPECT_LT(all.help.x, all.cancel.x);
    EXPECT_LE(all.help.x, m);
    EXPECT_EQ(all.ok.x + all.ok.w, alone.cancel.x + alone.cancel.w);  // Cancel at the right edge without OK
    EXPECT_EQ(m, all.line.x);
    EXPECT_EQ(500 - 2 * m, all.line.w);
    EXPECT_LT(all.line.y, all.ok.y);
    int top = 200 - (int)(0.94 * full.charHeightPixels + 0.5) - (int)(1.23 * full.charHeightPixels + 0.5);
    EXPECT_EQ(top - (int)(full.charHeightPixels + 0.5), all.line.y);
}

TEST_F(DialogTest, BlankDialogSizedInCellsOrUnitsOfTwoPoints)
{
    struct Case {
        bool cells;
        int w, h;
    } cases[] = {{true, 0, 0}, {false, 150, 60}};
    for (const Case& c : cases) {
        GuiTestDialog d;
        int cw = 0, ch = 0;
        float cellW = 0, cellH = 0;
        d.onReady = [&](GuiTestDialog& dlg) {
            cellW = dlg.charWidthPixels;
            cellH = dlg.charHeightPixels;
            int wantW = c.cells ? (int)(40 * cellW + 0.5f) : 2 * c.w;
            int wantH = c.cells ? (int)(10 * cellH + 0.5f) : 2 * c.h;
            CloseWhen(&dlg, kCmdCancel, [&dlg, &cw, &ch, wantW, wantH] {
                dlg.GetClientSize(cw, ch);
                return cw == wantW && ch == wantH;
            });
        };
        if (c.cells) {
            d.OpenBlankNonResizable(nil, 40.0f, 10.0f);
            EXPECT_EQ((int)(40 * cellW + 0.5f), cw);
            EXPECT_EQ((int)(10 * cellH + 0.5f), ch);
        } else {
            d.OpenBlankNonResizable(nil, c.w, c.h);
            EXPECT_EQ(2 * c.w, cw);
            EXPECT_EQ(2 * c.h, ch);
        }
    }
}

}  // namespace
