// Included by every back-end header: a program that names any back-end class takes in the
// whole back end (LCocoaLinkAll.mm), which the GUI framework's library, read after this one
// by the linker, relies on.
#pragma once

extern "C" void LCocoaBackEndLinkAll(void);
static __attribute__((used)) void (*const kLCocoaBackEndLinkAllRef)(void) = &LCocoaBackEndLinkAll;
