// The maker's web endpoints the services reach. Their hosts are not known to this build, so the
// defaults are under ".invalid" and reach nothing; tests point them at a local server.
#pragma once

struct LServicesEndpoints {
    // Host (and optional ":port") of the maker's second web host; pages open over https.
    static char szSecondWebHost[260];
    // The crash-upload address; only an https address is used.
    static char szCrashUploadURL[260];
};
