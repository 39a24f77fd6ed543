#import <AppKit/AppKit.h>

#include "gui/LKey.h"

#include <string.h>

#include "LPlatformKeyboard.h"

const LKeyNames kLKeyGlyphNames = {
    {LKey::kControl, LKey::kOption, LKey::kShift, LKey::kCommand},
    {"\xE2\x8C\x83", "\xE2\x8C\xA5", "\xE2\x87\xA7", "\xE2\x8C\x98"},
    "Space",
    false,
};
const LKeyNames kLKeyPlatformNames = {
    {LKey::kCommand, LKey::kOption, LKey::kShift, LKey::kControl},
    {"Ctrl+", "Alt+", "Shift+", "Super+"},
    "Space",
    true,
};

namespace {

struct KeyText {
    uint8_t code;
    const char* glyph;
    const char* name;
};

const KeyText kKeyTexts[] = {
    {0x24, "\xE2\x86\xA9", "Return"},
    {0x30, "\xE2\x87\xA5", "Tab"},
    {0x31, "\xE2\x90\xA3", "Space"},
    {0x33, "\xE2\x8C\xAB", "Backspace"},
    {0x35, "\xE2\x8E\x8B", "Esc"},
    {0x39, "Caps Lock", "Caps Lock"},
    {0x40, "F17", "F17"},
    {0x47, "Num Lock", "Num Lock"},
    {0x48, "Volume Up", "Volume Up"},
    {0x49, "Volume Down", "Volume Down"},
    {0x4A, "Mute", "Mute"},
    {0x4C, "\xE2\x8C\xA4", "Enter"},
    {0x4F, "F18", "F18"},
    {0x50, "F19", "F19"},
    {0x5A, "F20", "F20"},
    {0x60, "F5", "F5"},
    {0x61, "F6", "F6"},
    {0x62, "F7", "F7"},
    {0x63, "F3", "F3"},
    {0x64, "F8", "F8"},
    {0x65, "F9", "F9"},
    {0x67, "F11", "F11"},
    {0x69, "F13", "F13"},
    {0x6A, "F16", "F16"},
    {0x6B, "F14", "F14"},
    {0x6D, "F10", "F10"},
    {0x6E, "Menu", "Menu"},
    {0x6F, "F12", "F12"},
    {0x71, "F15", "F15"},
    {0x72, "Help", "Help"},
    {0x73, "\xE2\x86\x96", "Home"},
    {0x74, "\xE2\x87\x9E", "Page Up"},
    {0x75, "\xE2\x8C\xA6", "Delete"},
    {0x76, "F4", "F4"},
    {0x77, "\xE2\x86\x98", "End"},
    {0x78, "F2", "F2"},
    {0x79, "\xE2\x87\x9F", "Page Down"},
    {0x7A, "F1", "F1"},
    {0x7B, "\xE2\x86\x90", "Left"},
    {0x7C, "\xE2\x86\x92", "Right"},
    {0x7D, "\xE2\x86\x93", "Down"},
    {0x7E, "\xE2\x86\x91", "Up"},
};

uint16_t Upper(uint16_t c) { return LPlatformCharUpper(c); }
uint16_t Lower(uint16_t c) { return LPlatformCharLower(c); }

bool IsUpperLetter(uint16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 192 && c <= 222 && c != 215); }

// UTF-8 of one UTF-16 unit (a lone surrogate becomes U+FFFD); the length written.
int PutUTF8(char* out, uint16_t c)
{
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
    if (c < 0x80) {
        out[0] = (char)c;
        return 1;
    }
    if (c < 0x800) {
        out[0] = (char)(0xC0 | (c >> 6));
        out[1] = (char)(0x80 | (c & 0x3F));
        return 2;
    }
    out[0] = (char)(0xE0 | (c >> 12));
    out[1] = (char)(0x80 | ((c >> 6) & 0x3F));
    out[2] = (char)(0x80 | (c & 0x3F));
    return 3;
}

void Add(LStringLongTemplate<char>& out, const char* text) { out.Append(text, strlen(text)); }

bool IsPrintable(uint16_t c) { return c >= 0x20 && c != 0x7F && !(c >= 0xF700 && c <= 0xF8FF); }

// The key's outputs without and with Shift, through the key that produces ch; false without.
bool ShiftOutputs(uint16_t ch, uint16_t& plain, uint16_t& shifted)
{
    const LPlatformKeyLayout* layout = LKey::GetUCKeyboardLayout();
    if (layout == nullptr) return false;
    int code = LPlatformKeyLayoutCodeForChar(layout, ch);
    if (code < 0) return false;
    plain = LKey::KeyCodeToChar((unsigned)code, 0);
    shifted = LKey::KeyCodeToChar((unsigned)code, LKey::kModShift);
    return true;
}

}  // namespace

LKey::LKey(uint32_t v, bool caps) : value(v), capsLock(caps ? 1 : 0)
{
    if (value > 0xFFFF) return;
    uint16_t c = (uint16_t)value;
    if (!caps && IsUpperLetter(c)) {
        shiftImplied = 1;
        return;
    }
    uint16_t plain = 0, shifted = 0;
    if (c != 0 && ShiftOutputs(c, plain, shifted) && shifted == c && Upper(plain) != Upper(shifted)) shiftImplied = 1;
}

// ---- Layout ----

const LPlatformKeyLayout* LKey::GetUCKeyboardLayout()
{
    if (!bNotificationRegistered) {
        bNotificationRegistered = true;
        LPlatformKeyLayoutObserveChanges(&LKey::EvKeyboardLayoutChanged);
    }
    LPlatformKeyLayoutPollChanges();
    if (pUCKeyLayout != nullptr) return pUCKeyLayout;
    if (bGettingKeyLayoutFailed) return nullptr;
    pUCKeyLayout = LPlatformKeyLayoutCopyCurrent();
    if (pUCKeyLayout == nullptr) {
        bGettingKeyLayoutFailed = true;
        return nullptr;
    }
    bKeysChangeWithCommand = KeyCodeToChar(0, 0) != KeyCodeToChar(0, kModCommand);
    return pUCKeyLayout;
}

void LKey::EvKeyboardLayoutChanged()
{
    LPlatformKeyLayoutFree(pUCKeyLayout);
    pUCKeyLayout = nullptr;
    bGettingKeyLayoutFailed = false;
    GetUCKeyboardLayout();
}

void LKey::AdoptKeyboardLayout(LPlatformKeyLayout* layout)
{
    GetUCKeyboardLayout();  // registers for changes, reads pending ones
    LPlatformKeyLayoutFree(pUCKeyLayout);
    pUCKeyLayout = layout;
    bGettingKeyLayoutFailed = layout == nullptr;
    bKeysChangeWithCommand = false;
}

uint16_t LKey::KeyCodeToChar(unsigned keyCode, unsigned modifiers, unsigned short)
{
    // Command is X's Control: a key type may give it a level of its own.
    const LPlatformKeyLayout* layout = pUCKeyLayout;
    if (layout == nullptr) return 0;
    return LPlatformKeyLayoutCharWithCommand(layout, keyCode, (modifiers & kModShift) != 0,
                                             (modifiers & kModCapsLock) != 0, (modifiers & kModCommand) != 0);
}

unsigned LKey::CharToKeyCode(unsigned short ch, const LPlatformKeyLayout* layout)
{
    int code = LPlatformKeyLayoutCodeForChar(layout, ch);
    return code < 0 ? 0 : (unsigned)code;
}

// ---- Characters ----

uint16_t LKey::GetCharUCS2() const
{
    unsigned mods = ((shiftImplied || (value & kShift)) ? kModShift : 0) | (capsLock ? kModCapsLock : 0);
    const LPlatformKeyLayout* layout = GetUCKeyboardLayout();
    if (value & 0xFF000000) return KeyCodeToChar(value >> 24, mods);
    uint16_t c = Char();
    if (layout != nullptr) {
        int code = LPlatformKeyLayoutCodeForChar(layout, c);
        if (code >= 0) return KeyCodeToChar((unsigned)code, mods);
    }
    if (!shiftImplied && !capsLock) c = Lower(c);
    return c;
}

bool LKey::IsShiftableNonAlphaChar() const
{
    uint16_t c = (value & 0xFF000000) ? 0 : Char();
    if (!IsPrintable(c)) return false;
    uint16_t plain = 0, shifted = 0;
    return ShiftOutputs(c, plain, shifted) && Upper(plain) != Upper(shifted);
}

void LKey::GetCharUTF8Lower(char* out) const
{
    int n = PutUTF8(out, Lower(GetCharUCS2()));
    out[n] = 0;
}

// ---- Descriptions ----

const char* LKey::KeyCodeText(unsigned code, const LKeyNames& names)
{
    for (const KeyText& t : kKeyTexts)
        if (t.code == code) return names.platform ? t.name : t.glyph;
    return nullptr;
}

void LKey::GetGlyphDescription(LStringLongTemplate<char>& out, const LKeyNames& names) const
{
    out.Clear();
    if (value == 0) return;
    bool shiftable = IsShiftableNonAlphaChar();
    for (int i = 0; i < 4; i++) {
        uint32_t bit = names.order[i];
        if (!(value & bit) || (bit == kShift && shiftable)) continue;
        Add(out, names.modifier[i]);
    }
    if ((value & 0xFF00FFFF) == 0) {
        // Modifiers only: the platform form drops its trailing separator ("Ctrl").
        if (names.platform && out.GetLength() > 0 && out.c_str()[out.GetLength() - 1] == '+') {
            LStringLongTemplate<char> cut;
            cut.Append(out.c_str(), out.GetLength() - 1);
            out = cut;
        }
        return;
    }
    unsigned code = value >> 24;
    if (code == 0) {
        uint16_t c = GetCharUCS2();
        if (IsPrintable(c)) {
            char utf8[4];
            out.Append(utf8, (size_t)PutUTF8(utf8, Upper(c)));
            return;
        }
        const LPlatformKeyLayout* layout = GetUCKeyboardLayout();
        if (layout == nullptr || LPlatformKeyLayoutCodeForChar(layout, Char()) < 0) {
            Add(out, "Unknown");
            return;
        }
        code = CharToKeyCode(Char(), layout);
    }
    const char* text = KeyCodeText(code, names);
    Add(out, text ? text : "Unknown");
}

void LKey::GetDescriptionSpace(LStringLongTemplate<char>& out, const LKeyNames& names) const
{
    out.Clear();
    for (int i = 0; i < 4; i++)
        if (value & names.order[i]) Add(out, names.modifier[i]);
    Add(out, names.space);
}

void LKey::GetDescription(LStringLongTemplate<char>& out, const LKeyNames& names) const
{
    if ((value & 0xFF000000) == 0 && (value & 0xFF) == ' ' && (value & 0xFF00) == 0)
        GetDescriptionSpace(out, names);
    else
        GetGlyphDescription(out, names);
}

void LKey::GetDescription(char* out, const LKeyNames& names) const
{
    LStringLongTemplate<char> text;
    GetDescription(text, names);
    size_t n = text.GetLength();
    if (n > 259) {
        n = 259;
        while (n > 0 && ((unsigned char)text.c_str()[n] & 0xC0) == 0x80)
            n--;
    }
    memcpy(out, text.c_str(), n);
    out[n] = 0;
}

// ---- Events ----

LKey LKeyFromKeyCode(unsigned xKeyCode, uint32_t modifiers, bool capsLock, uint16_t firstChar)
{
    const LPlatformKeyLayout* layout = LKey::GetUCKeyboardLayout();
    int code = LPlatformKeyLayoutVirtualCode(layout, xKeyCode);
    if (code >= 0) {
        if (code >= 0x37 && code <= 0x3F) return LKey::Pressed(modifiers, capsLock);
        if (code != kLKeySpace && LKey::KeyCodeText((unsigned)code, kLKeyGlyphNames) != nullptr)
            return LKey::Pressed(modifiers | ((uint32_t)code << 24), capsLock);
        unsigned mods = LKey::bKeysChangeWithCommand ? LKey::kModCommand : 0;
        uint16_t c = LKey::KeyCodeToChar((unsigned)code, mods);
        if (c != 0) return LKey::Pressed(modifiers | Upper(c), capsLock);
    }
    // No layout, or a key it does not know: the event's own text.
    if (firstChar == 0) return LKey::Pressed(modifiers | ((xKeyCode & 0xFF) << 24), capsLock);
    return LKey::Pressed(modifiers | Upper(firstChar), capsLock);
}

LKey LKeyFromRawKeyEvent(NSEvent* event)
{
    NSUInteger m = [event modifierFlags];
    uint32_t modifiers = 0;
    if (m & NSCommandKeyMask) modifiers |= LKey::kCommand;
    if (m & NSShiftKeyMask) modifiers |= LKey::kShift;
    if (m & NSAlternateKeyMask) modifiers |= LKey::kOption;
    if (m & NSControlKeyMask) modifiers |= LKey::kControl;
    NSString* chars = [event charactersIgnoringModifiers];
    uint16_t first = [chars length] > 0 ? [chars characterAtIndex:0] : 0;
    return LKeyFromKeyCode([event keyCode], modifiers, (m & NSAlphaShiftKeyMask) != 0, first);
}
