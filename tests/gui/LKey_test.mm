// Keys: key events to key values, shift implied, characters and descriptions, on a fixed US
// layout and without layout.
#include <gtest/gtest.h>

#include <string>

#include "LPlatformKeyboard.h"
#include "gui/LKey.h"

namespace {

// X key codes of the fixed US layout (evdev).
enum : unsigned { xA = 38,
                  xQ = 24,
                  xR = 27,
                  xSlash = 61,
                  xOne = 10,
                  xSpace = 65,
                  xReturn = 36,
                  xF2 = 68,
                  xF5 = 71,
                  xCtrlL = 37,
                  xShiftL = 50,
                  xEscape = 9,
                  xBackSpace = 22,
                  xDelete = 119,
                  xKpEnter = 104,
                  xLeft = 113,
                  xUnknown = 200 };

class KeyTest : public ::testing::Test {
protected:
    void SetUp() override { LKey::AdoptKeyboardLayout(LPlatformKeyLayoutCopyUS()); }
    void TearDown() override { LKey::EvKeyboardLayoutChanged(); }
};

std::string Text(LKey k, const LKeyNames& names)
{
    LStringLongTemplate<char> s;
    k.GetDescription(s, names);
    return s.c_str();
}

TEST_F(KeyTest, KeyEventsGiveKeyValues)
{
    const uint32_t C = LKey::kCommand, S = LKey::kShift, O = LKey::kOption, T = LKey::kControl;
    struct Case {
        unsigned xKeyCode;
        uint32_t modifiers;
        uint16_t chars;  // the event's characters ignoring modifiers
        uint32_t value;
    } cases[] = {
        {xA, 0, 'a', 0x41},             // characters upper-cased
        {xA, C | S, 'A', 0x30041},      // Command+Shift+A
        {xSlash, C | S, '?', 0x3002F},  // the unshifted character of the key
        {xQ, C, 0x11, 0x10051},         // a control character in the event is ignored
        {xSpace, O, ' ', 0x80020},      // Space arrives as a character
        {xReturn, 0, '\r', 0x24000000},
        {xKpEnter, 0, 3, 0x4C000000},
        {xF2, 0, 0xF705, 0x78000000},
        {xF5, O, 0xF708, 0x60080000},
        {xEscape, 0, 0x1B, 0x35000000},
        {xBackSpace, C, 0x7F, 0x33010000},
        {xDelete, 0, 0xF728, 0x75000000},
        {xLeft, O, 0xF702, 0x7B080000},
        {xCtrlL, C, 0, C},  // a modifier key alone: its modifiers
        {xShiftL, S | T, 0, S | T},
        {xUnknown, 0, 0xE9, 0xC9},  // not in the layout: the event's text
        {0, C, 'c', 0x10043},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xKeyCode);
        LKey k = LKeyFromKeyCode(c.xKeyCode, c.modifiers, false, c.chars);
        EXPECT_EQ(c.value, k.value);
        EXPECT_EQ(0, k.shiftImplied);
    }
    EXPECT_EQ(1, LKeyFromKeyCode(xA, 0, true, 'A').capsLock);
}

TEST_F(KeyTest, ShiftImplied)
{
    struct Case {
        uint32_t value;
        bool caps;
        bool implied;
    } cases[] = {
        {'A', false, true},
        {'Z', false, true},
        {0xC4, false, true},
        {0xD7, false, false},  // not ×
        {'A', true, false},
        {'a', false, false},
        {'?', false, true},
        {'/', false, false},
        {'!', false, true},
        {'1', false, false},
        {0x10041, false, false},
        {0x78000000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.implied, LKey(c.value, c.caps).shiftImplied != 0);
    }
}

TEST_F(KeyTest, TypedCharacters)
{
    EXPECT_EQ('a', LKey::Pressed(0x41, false).GetCharUCS2());
    EXPECT_EQ('A', LKey::Pressed(0x20041, false).GetCharUCS2());
    EXPECT_EQ('A', LKey::Pressed(0x41, true).GetCharUCS2());
    EXPECT_EQ('A', LKey(0x41).GetCharUCS2());  // shift implied
    EXPECT_EQ('?', LKey(0x3F).GetCharUCS2());
    EXPECT_EQ('?', LKey::Pressed(0x2002F, false).GetCharUCS2());
    EXPECT_EQ('/', LKey::Pressed(0x1002F, false).GetCharUCS2());
    EXPECT_EQ(0x0D, LKey::FromCode(kLKeyReturn).GetCharUCS2());
    EXPECT_EQ(0x1B, LKey::FromCode(kLKeyEscape).GetCharUCS2());
    EXPECT_EQ(0x08, LKey::FromCode(kLKeyDelete).GetCharUCS2());
    EXPECT_EQ(0xE9, LKey::Pressed(0xC9, false).GetCharUCS2());  // not on the layout: lower-cased
    char utf8[8];
    LKey::Pressed(0x100C9, false).GetCharUTF8Lower(utf8);
    EXPECT_STREQ("\xC3\xA9", utf8);
    EXPECT_TRUE(LKey::Pressed(0x1002F, false).IsShiftableNonAlphaChar());
    EXPECT_TRUE(LKey::Pressed(0x31, false).IsShiftableNonAlphaChar());
    EXPECT_FALSE(LKey::Pressed(0x41, false).IsShiftableNonAlphaChar());
    EXPECT_FALSE(LKey::FromCode(kLKeyF5).IsShiftableNonAlphaChar());
}

TEST_F(KeyTest, Descriptions)
{
    struct Case {
        uint32_t value;
        const char* glyphs;
        const char* platform;
    } cases[] = {
        {0x30041, "\xE2\x87\xA7\xE2\x8C\x98"
                  "A",
         "Ctrl+Shift+A"},
        {0x30052, "\xE2\x87\xA7\xE2\x8C\x98"
                  "R",
         "Ctrl+Shift+R"},
        {0x3002F, "\xE2\x8C\x98?", "Ctrl+?"},
        {0x60080000, "\xE2\x8C\xA5"
                     "F5",
         "Alt+F5"},
        {0x78000000, "F2", "F2"},
        {0x190020, "\xE2\x8C\x83\xE2\x8C\xA5\xE2\x8C\x98Space", "Ctrl+Alt+Super+Space"},
        {0x10020, "\xE2\x8C\x98Space", "Ctrl+Space"},
        {0x10000, "\xE2\x8C\x98", "Ctrl"},
        {0x44000000, "Unknown", "Unknown"},
        {0x24000000, "\xE2\x86\xA9", "Return"},
        {0x33010000, "\xE2\x8C\x98\xE2\x8C\xAB", "Ctrl+Backspace"},
        {0x1000D, "\xE2\x8C\x98\xE2\x86\xA9", "Ctrl+Return"},  // a control character: its key's text
        {0x100C9, "\xE2\x8C\x98\xC3\x89", "Ctrl+\xC3\x89"},    // one character, in UTF-8
        {0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        LKey k = LKey::Pressed(c.value, false);
        EXPECT_EQ(c.glyphs, Text(k, kLKeyGlyphNames));
        EXPECT_EQ(c.platform, Text(k, kLKeyPlatformNames));
    }
    char out[260];
    LKey::Pressed(0x30041, false).GetDescription(out);
    EXPECT_STREQ("Ctrl+Shift+A", out);
}

TEST_F(KeyTest, WithoutLayout)
{
    LKey::AdoptKeyboardLayout(nullptr);
    EXPECT_EQ(nullptr, LKey::GetUCKeyboardLayout());
    EXPECT_EQ(0, LKey::KeyCodeToChar(0, 0));
    EXPECT_EQ(0u, LKey::CharToKeyCode('a', nullptr));
    EXPECT_EQ(0x10051u, LKeyFromKeyCode(xQ, LKey::kCommand, false, 'q').value);  // the event's text
    EXPECT_EQ((uint32_t)xQ << 24, LKeyFromKeyCode(xQ, 0, false, 0).value);       // no text: the code
    EXPECT_EQ('q', LKey::Pressed(0x51, false).GetCharUCS2());
    EXPECT_EQ("Ctrl+Q", Text(LKey::Pressed(0x10051, false), kLKeyPlatformNames));
    EXPECT_EQ("Unknown", Text(LKey::Pressed(0x0D, false), kLKeyPlatformNames));
    EXPECT_EQ("F2", Text(LKey::FromCode(kLKeyF2), kLKeyPlatformNames));  // codes need no layout
    EXPECT_EQ(0, LKey('?').shiftImplied);
}

}  // namespace
