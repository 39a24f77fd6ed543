#include "gui/LListViewLabelEditHandler.h"

#import "cocoa/LCocoaListViewImpl.h"
#import "cocoa/LCocoaListViewManager.h"
#include "gui/LWindow.h"

void LListViewLabelEditHandler::LVLabelEditInit(LWindow& window, int cid)
{
    [[window.ListViewImpl(cid) manager] setEditHandler:this];
}
