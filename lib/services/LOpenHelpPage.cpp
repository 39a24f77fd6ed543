#include "services/LOpenHelpPage.h"

// The help pages are not installed with this build: asking for one does nothing.
void LOpenHelpPage(NSView* view, const char* page) {
  (void)view;
  (void)page;
}
