// Defaults that make the program look like one of the Linux desktop: no application-icon tile
// of its own (the window manager's task bar shows the program). Written into the argument
// domain, above the user's own defaults; call before the application object exists.
#pragma once

#ifdef __cplusplus
extern "C"
#endif
    void
    LPlatformDesktopRegisterDefaults(void);
