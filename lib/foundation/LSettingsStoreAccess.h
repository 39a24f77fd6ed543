// The platform store behind a settings scope, for the settings code of the library.
#pragma once

#include "foundation/LSettings.h"

class LPreferencesStore;

// The application's store for scope (problems it meets are reported to the log); null when the
// configuration folder cannot be named.
LPreferencesStore* _LSettingsGetStore(LSettingsScope scope);
