// The site property sheet for a new site, as the main window opens it (the connect menu's
// "New Site ..." and the setup wizard).
#pragma once

class LWindow;

// The site property sheet for a new site over owner's view: true and the saved label (260 bytes)
// when one was made.
bool MainDialogNewSiteSheet(LWindow* owner, char* label);
