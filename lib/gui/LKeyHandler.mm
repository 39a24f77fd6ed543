#import <AppKit/AppKit.h>

#include "gui/LKeyHandler.h"

#include "gui/LCommandCodes.h"
#include "gui/LWindow.h"

uint32_t LKeyModifiersFromFlags(unsigned long m)
{
    uint32_t bits = 0;
    if (m & NSCommandKeyMask) bits |= LKey::kCommand;
    if (m & NSShiftKeyMask) bits |= LKey::kShift;
    if (m & NSAlternateKeyMask) bits |= LKey::kOption;
    if (m & NSControlKeyMask) bits |= LKey::kControl;
    return bits;
}

namespace {

struct Standard {
    uint32_t value;
    int command;
};

const Standard kStandard[] = {
    {0x1002C, kCmdPreferences},
    {0x10048, kCmdHide},
    {0x90048, kCmdHideOthers},
    {0x1004D, kCmdMinimize},
    {0x9004D, kCmdMinimizeAll},
    {0x10051, kCmdQuit},
    {0x10057, kCmdCancel},
};

bool IsModalPanel(LWindow& window)
{
    NSWindow* w = window.cocoaWindow;
    return w != nil && [w level] == NSModalPanelWindowLevel;
}

}  // namespace

bool LKeyHandler::MapKeyToCommand(LWindow& window, LKey key, const LKeyToCommandMap* table, unsigned long count)
{
    if (table == nullptr) count = 0;
    for (unsigned long i = 0; i < count; i++)
        if (table[i].key.value == key.value) {
            window.SendCommand(table[i].command);
            return true;
        }
    for (const Standard& s : kStandard)
        if (s.value == key.value) {
            window.SendCommand(s.command);
            return true;
        }
    switch (key.value) {
    case 0x3002F:
        window.CmHelp();
        return true;
    case (uint32_t)kLKeyDelete << 24:
        for (unsigned long i = 0; i < count; i++)
            if (table[i].key.value == (((uint32_t)kLKeyDelete << 24) | LKey::kCommand)) {
                window.SendCommand(table[i].command);
                return true;
            }
        return false;
    case ((uint32_t)kLKeyDelete << 24) | LKey::kCommand:
        for (unsigned long i = count; i > 0; i--)
            if (table[i - 1].key.value == (uint32_t)kLKeyDelete << 24) {
                window.SendCommand(table[i - 1].command);
                return true;
            }
        return false;
    case (uint32_t)kLKeyEscape << 24:
        if (!IsModalPanel(window)) return false;
        window.SendCommand(kCmdCancel);
        return true;
    }
    return false;
}

bool LKeyHandler::EvKeyFlagsChanged(NSEvent* event)
{
    NSUInteger m = [event modifierFlags];
    return EvKeyFlagsChanged(LKeyModifiersFromFlags(m), (m & NSAlphaShiftKeyMask) != 0);
}

bool LKeyHandler::EvKeyFlagsChanged(uint32_t modifiers, bool capsLock)
{
    uint32_t before = KeyDown.value & LKey::kModifierMask;
    if (capsLock) KeyDown.capsLock = 1;
    KeyDown.value = (KeyDown.value & ~LKey::kModifierMask) | modifiers;
    static const uint32_t kOrder[] = {LKey::kCommand, LKey::kShift, LKey::kOption, LKey::kControl};
    for (uint32_t bit : kOrder) {
        if ((before & bit) == (modifiers & bit)) continue;
        LKey bare(bit);
        return (modifiers & bit) ? EvKeyDown(bare) : EvKeyUp(bare);
    }
    return false;
}

bool LKeyHandler::IsKeyPressed(LKey key, uint32_t current)
{
    KeyDown.value = (KeyDown.value & ~LKey::kModifierMask) | current;
    if (key.value == KeyDown.value) return true;
    switch (key.value) {
    case LKey::kCommand:
    case LKey::kShift:
    case LKey::kOption:
    case LKey::kControl:
        return (current & key.value) != 0;
    }
    return false;
}

bool LKeyHandler::IsKeyPressed(LKey key)
{
    return IsKeyPressed(key, LKeyModifiersFromFlags([NSEvent modifierFlags]));
}
