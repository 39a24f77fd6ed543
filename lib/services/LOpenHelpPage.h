// Opens a page of the program's help for the window of view.
#pragma once

#ifdef __OBJC__
@class NSView;
#else
class NSView;
#endif

void LOpenHelpPage(NSView* view, const char* page);
