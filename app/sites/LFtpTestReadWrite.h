// The connection test of a site: logs on, changes to the start folder, lists it, uploads a small
// file under a free name and deletes it, in a progress window "FTP Connection Test"; its report
// then shows in the alert "FTP Connection Test Results".
#pragma once

#include "gui/LGuiObjCTypes.h"

// server: "host" or "host:port". Returns the job's result (0 ran, 1 stopped, 2 not run).
int LFtpTestReadWrite(NSView* parentView, const char* server, const char* user, const char* password,
                      const char* remoteFolder, bool secure, bool implicit);
