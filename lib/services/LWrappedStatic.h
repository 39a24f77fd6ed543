// A static text that wraps at its width. The framework styles a static's text before it applies
// the wrap flag, so the text is set again once the wrap is on.
#pragma once

#include "gui/LControlFlags.h"
#include "gui/LWindow.h"

inline void LAddWrappedStatic(LWindow& window, int id, const char* text)
{
    LStaticFlags flags;
    window.AddStatic(id, text, flags);
    window.SetStaticText(id, "");
    window.SetStaticText(id, text);
}
