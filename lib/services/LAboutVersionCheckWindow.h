// The version check's windows: the check job in its progress window, the alerts and the
// choice dialog, for the About box's check and for the start-up check (LVersionCheck.h holds
// the job and the decisions). Main thread. Objective-C++ callers and C++ callers alike.
#pragma once

class LWindow;

// The About box's check over window: the job in "Checking for Updates", then the answer's
// alerts, the newsletter page and the "Follow Tarvo Software Releases" choices.
void LAboutCheckForVersionUpdate(LWindow& window);
// Gives the start-up check its windows: the job in a progress window without a parent, the
// alerts and the choice dialog. Called once the application object exists.
void LVersionCheckUseWindows();
