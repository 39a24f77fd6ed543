// Key tables and the standard shortcuts, modifier tracking.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <vector>

#include "LPlatformKeyboard.h"
#include "gui/LCommandCodes.h"
#include "gui/LKeyHandler.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"

namespace {

const uint32_t C = LKey::kCommand, S = LKey::kShift, O = LKey::kOption, T = LKey::kControl;
const uint32_t kDelete = (uint32_t)kLKeyDelete << 24, kEscape = (uint32_t)kLKeyEscape << 24;

class MapKeyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        ASSERT_TRUE(w.Create());
    }
    void TearDown() override
    {
        if (w.contentView) w.DestroyCommon();
        GuiPumpEvents(20);
        [pool drain];
    }
    // The commands that one key sends.
    std::vector<int> Map(uint32_t value, const LKeyToCommandMap* table = nullptr, unsigned long count = 0,
                         bool* sent = nullptr)
    {
        w.commands.clear();
        bool r = LKeyHandler::MapKeyToCommand(w, LKey::Pressed(value, false), table, count);
        if (sent) *sent = r;
        std::vector<int> ids;
        for (auto& c : w.commands)
            ids.push_back(c.id);
        return ids;
    }
    NSAutoreleasePool* pool = nil;
    GuiTestWindow w;
};

using Ids = std::vector<int>;

TEST_F(MapKeyTest, StandardShortcuts)
{
    struct Case {
        uint32_t value;
        Ids sent;
    } cases[] = {
        {C | ',', {kCmdPreferences}},
        {C | 'H', {kCmdHide}},
        {C | O | 'H', {kCmdHideOthers}},
        {C | 'M', {kCmdMinimize}},
        {C | O | 'M', {kCmdMinimizeAll}},
        {C | 'Q', {kCmdQuit}},
        {C | 'W', {kCmdCancel}},
        {C | 'X', {}},
        {'Q', {}},
        {C | S | 'Q', {}},
        {T | 'Q', {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        bool sent = false;
        EXPECT_EQ(c.sent, Map(c.value, nullptr, 0, &sent));
        EXPECT_EQ(!c.sent.empty(), sent);
    }
}

TEST_F(MapKeyTest, TableRowBeatsTheStandardShortcut)
{
    const LKeyToCommandMap table[] = {{LKey(C | 'T'), 301}, {LKey(C | 'Q'), 302}, {LKey(C | 'Q'), 303}};
    EXPECT_EQ(Ids({302}), Map(C | 'Q', table, 3));
    EXPECT_EQ(Ids({301}), Map(C | 'T', table, 3));
    EXPECT_EQ(Ids({}), Map(C | 'T', table, 0));  // the count rules
    // Rows are compared by value: Caps Lock and shift implied do not matter.
    LKeyToCommandMap capsRow[] = {{LKey(C | 'T', true), 304}};
    EXPECT_EQ(Ids({304}), Map(C | 'T', capsRow, 1));
}

TEST_F(MapKeyTest, HelpIsCalledNotSent)
{
    bool sent = false;
    EXPECT_EQ(Ids({}), Map(C | S | '/', nullptr, 0, &sent));
    EXPECT_TRUE(sent);
    EXPECT_EQ(1, w.helpCount);
}

TEST_F(MapKeyTest, DeleteAndCommandDeleteSwapThroughTheTable)
{
    const LKeyToCommandMap commandDeleteOnly[] = {{LKey(C | 'A'), 1}, {LKey(kDelete | C), 401}, {LKey(kDelete | C), 402}};
    EXPECT_EQ(Ids({401}), Map(kDelete, commandDeleteOnly, 3));  // the first Command+Delete row
    EXPECT_EQ(Ids({401}), Map(kDelete | C, commandDeleteOnly, 3));
    const LKeyToCommandMap deleteOnly[] = {{LKey(kDelete), 501}, {LKey(kDelete), 502}, {LKey(C | 'A'), 1}};
    EXPECT_EQ(Ids({502}), Map(kDelete | C, deleteOnly, 3));  // the last Delete row
    bool sent = true;
    EXPECT_EQ(Ids({}), Map(kDelete, nullptr, 0, &sent));
    EXPECT_FALSE(sent);
    EXPECT_EQ(Ids({}), Map(kDelete | C, nullptr, 0, &sent));
    EXPECT_FALSE(sent);
}

TEST_F(MapKeyTest, EscapeOnlyInAModalPanel)
{
    bool sent = true;
    EXPECT_EQ(Ids({}), Map(kEscape, nullptr, 0, &sent));
    EXPECT_FALSE(sent);
    [w.cocoaWindow setLevel:NSModalPanelWindowLevel];
    EXPECT_EQ(Ids({kCmdCancel}), Map(kEscape, nullptr, 0, &sent));
    EXPECT_TRUE(sent);
}

TEST_F(MapKeyTest, KeyDialogGetsTheStandardShortcutsOnly)
{
    LMacKeyDialog<GuiTestWindow> d;
    ASSERT_TRUE(d.Create());
    EXPECT_TRUE(d.EvKeyDown(LKey(C | 'W')));
    ASSERT_EQ(1u, d.commands.size());
    EXPECT_EQ(kCmdCancel, d.commands[0].id);
    EXPECT_FALSE(d.EvKeyDown(LKey(C | 'T')));
    d.DestroyCommon();
}

class RecordingHandler : public LKeyHandler {
public:
    bool EvKeyDown(LKey k) override
    {
        trace.push_back({'d', k.value});
        return true;
    }
    bool EvKeyUp(LKey k) override
    {
        trace.push_back({'u', k.value});
        return false;
    }
    struct Step {
        char what;
        uint32_t value;
        bool operator==(const Step& o) const { return what == o.what && value == o.value; }
    };
    std::vector<Step> trace;
};

TEST(KeyFlagsTest, OneTransitionPerChangeInCommandShiftOptionControlOrder)
{
    LKeyHandler::KeyDown = LKey();
    RecordingHandler h;
    EXPECT_TRUE(h.EvKeyFlagsChanged(S, false));       // Shift down
    EXPECT_TRUE(h.EvKeyFlagsChanged(S | C, false));   // then Command
    EXPECT_FALSE(h.EvKeyFlagsChanged(S | C, false));  // no change
    EXPECT_FALSE(h.EvKeyFlagsChanged(0, false));      // both up at once: Command's release only
    using St = RecordingHandler::Step;
    std::vector<St> expected = {{'d', S}, {'d', C}, {'u', C}};
    EXPECT_EQ(expected, h.trace);
    EXPECT_EQ(0u, LKeyHandler::KeyDown.value);
    // The key held keeps its character; the modifier bits follow; Caps Lock is noted.
    LKeyHandler::KeyDown = LKey::Pressed('R', false);
    h.EvKeyFlagsChanged(O | T, true);
    EXPECT_EQ(O | T | 'R', LKeyHandler::KeyDown.value);
    EXPECT_EQ(1, LKeyHandler::KeyDown.capsLock);
    EXPECT_EQ(St({'d', O}), h.trace.back());
}

TEST(KeyFlagsTest, IsKeyPressed)
{
    LKeyHandler::KeyDown = LKey::Pressed('R', false);
    EXPECT_TRUE(LKeyHandler::IsKeyPressed(LKey::Pressed(C | 'R', false), C));
    EXPECT_FALSE(LKeyHandler::IsKeyPressed(LKey::Pressed('R', false), C));  // exact modifiers
    EXPECT_TRUE(LKeyHandler::IsKeyPressed(LKey(C), C | S));                 // a bare modifier held
    EXPECT_FALSE(LKeyHandler::IsKeyPressed(LKey(O), C | S));
    EXPECT_EQ(C | S | 'R', LKeyHandler::KeyDown.value);
}

}  // namespace
