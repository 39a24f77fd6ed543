// Drags from other X applications. GNUstep's back end hears their XDND messages, but the drag
// pasteboard it hands to views stays without types (the pasteboard server's X drag bridge learns
// nothing of a foreign drag), so every view refuses the drop. At the first event of such a drag
// (the back end may hand on positions before the enter), its text/uri-list is read from the
// source and put on the drag pasteboard as file names; a drag without files leaves it empty.
#pragma once

#ifdef __OBJC__
@class NSEvent;
#else
class NSEvent;
#endif

// Called for every event before it is sent; acts on the first event of each foreign drag. True
// when the event must not be sent (a foreign drag's enter that came after its positions).
bool LPlatformXDragSeeEvent(NSEvent* event);
