// Starting a program as the user, without waiting for it.
#pragma once

// Starts path with the arguments { path, argument } (argument null: none). True when it was
// started; a detached thread collects it when it ends.
bool LInstallProcessRunNonElevated(const char* path, const char* argument);
