// Shows a folder in the desktop's file manager: xdg-open on the folder, by argument vector, not
// waited for. A stand-in until the services layer offers the full form, which supersedes it.
#pragma once

// False when the folder is empty or xdg-open could not be started.
bool LRevealInFinder(const char* folder);
