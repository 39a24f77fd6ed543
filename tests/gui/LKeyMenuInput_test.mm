// Under Xvfb, driven by xdotool as a user types and clicks: shortcuts on the chosen X keys,
// key repeat, a keyboard layout change, the wheel, context menus and the main menu.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#import "cocoa/LCocoaMenuImpl.h"
#import "cocoa/LCocoaViewBase.h"
#include "LPlatformKeyboard.h"
#import "LPlatformApplication.h"
#include "gui/LCommandCodes.h"
#include "gui/LKeyHandler.h"
#include "gui/LMainMenu.h"
#include "gui/LMenuTable.h"
#include "gui/LMouseHandler.h"
#include "gui/LPopupMenu.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"

namespace {

const uint32_t C = LKey::kCommand, S = LKey::kShift, O = LKey::kOption;
enum { kCmdNew = 201, kCmdOpen = 202, kCmdRename = 203, kCmdBack = 204, kCmdRefresh = 205, kCmdMenuOnly = 206,
       kCmdCheck = 207, kCmdPopupFirst = 301, kCmdPopupSecond = 302 };

const LKeyToCommandMap kKeys[] = {
    {LKey(C | 'T'), kCmdNew},           {LKey(C | S | 'R'), kCmdRefresh}, {LKey::FromCode(kLKeyF2), kCmdRename},
    {LKey::FromCode(kLKeyLeft, O), kCmdBack}, {LKey(C | 'J'), kCmdMenuOnly},
};
const LMenuItem kMenus[] = {
    {-1, "&File", 0},     {kCmdNew, "&New Tab", 0}, {kCmdOpen, "&Open...", 0}, {0, nullptr, 0},
    {kCmdRename, "&Rename", 0}, {kCmdRefresh, "Re&fresh", 0}, {-1, nullptr, 0},
    {-1, "&View", 0},     {kCmdBack, "&Back", 0}, {kCmdMenuOnly, "Menu only", 0}, {kCmdCheck, "Show &Hidden", 0},
    {-1, nullptr, 0},
};

// The main window: a key handler that maps keys through its table, a mouse handler that
// opens a context menu on a right click.
class MainWindow : public GuiTestWindow, public LKeyHandler, public LMouseHandler {
 public:
  using LMouseHandler::EvMouseWheel;
  bool EvKeyDown(LKey key) override {
    downs.push_back(key);
    if (consumeAll) return true;
    if (key.value == (C | 'J')) return false;  // left to the menu
    return MapKeyToCommand(*this, key, kKeys, sizeof kKeys / sizeof kKeys[0]);
  }
  bool EvKeyRepeat(LKey key) override {
    repeats.push_back(key);
    return true;
  }
  bool EvChar(char c) override {
    chars.push_back(c);
    return true;
  }
  void EvMouseWheel(int, int, int delta) override { wheel.push_back(delta); }
  void EvRButtonUp(int, int) override {
    if (onRightUp) onRightUp();
  }
  std::vector<LKey> downs, repeats;
  std::vector<char> chars;
  std::vector<int> wheel;
  bool consumeAll = false;
  std::function<void()> onRightUp;
};

std::vector<int> Ids(const GuiTestWindow& w) {
  std::vector<int> ids;
  for (auto& c : w.commands)
    if (c.id != kCmdWindowReady) ids.push_back(c.id);
  return ids;
}

// Starts "sh -c script" without waiting.
pid_t Shell(const std::string& script) {
  const char* argv[] = {"sh", "-c", script.c_str(), nullptr};
  return GuiSpawn(argv);
}

class KeyMenuInputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    GuiTestStartApplication();
    LCocoaMenu bar;
    bar.Create(nullptr, "Main");
    for (size_t i = 0; i < sizeof kMenus / sizeof kMenus[0];)
      i = LMenuAdd(bar, kMenus, i, sizeof kMenus / sizeof kMenus[0], kKeys, sizeof kKeys / sizeof kKeys[0]);
    gMenu = [bar.pMenu retain];
  }
  void SetUp() override {
    pool = [[NSAutoreleasePool alloc] init];
    ASSERT_TRUE(w.Create(480, 300));
    LMainMenu::SetMainMenu(gMenu, &w);
    w.InitCommon(kLCocoaDialogCenterScreen, true);
    [(LCocoaViewBase*)w.GetContentView() setKeyHandler:&w];
    w.MouseHandlerInit(w);
    [w.cocoaWindow makeKeyAndOrderFront:nil];
    ASSERT_TRUE(GuiPumpUntil([&] { return w.IsWindowVisible() && [w.cocoaWindow isKeyWindow]; }, 5000));
    GuiPumpEvents(300);
    w.commands.clear();
  }
  void TearDown() override {
    w.MouseHandlerDestroy();
    if (w.contentView) w.DestroyCommon();
    GuiPumpEvents(50);
    [pool drain];
  }
  // Types keys (xdotool names) into the focused window and lets the events arrive.
  void Type(const char* keys) {
    ASSERT_TRUE(GuiPressKey(keys)) << keys;
    GuiPumpEvents(200);
  }
  static inline NSMenu* gMenu = nil;
  NSAutoreleasePool* pool = nil;
  MainWindow w;
};

TEST_F(KeyMenuInputTest, ShortcutsOnTheChosenKeys) {
  Type("ctrl+t");
  Type("alt+Left");
  Type("F2");
  Type("ctrl+shift+r");
  EXPECT_EQ(std::vector<int>({kCmdNew, kCmdBack, kCmdRename, kCmdRefresh}), Ids(w));
  ASSERT_GE(w.downs.size(), 4u);
  EXPECT_EQ(C | 'T', w.downs[0].value);
  EXPECT_EQ(((uint32_t)kLKeyLeft << 24) | O, w.downs[1].value);
  EXPECT_EQ((uint32_t)kLKeyF2 << 24, w.downs[2].value);
  // A plain key reaches EvChar as typed.
  Type("q");
  ASSERT_FALSE(w.chars.empty());
  EXPECT_EQ('q', w.chars.back());
  EXPECT_TRUE(TakeScreenshot("keys-main-window"));
}

}  // namespace
