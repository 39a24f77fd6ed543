// LGuiFont: a font of the framework (a retained platform font, sized in device pixels where the
// framework says so) with its system, underline and strike-through flags; the font-size ratio
// by which every font size and text measure of the framework is scaled.
#pragma once

#ifdef __OBJC__
#import <AppKit/AppKit.h>
#endif

#include "gui/LGuiObjCTypes.h"

#ifdef __OBJC__
@class NSFont;
#else
class NSFont;
#endif

// The system font's line height over its point size, measured once (17/13 when it cannot be
// measured; that answer is not cached).
float LMacFontSizeGetRatio();
// Average character width and line height of the system font at its size, in points.
void LMacCharacterSize(float& width, float& height);

// A style of a font made from a control: 0 as the control's font has it, 2 on, else off.
typedef int LFontStyleValue;

class LGuiFont {
public:
    // The system font (bold or regular) of delta / ratio + the view's backing scale x the system
    // font size.
    static LGuiFont CreateFromDialog(NSView* view, int delta, bool bold, bool underline);
    // The family of the control's font at its size + delta / ratio; without a view, the system
    // font at the system size + delta / ratio.
    static LGuiFont CreateFromControl(NSView* view, int delta, bool bold, bool underline);
    // The family (null or empty: the system font) at the control's font size x factor; each
    // style from its tri-state.
    static LGuiFont CreateFromControl(NSView* view, float factor, const char* family, LFontStyleValue bold,
                                      LFontStyleValue italic, LFontStyleValue underline, LFontStyleValue strike);

    LGuiFont() {}
    LGuiFont(const LGuiFont& other);
    LGuiFont& operator=(const LGuiFont& other);
    ~LGuiFont();

    // Releases the held font and makes a new one: the face by family, else by name; a null,
    // empty or unknown face gives the system font (bold or label font, italic by conversion).
    // weight 0 leaves the weight alone. Returns the new font (held; nil when none).
    NSFont* CocoaFontCreate(const char* face, float size, bool bold, bool italic, int weight);
    void Release();

    NSFont* font = nullptr;  // retained
    bool bSystem = false;
    bool bUnderline = false;
    bool bStrikeThrough = false;
};
