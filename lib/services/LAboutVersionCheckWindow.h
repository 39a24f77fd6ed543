// The Help menu's version check in its modal progress window.
// Interim: the services issues replace this file (the check job and its decisions are in
// LVersionCheck.h); until then the command records its call and asks nothing.
#pragma once

class LWindow;

void LAboutCheckForVersionUpdate(LWindow& window);
