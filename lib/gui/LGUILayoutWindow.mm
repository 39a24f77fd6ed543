#include "gui/LGUILayoutWindow.h"

#import <AppKit/AppKit.h>

bool LGUILayoutControlIsVisible(const LWindow& window, int id)
{
    NSView* view = window.GetControlHandle(id);
    return view && [view superview] && ![view isHiddenOrHasHiddenAncestor];
}

template class LGUILayoutTableTemplate<LWindow>;
template class LGUILayoutRootTableTemplate<LWindow>;
template class LGUILayoutHBoxTemplate<LWindow>;
template class LGUILayoutVBoxTemplate<LWindow>;
