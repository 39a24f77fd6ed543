// Handlers of a tree view: the end of an in-place edit, and the drag of rows.
#pragma once

#include "gui/LGuiObjCTypes.h"

#ifdef __OBJC__
@class LCocoaOutlineViewNode;
#else
class LCocoaOutlineViewNode;
#endif

class LTreeViewLabelEditHandler {
public:
    virtual ~LTreeViewLabelEditHandler() {}
    virtual void EvTVLabelEditFinish(int treeId, LCocoaOutlineViewNode* node, const char* newText) = 0;
};

class LTreeViewDragHandler {
public:
    virtual ~LTreeViewDragHandler() {}
};
