// The keyboard layer: X key codes and key symbols as the framework's virtual key codes, and
// the characters of the current keyboard layout.
//
// The framework speaks macOS virtual key codes (0x24 Return, 0x7A F1, 0x00 where A sits on a
// US keyboard, ...). X delivers its own key codes (GNUstep's -[NSEvent keyCode] is the X key
// code), so a layout snapshot maps each X key code to a virtual code: special keys (Return,
// Tab, BackSpace, Delete, Escape, F1-F20, arrows, Home, End, Prior, Next, KP_Enter, Help,
// Menu, Num_Lock, the volume keys, the modifier keys) by the key symbol of their first level,
// character keys by their position (the server's XKB key name: AC01 is A on a US keyboard).
//
// Modifiers. Linux users press Ctrl for the shortcuts that macOS puts on Command, so:
//   Command  = Control_L, Control_R
//   Option   = Alt_L, Alt_R (and Meta)
//   Control  = Super_L, Super_R
// No X key gives two of them. LPlatformKeyboardRegisterDefaults puts this mapping into
// GNUstep's defaults (GSFirstCommandKey and kin) before NSApp exists, so GNUstep's event
// modifier flags, its menu key equivalents and the text fields' cut/copy/paste all follow it.
// The virtual codes of the modifier keys follow the same mapping (Control_L is 0x37 Command).
//
// A snapshot is taken from the X server named by DISPLAY (a connection of our own) and reads
// the current group. LPlatformKeyLayoutObserveChanges registers a callback run when the
// server's keymap or the locked group changes (setxkbmap, a layout switch); the change events
// are read whenever LPlatformKeyLayoutPollChanges runs (the key layer calls it before each use
// of its cache). Main thread only.
#pragma once

#include <stdint.h>

struct LPlatformKeyLayout;

// A snapshot of the server's current keyboard layout; null without X server or keymap.
LPlatformKeyLayout* LPlatformKeyLayoutCopyCurrent();
// A fixed US layout (X key codes of the evdev rules), for callers that need one without
// server.
LPlatformKeyLayout* LPlatformKeyLayoutCopyUS();
void LPlatformKeyLayoutFree(LPlatformKeyLayout* layout);

// The virtual key code of X key code xKeyCode; -1 when the key has none.
int LPlatformKeyLayoutVirtualCode(const LPlatformKeyLayout* layout, unsigned xKeyCode);
// The X key code of a virtual code; 0 when the layout has no such key.
unsigned LPlatformKeyLayoutXKeyCode(const LPlatformKeyLayout* layout, unsigned virtualCode);
// The UTF-16 unit that the key of virtualCode types with the given state; 0 when none (no
// such key, a dead key, a symbol outside the BMP). Special keys give their control
// characters (Return 0x0D, Tab 0x09, Delete 0x08, Escape 0x1B, Forward Delete 0x7F, arrows
// 0x1C-0x1F, Home 0x01, End 0x04, Page Up 0x0B, Page Down 0x0C, Help 0x05, F-keys 0x10,
// keypad Enter 0x03).
uint16_t LPlatformKeyLayoutChar(const LPlatformKeyLayout* layout, unsigned virtualCode, bool shift, bool capsLock);
// The same with the Command key (X's Control) held too: what the key types when its type gives
// Control a level of its own, else its plain output. Command with Shift reads as Shift.
uint16_t LPlatformKeyLayoutCharWithCommand(const LPlatformKeyLayout* layout, unsigned virtualCode, bool shift,
                                           bool capsLock, bool command);
// The first virtual code whose output is ch, searching the unshifted outputs (codes
// ascending) and then the shifted ones; -1 when none.
int LPlatformKeyLayoutCodeForChar(const LPlatformKeyLayout* layout, uint16_t ch);

// The virtual key code of an X key symbol of a special or modifier key; -1 for others.
int LPlatformSpecialKeyCodeForKeySym(unsigned long keySym);
// The virtual key code of an XKB key name (4 characters, "AC01"); -1 for none.
int LPlatformPositionKeyCode(const char name[4]);
// The UTF-16 unit of a key symbol; 0 when it has none.
uint16_t LPlatformKeySymToUTF16(unsigned long keySym);

// Case of the letters that keyboard layouts type (Latin-1, Latin Extended-A, Greek, Cyrillic),
// whatever the C locale; other characters are returned unchanged.
uint16_t LPlatformCharUpper(uint16_t c);
uint16_t LPlatformCharLower(uint16_t c);

// Change notification (see above). One callback; null removes it.
void LPlatformKeyLayoutObserveChanges(void (*callback)());
void LPlatformKeyLayoutPollChanges();

// The modifier mapping into GNUstep's defaults; call before NSApp exists. Also selects the
// in-window menu bar. Safe to call more than once.
void LPlatformKeyboardRegisterDefaults();
