// LKey: a key as the framework sees it, and the table rows that bind keys to commands.
//
// The value word holds a UTF-16 character (bits 0-15; character keys carry what the key types
// with no modifier, upper-cased) or a virtual key code of a special key (bits 24-31, the
// macOS codes of platform/LPlatformKeyboard.h), with the modifier bits Command 0x10000,
// Shift 0x20000, Option 0x80000 and Control 0x100000. Caps Lock and "shift implied" are
// bytes of their own; tables compare the value word only.
//
// On X11 Command is Ctrl, Option is Alt and Control is Super (LPlatformKeyboard.h). The
// descriptions name keys as the user presses them ("Ctrl+Shift+R", "F2"); the same rules
// with the glyph table give the compact glyph form (⇧⌘R).
//
// The characters come from the X server's current keyboard layout, cached until the layout
// changes. Main thread only.
#pragma once

#include <stdint.h>

#include "foundation/LStringLongTemplate.h"
#include "gui/LGuiObjCTypes.h"

struct LPlatformKeyLayout;

// Special keys (virtual key codes).
enum : unsigned {
    kLKeyReturn = 0x24,
    kLKeyTab = 0x30,
    kLKeySpace = 0x31,
    kLKeyDelete = 0x33,
    kLKeyEscape = 0x35,
    kLKeyCapsLock = 0x39,
    kLKeyKeypadEnter = 0x4C,
    kLKeyF5 = 0x60,
    kLKeyF2 = 0x78,
    kLKeyF1 = 0x7A,
    kLKeyForwardDelete = 0x75,
    kLKeyHome = 0x73,
    kLKeyEnd = 0x77,
    kLKeyPageUp = 0x74,
    kLKeyPageDown = 0x79,
    kLKeyLeft = 0x7B,
    kLKeyRight = 0x7C,
    kLKeyDown = 0x7D,
    kLKeyUp = 0x7E,
};

// How a description names the modifiers, the space and the special keys.
struct LKeyNames {
    uint32_t order[4];        // modifier bits in the order they are written
    const char* modifier[4];  // text of each, in that order
    const char* space;        // the space bar
    bool platform;            // special keys by the platform's names (else the glyph table)
};
extern const LKeyNames kLKeyGlyphNames;     // ⌃⌥⇧⌘, "↩", "F5"
extern const LKeyNames kLKeyPlatformNames;  // "Ctrl+", "Alt+", "Shift+", "Super+", "Return"

struct LKey {
    static constexpr uint32_t kCommand = 0x10000, kShift = 0x20000, kOption = 0x80000, kControl = 0x100000;
    static constexpr uint32_t kModifierMask = kCommand | kShift | kOption | kControl;
    // Carbon event modifier bits (KeyCodeToChar).
    static constexpr unsigned kModCommand = 0x100, kModShift = 0x200, kModCapsLock = 0x400, kModOption = 0x800,
                              kModControl = 0x1000;

    uint32_t value = 0;
    uint8_t capsLock = 0;
    uint8_t shiftImplied = 0;

    LKey() {}
    // Stores both and computes shift implied.
    explicit LKey(uint32_t value, bool capsLock = false);
    static LKey FromCode(unsigned code, uint32_t modifiers = 0) { return LKey((code << 24) | modifiers); }
    // A key as pressed: value and Caps Lock as given, never shift implied (Shift is in the
    // modifier bits when it was held).
    static LKey Pressed(uint32_t value, bool capsLock)
    {
        LKey k;
        k.value = value;
        k.capsLock = capsLock ? 1 : 0;
        return k;
    }

    bool HasCommand() const { return (value & kCommand) != 0; }
    uint32_t Modifiers() const { return value & kModifierMask; }
    unsigned KeyCode() const { return value >> 24; }
    uint16_t Char() const { return (uint16_t)(value & 0xFFFF); }

    // The character the key types (through the layout, with Shift when set or implied and Caps
    // Lock when set); a character without key stands for itself, lower-cased unless shift
    // implied or Caps Lock.
    uint16_t GetCharUCS2() const;
    // A printable character whose key types another character with Shift (digits, punctuation).
    bool IsShiftableNonAlphaChar() const;
    // GetCharUCS2 lower-cased as UTF-8 (out: at least 7 bytes).
    void GetCharUTF8Lower(char* out) const;

    // Descriptions, by default with the platform's names.
    void GetDescription(LStringLongTemplate<char>& out, const LKeyNames& names = kLKeyPlatformNames) const;
    void GetDescriptionSpace(LStringLongTemplate<char>& out, const LKeyNames& names = kLKeyPlatformNames) const;
    void GetGlyphDescription(LStringLongTemplate<char>& out, const LKeyNames& names = kLKeyPlatformNames) const;
    // At most 259 bytes and the NUL (cut between characters).
    void GetDescription(char* out, const LKeyNames& names = kLKeyPlatformNames) const;

    // The text of a special key's code ("F5", "↩" or "Return"); null for codes not in the table.
    static const char* KeyCodeText(unsigned code, const LKeyNames& names);

    // ---- Keyboard layout ----
    // The cached layout of the server, fetched on first use; null when fetching failed (not
    // retried until the layout changes).
    static const LPlatformKeyLayout* GetUCKeyboardLayout();
    // The layout-change callback: drops the cache and the failure mark and fetches again.
    static void EvKeyboardLayoutChanged();
    // Uses layout (owned from now on) in place of the server's until the next layout change;
    // null makes the layer behave as if fetching failed.
    static void AdoptKeyboardLayout(LPlatformKeyLayout* layout);
    // modifiers: the k Mod bits; 0 without layout or key.
    static uint16_t KeyCodeToChar(unsigned keyCode, unsigned modifiers, unsigned short unused = 0);
    // The first key code producing ch; 0 when none (0 is also A's code).
    static unsigned CharToKeyCode(unsigned short ch, const LPlatformKeyLayout* layout);

    static inline LPlatformKeyLayout* pUCKeyLayout = nullptr;
    static inline bool bGettingKeyLayoutFailed = false;
    static inline bool bNotificationRegistered = false;
    static inline bool bKeysChangeWithCommand = false;
};

// A key table row.
struct LKeyToCommandMap {
    LKey key;
    int command;
};

// The framework's key of a platform key event. xKeyCode: the event's key code (the X key
// code); characters: the event's characters ignoring modifiers (used without layout or when
// the key code is unknown). The NSEvent form reads both and the modifier flags.
LKey LKeyFromRawKeyEvent(NSEvent* event);
LKey LKeyFromKeyCode(unsigned xKeyCode, uint32_t modifiers, bool capsLock, uint16_t firstChar);
