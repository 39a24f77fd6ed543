// LKeyHandler: the keyboard interface of a window or view, the standard shortcuts every
// window gets, and the modifier tracking.
//
// The views call the four operations (each answers true when it used the key): on a key-down
// the view stores the key in KeyDown and calls EvKeyRepeat for an auto-repeat, else
// EvKeyDown; a key not used and without Command then reaches EvChar as the low byte of the
// typed character. Modifier changes come through EvKeyFlagsChanged. Main thread only.
#pragma once

#include <stddef.h>

#include "gui/LKey.h"
#include "gui/LGuiObjCTypes.h"

class LWindow;

class LKeyHandler {
public:
    virtual bool EvChar(char) { return false; }
    virtual bool EvKeyDown(LKey) { return false; }
    virtual bool EvKeyRepeat(LKey) { return false; }
    virtual bool EvKeyUp(LKey) { return false; }

    // The first row whose value equals the key's sends its command (SendCommand); otherwise
    // the standard shortcuts (Command+, 'pref', Command+H 'hide', Command+Option+H 'hido',
    // Command+M 'mini', Command+Option+M 'mina', Command+Q 'quit', Command+W 'not!',
    // Command+Shift+/ CmHelp(), Delete and Command+Delete swapped through the table, Escape
    // 'not!' in a modal panel). True when something was sent or called.
    static bool MapKeyToCommand(LWindow& window, LKey key, const LKeyToCommandMap* table, unsigned long count);

    // Reads the event's modifiers into KeyDown and reports the first change (Command, Shift,
    // Option, Control) as EvKeyDown or EvKeyUp of the bare modifier; false when none.
    bool EvKeyFlagsChanged(NSEvent* event);
    // The same from modifier bits (LKey's) and the Caps Lock state.
    bool EvKeyFlagsChanged(uint32_t modifiers, bool capsLock);

    // The key is down with exactly these modifiers, or it is a bare modifier that is held.
    static bool IsKeyPressed(LKey key);
    // As above against the given modifier state (LKey bits).
    static bool IsKeyPressed(LKey key, uint32_t currentModifiers);

    // The key last pressed while it is down (value and Caps Lock), else the modifiers alone.
    static inline LKey KeyDown;
};

// A window that is also a key handler: the standard shortcuts only.
template <class Base>
class LMacKeyDialog : public Base, public LKeyHandler {
public:
    bool EvKeyDown(LKey key) override { return MapKeyToCommand(*this, key, nullptr, 0); }
};

// The modifier bits (LKey's) of AppKit modifier flags.
uint32_t LKeyModifiersFromFlags(unsigned long flags);
