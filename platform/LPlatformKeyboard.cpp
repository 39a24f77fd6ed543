/*
 * Translates between X key codes, virtual key codes and UTF-16 characters. A layout is a snapshot,
 * filled key by key through Assign either from the X server's current keyboard map or from a fixed
 * US table, and the query functions only read it; the caller releases it with
 * LPlatformKeyLayoutFree. The server is reached over one private connection, opened on first need
 * and kept in globals. Change events arrive on that connection and are seen only when
 * LPlatformKeyLayoutPollChanges runs, which then calls the registered callback. Existing layouts
 * do not follow a change, so a new copy has to be made.
 */
#include "LPlatformKeyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <string.h>

// One X key code per slot: its symbols without and with Shift in the current group, and with
// Control (the Command key) alone.
struct LPlatformKeyLayout {
    unsigned long sym[256][2];
    unsigned long commandSym[256];
    int16_t virtualCode[256];  // -1 none
    // The reverse of virtualCode. Several X keys may share a virtual code, and the first one
    // assigned is kept here.
    uint8_t xKeyCode[128];     // 0 none
};

namespace {

// Used by two tables: code is a virtual key code in kSpecialKeys and a character in kSpecialChars.
struct SymCode {
    unsigned long sym;
    uint8_t code;
};

// Keys recognised by what they produce, wherever they sit. Left and right modifiers have separate
// codes, while symbols such as XK_Tab and XK_ISO_Left_Tab share one.
const SymCode kSpecialKeys[] = {
    {XK_Return, 0x24},
    {XK_Tab, 0x30},
    {XK_ISO_Left_Tab, 0x30},
    {XK_BackSpace, 0x33},
    {XK_Escape, 0x35},
    {XK_Delete, 0x75},
    {XK_KP_Delete, 0x75},
    {XK_KP_Enter, 0x4C},
    {XK_Help, 0x72},
    {XK_Menu, 0x6E},
    {XK_Num_Lock, 0x47},
    {XK_Home, 0x73},
    {XK_End, 0x77},
    {XK_Prior, 0x74},
    {XK_Next, 0x79},
    {XK_Left, 0x7B},
    {XK_Right, 0x7C},
    {XK_Down, 0x7D},
    {XK_Up, 0x7E},
    {XK_F1, 0x7A},
    {XK_F2, 0x78},
    {XK_F3, 0x63},
    {XK_F4, 0x76},
    {XK_F5, 0x60},
    {XK_F6, 0x61},
    {XK_F7, 0x62},
    {XK_F8, 0x64},
    {XK_F9, 0x65},
    {XK_F10, 0x6D},
    {XK_F11, 0x67},
    {XK_F12, 0x6F},
    {XK_F13, 0x69},
    {XK_F14, 0x6B},
    {XK_F15, 0x71},
    {XK_F16, 0x6A},
    {XK_F17, 0x40},
    {XK_F18, 0x4F},
    {XK_F19, 0x50},
    {XK_F20, 0x5A},
    {0x1008FF13 /* XF86AudioRaiseVolume */, 0x48},
    {0x1008FF11 /* XF86AudioLowerVolume */, 0x49},
    {0x1008FF12 /* XF86AudioMute */, 0x4A},
    // Modifier keys: Ctrl is Command, Alt Option, Super Control (see the header).
    {XK_Control_L, 0x37},
    {XK_Control_R, 0x36},
    {XK_Shift_L, 0x38},
    {XK_Shift_R, 0x3C},
    {XK_Caps_Lock, 0x39},
    {XK_Alt_L, 0x3A},
    {XK_Meta_L, 0x3A},
    {XK_Alt_R, 0x3D},
    {XK_Meta_R, 0x3D},
    {XK_ISO_Level3_Shift, 0x3D},
    {XK_Super_L, 0x3B},
    {XK_Super_R, 0x3E},
};

struct NameCode {
    // Four characters and a terminator, so that strcmp works on the full-length names.
    char name[5];
    uint8_t code;
};

// Keys recognised by their XKB position name, independent of the letters on them: AD01 is 0x0C
// whether the layout types "q" or "a" there.
const NameCode kPositions[] = {
    {"AC01", 0x00},
    {"AC02", 0x01},
    {"AC03", 0x02},
    {"AC04", 0x03},
    {"AC05", 0x05},
    {"AC06", 0x04},
    {"AC07", 0x26},
    {"AC08", 0x28},
    {"AC09", 0x25},
    {"AC10", 0x29},
    {"AC11", 0x27},
    {"AB01", 0x06},
    {"AB02", 0x07},
    {"AB03", 0x08},
    {"AB04", 0x09},
    {"AB05", 0x0B},
    {"AB06", 0x2D},
    {"AB07", 0x2E},
    {"AB08", 0x2B},
    {"AB09", 0x2F},
    {"AB10", 0x2C},
    {"AD01", 0x0C},
    {"AD02", 0x0D},
    {"AD03", 0x0E},
    {"AD04", 0x0F},
    {"AD05", 0x11},
    {"AD06", 0x10},
    {"AD07", 0x20},
    {"AD08", 0x22},
    {"AD09", 0x1F},
    {"AD10", 0x23},
    {"AD11", 0x21},
    {"AD12", 0x1E},
    {"AE01", 0x12},
    {"AE02", 0x13},
    {"AE03", 0x14},
    {"AE04", 0x15},
    {"AE05", 0x17},
    {"AE06", 0x16},
    {"AE07", 0x1A},
    {"AE08", 0x1C},
    {"AE09", 0x19},
    {"AE10", 0x1D},
    {"AE11", 0x1B},
    {"AE12", 0x18},
    {"TLDE", 0x32},
    {"BKSL", 0x2A},
    {"LSGT", 0x0A},
    {"SPCE", 0x31},
    {"KPDL", 0x41},
    {"KPMU", 0x43},
    {"KPAD", 0x45},
    {"KPDV", 0x4B},
    {"KPSU", 0x4E},
    {"KPEQ", 0x51},
    {"KP0", 0x52},
    {"KP1", 0x53},
    {"KP2", 0x54},
    {"KP3", 0x55},
    {"KP4", 0x56},
    {"KP5", 0x57},
    {"KP6", 0x58},
    {"KP7", 0x59},
    {"KP8", 0x5B},
    {"KP9", 0x5C},
};

// What the special keys type (the control characters the framework expects).
const SymCode kSpecialChars[] = {
    {XK_Return, 0x0D},
    {XK_KP_Enter, 0x03},
    {XK_Tab, 0x09},
    {XK_ISO_Left_Tab, 0x09},
    {XK_BackSpace, 0x08},
    {XK_Escape, 0x1B},
    {XK_Delete, 0x7F},
    {XK_KP_Delete, 0x7F},
    {XK_Left, 0x1C},
    {XK_Right, 0x1D},
    {XK_Up, 0x1E},
    {XK_Down, 0x1F},
    {XK_Home, 0x01},
    {XK_End, 0x04},
    {XK_Prior, 0x0B},
    {XK_Next, 0x0C},
    {XK_Help, 0x05},
};

// A layout made by plain new holds indeterminate values, so this must run before the first Assign.
void Clear(LPlatformKeyLayout* l)
{
    memset(l->sym, 0, sizeof l->sym);
    memset(l->commandSym, 0, sizeof l->commandSym);
    // 0 cannot mean "none" here because it is the virtual code of AC01. In xKeyCode it can, since
    // X key codes start at 8.
    for (int i = 0; i < 256; i++)
        l->virtualCode[i] = -1;
    memset(l->xKeyCode, 0, sizeof l->xKeyCode);
}

// Gives X key code kc its symbols and its virtual code (by symbol for special keys, else by
// position name).
void Assign(LPlatformKeyLayout* l, unsigned kc, const char name[4], unsigned long sym0, unsigned long sym1)
{
    if (kc > 255) return;
    l->sym[kc][0] = sym0;
    l->sym[kc][1] = sym1;
    // The default for every key; LPlatformKeyLayoutCopyCurrent replaces it afterwards where
    // Control has its own level.
    l->commandSym[kc] = sym0;
    // The symbol goes first so that a remapped key acts as what it now is: a Caps Lock key that
    // gives XK_Control_L gets 0x37.
    int code = LPlatformSpecialKeyCodeForKeySym(sym0);
    if (code < 0) code = LPlatformPositionKeyCode(name);
    // Keys without a virtual code keep their symbols but stay at -1. The upper bound protects
    // xKeyCode, which has 128 entries.
    if (code < 0 || code > 127) return;
    l->virtualCode[kc] = (int16_t)code;
    // Both callers go through the X key codes in rising order, so the lowest one wins.
    if (l->xKeyCode[code] == 0) l->xKeyCode[code] = (uint8_t)kc;
}

// ---- The server connection (ours, so GNUstep's event stream is left alone) ----

Display* gDisplay = nullptr;
// Records the attempt, not its success: after a failed open, later calls return null without
// trying again.
bool gDisplayTried = false;
// The single event type that all XKB events carry on this connection; set by XkbOpenDisplay.
int gXkbEventBase = 0;
void (*gChangeCallback)() = nullptr;

Display* KeyboardDisplay()
{
    if (gDisplayTried) return gDisplay;
    gDisplayTried = true;
    int major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0, error = 0;
    gDisplay = XkbOpenDisplay(nullptr, &gXkbEventBase, &error, &major, &minor, &reason);
    if (gDisplay == nullptr) return nullptr;
    unsigned mapMask = XkbNewKeyboardNotifyMask | XkbMapNotifyMask | XkbStateNotifyMask;
    // The third argument names the events to change and the fourth those to turn on. State events
    // are in the first only, so they are switched off here, and the next call turns them on for
    // group changes alone. Pressing Shift therefore causes no event.
    XkbSelectEvents(gDisplay, XkbUseCoreKbd, mapMask, XkbNewKeyboardNotifyMask | XkbMapNotifyMask);
    XkbSelectEventDetails(gDisplay, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask, XkbGroupStateMask);
    // Sends the selection at once; otherwise it could wait in the output buffer and changes before
    // the next request would be missed.
    XFlush(gDisplay);
    return gDisplay;
}

}  // namespace

// Returns -1 for symbols outside the table, NoSymbol included, which lets Assign go on to the
// position name.
int LPlatformSpecialKeyCodeForKeySym(unsigned long keySym)
{
    for (const SymCode& s : kSpecialKeys)
        if (s.sym == keySym) return s.code;
    return -1;
}

int LPlatformPositionKeyCode(const char name[4])
{
    // XKB names fill up to four bytes and have no terminator when they use all four. The zeroed
    // fifth byte supplies it.
    char n[5] = {0};
    memcpy(n, name, 4);
    for (const NameCode& p : kPositions)
        if (strcmp(p.name, n) == 0) return p.code;
    return -1;
}

uint16_t LPlatformKeySymToUTF16(unsigned long s)
{
    // Printable Latin-1 symbols have the value of their character.
    if ((s >= 0x20 && s <= 0x7E) || (s >= 0xA0 && s <= 0xFF)) return (uint16_t)s;
    // X encodes other Unicode characters as 0x01000000 plus the code point, so 0x01000416 gives
    // 0x0416. The upper limit keeps the result within one UTF-16 unit.
    if (s >= 0x01000000 && s <= 0x0100FFFF) return (uint16_t)(s - 0x01000000);
    if (s >= XK_KP_0 && s <= XK_KP_9) return (uint16_t)('0' + (s - XK_KP_0));
    switch (s) {
    case XK_KP_Space: return ' ';
    case XK_KP_Multiply: return '*';
    case XK_KP_Add: return '+';
    case XK_KP_Separator: return ',';
    case XK_KP_Subtract: return '-';
    case XK_KP_Decimal: return '.';
    case XK_KP_Divide: return '/';
    case XK_KP_Equal: return '=';
    case XK_EuroSign: return 0x20AC;
    }
    for (const SymCode& c : kSpecialChars)
        if (c.sym == s) return c.code;
    // All function keys type the same character, so only their virtual codes tell them apart. Any
    // symbol not handled by now gives 0, no character.
    if (s >= XK_F1 && s <= XK_F35) return 0x10;
    return 0;
}

// Returns null when there is no display, map or key names; otherwise the caller owns the layout.
LPlatformKeyLayout* LPlatformKeyLayoutCopyCurrent()
{
    Display* d = KeyboardDisplay();
    if (d == nullptr) return nullptr;
    XkbDescPtr xkb = XkbGetMap(d, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    if (xkb == nullptr) return nullptr;
    // XkbGetMap does not bring the key names, which Assign needs for the position lookup, so they
    // are fetched into the same description.
    if (XkbGetNames(d, XkbKeyNamesMask, xkb) != Success || xkb->names == nullptr || xkb->names->keys == nullptr) {
        XkbFreeKeyboard(xkb, 0, True);
        return nullptr;
    }
    XkbStateRec state;
    // Falls back to the first group when the state cannot be read.
    int group = XkbGetState(d, XkbUseCoreKbd, &state) == Success ? state.group : 0;
    LPlatformKeyLayout* l = new LPlatformKeyLayout;
    Clear(l);
    for (int kc = xkb->min_key_code; kc <= xkb->max_key_code && kc < 256; kc++) {
        int groups = XkbKeyNumGroups(xkb, kc);
        unsigned long syms[2] = {NoSymbol, NoSymbol};
        if (groups > 0) {
            // A key may have fewer groups than the keyboard, so the active one wraps round: group
            // 1 on a key with a single group gives 1 % 1 = 0.
            int g = group % groups;
            int width = XkbKeyGroupWidth(xkb, kc, g);
            for (int level = 0; level < 2 && level < width; level++)
                syms[level] = XkbKeySymEntry(xkb, kc, level, g);
            // A group with one level, as Return usually has, gives the same symbol with Shift.
            // Without this the shifted slot would stay NoSymbol.
            if (width == 1) syms[1] = syms[0];
        }
        Assign(l, (unsigned)kc, xkb->names->keys[kc].name, syms[0], syms[1]);
        // A key type may give Control a level of its own (a layout that changes under Command).
        KeySym underControl = NoSymbol;
        // Receives the modifiers the key's type looks at. The symbol counts as a Command symbol
        // only if Control is among them; otherwise the unshifted one stored by Assign stands. This
        // has to follow Assign, which writes the same slot.
        unsigned int consumed = 0;
        if (groups > 0 && XkbTranslateKeyCode(xkb, (KeyCode)kc, XkbBuildCoreState(ControlMask, group), &consumed, &underControl) &&
            underControl != NoSymbol && (consumed & ControlMask))
            l->commandSym[kc] = underControl;
    }
    XkbFreeNames(xkb, XkbKeyNamesMask, True);
    XkbFreeKeyboard(xkb, 0, True);
    return l;
}

// Needs no X server, so it never returns null. The caller owns the result.
LPlatformKeyLayout* LPlatformKeyLayoutCopyUS()
{
    struct Row {
        unsigned kc;
        // LPlatformPositionKeyCode copies four bytes whatever the name's length, so shorter names
        // are padded with NULs in the table.
        const char* name;
        unsigned long s0, s1;
    };
    static const Row rows[] = {
        {9, "ESC\0", XK_Escape, XK_Escape},
        {10, "AE01", '1', '!'},
        {11, "AE02", '2', '@'},
        {12, "AE03", '3', '#'},
        {13, "AE04", '4', '$'},
        {14, "AE05", '5', '%'},
        {15, "AE06", '6', '^'},
        {16, "AE07", '7', '&'},
        {17, "AE08", '8', '*'},
        {18, "AE09", '9', '('},
        {19, "AE10", '0', ')'},
        {20, "AE11", '-', '_'},
        {21, "AE12", '=', '+'},
        {22, "BKSP", XK_BackSpace, XK_BackSpace},
        {23, "TAB\0", XK_Tab, XK_ISO_Left_Tab},
        {24, "AD01", 'q', 'Q'},
        {25, "AD02", 'w', 'W'},
        {26, "AD03", 'e', 'E'},
        {27, "AD04", 'r', 'R'},
        {28, "AD05", 't', 'T'},
        {29, "AD06", 'y', 'Y'},
        {30, "AD07", 'u', 'U'},
        {31, "AD08", 'i', 'I'},
        {32, "AD09", 'o', 'O'},
        {33, "AD10", 'p', 'P'},
        {34, "AD11", '[', '{'},
        {35, "AD12", ']', '}'},
        {36, "RTRN", XK_Return, XK_Return},
        {37, "LCTL", XK_Control_L, XK_Control_L},
        {38, "AC01", 'a', 'A'},
        {39, "AC02", 's', 'S'},
        {40, "AC03", 'd', 'D'},
        {41, "AC04", 'f', 'F'},
        {42, "AC05", 'g', 'G'},
        {43, "AC06", 'h', 'H'},
        {44, "AC07", 'j', 'J'},
        {45, "AC08", 'k', 'K'},
        {46, "AC09", 'l', 'L'},
        {47, "AC10", ';', ':'},
        {48, "AC11", '\'', '"'},
        {49, "TLDE", '`', '~'},
        {50, "LFSH", XK_Shift_L, XK_Shift_L},
        {51, "BKSL", '\\', '|'},
        {52, "AB01", 'z', 'Z'},
        {53, "AB02", 'x', 'X'},
        {54, "AB03", 'c', 'C'},
        {55, "AB04", 'v', 'V'},
        {56, "AB05", 'b', 'B'},
        {57, "AB06", 'n', 'N'},
        {58, "AB07", 'm', 'M'},
        {59, "AB08", ',', '<'},
        {60, "AB09", '.', '>'},
        {61, "AB10", '/', '?'},
        {62, "RTSH", XK_Shift_R, XK_Shift_R},
        {64, "LALT", XK_Alt_L, XK_Meta_L},
        {65, "SPCE", ' ', ' '},
        {66, "CAPS", XK_Caps_Lock, XK_Caps_Lock},
        {67, "FK01", XK_F1, XK_F1},
        {68, "FK02", XK_F2, XK_F2},
        {69, "FK03", XK_F3, XK_F3},
        {70, "FK04", XK_F4, XK_F4},
        {71, "FK05", XK_F5, XK_F5},
        {72, "FK06", XK_F6, XK_F6},
        {73, "FK07", XK_F7, XK_F7},
        {74, "FK08", XK_F8, XK_F8},
        {75, "FK09", XK_F9, XK_F9},
        {76, "FK10", XK_F10, XK_F10},
        {77, "NMLK", XK_Num_Lock, XK_Num_Lock},
        {95, "FK11", XK_F11, XK_F11},
        {96, "FK12", XK_F12, XK_F12},
        {104, "KPEN", XK_KP_Enter, XK_KP_Enter},
        {105, "RCTL", XK_Control_R, XK_Control_R},
        {108, "RALT", XK_Alt_R, XK_Meta_R},
        {110, "HOME", XK_Home, XK_Home},
        {111, "UP\0\0", XK_Up, XK_Up},
        {112, "PGUP", XK_Prior, XK_Prior},
        {113, "LEFT", XK_Left, XK_Left},
        {114, "RGHT", XK_Right, XK_Right},
        {115, "END\0", XK_End, XK_End},
        {116, "DOWN", XK_Down, XK_Down},
        {117, "PGDN", XK_Next, XK_Next},
        {119, "DELE", XK_Delete, XK_Delete},
        {121, "MUTE", 0x1008FF12, 0x1008FF12},
        {122, "VOL-", 0x1008FF11, 0x1008FF11},
        {123, "VOL+", 0x1008FF13, 0x1008FF13},
        {133, "LWIN", XK_Super_L, XK_Super_L},
        {134, "RWIN", XK_Super_R, XK_Super_R},
        {135, "COMP", XK_Menu, XK_Menu},
        {146, "HELP", XK_Help, XK_Help},
    };
    LPlatformKeyLayout* l = new LPlatformKeyLayout;
    Clear(l);
    for (const Row& r : rows)
        Assign(l, r.kc, r.name, r.s0, r.s1);
    return l;
}

void LPlatformKeyLayoutFree(LPlatformKeyLayout* layout) { delete layout; }

int LPlatformKeyLayoutVirtualCode(const LPlatformKeyLayout* layout, unsigned xKeyCode)
{
    // X key codes above 255 and a null layout answer the same -1 as a key without a virtual code.
    if (layout == nullptr || xKeyCode > 255) return -1;
    return layout->virtualCode[xKeyCode];
}

unsigned LPlatformKeyLayoutXKeyCode(const LPlatformKeyLayout* layout, unsigned virtualCode)
{
    // 0 stands for a null layout, a code out of range and a virtual code no key has.
    if (layout == nullptr || virtualCode > 127) return 0;
    return layout->xKeyCode[virtualCode];
}

uint16_t LPlatformKeyLayoutChar(const LPlatformKeyLayout* layout, unsigned virtualCode, bool shift, bool capsLock)
{
    return LPlatformKeyLayoutCharWithCommand(layout, virtualCode, shift, capsLock, false);
}

uint16_t LPlatformKeyLayoutCharWithCommand(const LPlatformKeyLayout* layout, unsigned virtualCode, bool shift,
                                           bool capsLock, bool command)
{
    // Also covers a null layout, which yields 0 here before layout is read.
    unsigned kc = LPlatformKeyLayoutXKeyCode(layout, virtualCode);
    if (kc == 0) return 0;
    // Command changes the symbol only without Shift; with both held the shifted symbol is used.
    unsigned long sym = command && !shift ? layout->commandSym[kc] : layout->sym[kc][shift ? 1 : 0];
    // A key with nothing in the chosen slot types its unshifted character.
    if (sym == NoSymbol) sym = layout->sym[kc][0];
    uint16_t c = LPlatformKeySymToUTF16(sym);
    // Caps Lock gives capitals whatever Shift does.
    if (capsLock) c = LPlatformCharUpper(c);
    return c;
}

// Covers Latin-1, Latin Extended-A, Greek and Cyrillic by their fixed distances; any other
// character comes back unchanged.
uint16_t LPlatformCharUpper(uint16_t c)
{
    if (c >= 'a' && c <= 'z') return (uint16_t)(c - 32);
    if (c < 0xE0) return c;
    // 0xF7 is the division sign, in the middle of the lower-case letters but not one. The capital
    // of 0xFF lies outside Latin-1 and is handled next.
    if (c <= 0xFE) return c == 0xF7 ? c : (uint16_t)(c - 32);
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // Latin Extended-A alternates capital and small letter, mostly with the capital even:
        // 0x101 becomes 0x100. In these two runs the capital is odd, so 0x13A becomes 0x139;
        // oddLower is true for them. The characters excluded above do not fit the pairing.
        bool oddLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddLower ? (c & 1) == 0 : (c & 1) == 1) return (uint16_t)(c - 1);
        return c;
    }
    // 0x3C2 is the final sigma; subtracting 32 would give 0x3A2, which is no letter.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return (uint16_t)(c - 32);
    if (c >= 0x430 && c <= 0x44F) return (uint16_t)(c - 32);
    // These Cyrillic letters lie 80 from their capitals, not 32: 0x451 becomes 0x401.
    if (c >= 0x450 && c <= 0x45F) return (uint16_t)(c - 80);
    return c;
}

// The reverse of LPlatformCharUpper over the same ranges, with capitals tested instead.
uint16_t LPlatformCharLower(uint16_t c)
{
    if (c >= 'A' && c <= 'Z') return (uint16_t)(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return (uint16_t)(c + 32);
    // Must precede the range below, where 0x178 would count as an even capital and become 0x179.
    if (c == 0x178) return 0xFF;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        bool oddLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // Here the odd character is the capital in the oddLower runs: 0x139 becomes 0x13A, while
        // elsewhere 0x100 becomes 0x101.
        if (oddLower ? (c & 1) == 1 : (c & 1) == 0) return (uint16_t)(c + 1);
        return c;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return (uint16_t)(c + 32);
    if (c >= 0x410 && c <= 0x42F) return (uint16_t)(c + 32);
    if (c >= 0x400 && c <= 0x40F) return (uint16_t)(c + 80);
    return c;
}

int LPlatformKeyLayoutCodeForChar(const LPlatformKeyLayout* layout, uint16_t ch)
{
    // 0 is refused because symbols that type nothing also translate to 0 and would match.
    if (layout == nullptr || ch == 0) return -1;
    // All keys are tried without Shift before any with it, so a directly typed character wins;
    // within a level the lowest virtual code does. In the US layout "+" is found only in the
    // second pass, at 0x18. The result does not say which level matched.
    for (int level = 0; level < 2; level++)
        for (unsigned code = 0; code < 128; code++) {
            unsigned kc = layout->xKeyCode[code];
            if (kc != 0 && LPlatformKeySymToUTF16(layout->sym[kc][level]) == ch) return (int)code;
        }
    return -1;
}

// Keeps one callback: a new one replaces the old, and null stops the calls. Opening the connection
// here starts event selection, without which polling has nothing to read.
void LPlatformKeyLayoutObserveChanges(void (*callback)())
{
    gChangeCallback = callback;
    KeyboardDisplay();
}

void LPlatformKeyLayoutPollChanges()
{
    // Reads the global directly, so polling never opens a connection itself.
    Display* d = gDisplay;
    if (d == nullptr) return;
    bool changed = false;
    // XPending keeps XNextEvent from blocking. The queue is emptied first, so a burst of changes
    // leads to one callback.
    while (XPending(d) > 0) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == gXkbEventBase) changed = true;
    }
    if (changed && gChangeCallback != nullptr) gChangeCallback();
}
