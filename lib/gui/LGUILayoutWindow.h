// The layout templates over the library's window type.
#pragma once

#include "gui/LGUILayoutTableTemplate.h"
#include "gui/LWindow.h"

// The control's view exists, sits in a view hierarchy and neither it nor an ancestor is hidden.
bool LGUILayoutControlIsVisible(const LWindow& window, int id);

extern template class LGUILayoutTableTemplate<LWindow>;
extern template class LGUILayoutRootTableTemplate<LWindow>;
extern template class LGUILayoutHBoxTemplate<LWindow>;
extern template class LGUILayoutVBoxTemplate<LWindow>;
