// The maker's web endpoints and the share services' addresses: base URLs without a trailing
// '/' ("https://update.tarvosoftware.invalid"), fixed by the build (cmake/TarvoEndpoints.cmake).
//
// A run replaces any of them with the file named by the environment variable
// RAVELIN_FTP_ENDPOINTS, which the program's own second processes inherit. One setting a line:
//   name = value          (blanks around both are dropped; '#' starts a comment line)
// The names are those of kLTarvoEndpointNames. A URL value must begin with "https://" and hold no
// blank, quote or control character; the application id holds letters and digits only. A line
// that breaks these rules, an unknown name or a file that cannot be read is logged and changes
// nothing. The file is read once, at the first use.
#pragma once

enum LTarvoEndpoint {
    kLTarvoWebMain,      // the maker's main web host
    kLTarvoWebSecond,    // its second web host
    kLTarvoSecure,       // its secure host (referral data, thank-you pages of referred installs)
    kLTarvoHelp,         // its help host
    kLTarvoUpdate,       // its update host (version file)
    kLTarvoReport,       // its report host
    kLTarvoSearch,       // its site search
    kLTarvoCrashUpload,  // its crash-upload server
    kLTarvoDownload1,    // its two download hosts
    kLTarvoDownload2,
    kLTarvoShareFacebook,      // the share services' hosts
    kLTarvoShareFacebookHome,  // the first service's home page (a whole URL)
    kLTarvoShareTwitter,
    kLTarvoShareLinkedIn,
    kLTarvoShareFacebookAppId,  // the maker's application id there (not a URL)
    kLTarvoShareFacebookPage,   // the maker's pages there (whole URLs)
    kLTarvoShareTwitterPage,
    kLTarvoEndpointCount
};

// "web-main", "web-second", "secure", "help", "update", "report", "search", "crash-upload",
// "download-1", "download-2", "facebook", "facebook-home", "twitter", "linkedin",
// "facebook-app-id", "facebook-page", "twitter-page".
extern const char* const kLTarvoEndpointNames[kLTarvoEndpointCount];

// The current value; never null. Thread-safe.
const char* LTarvoEndpointGet(LTarvoEndpoint which);
// The build's value, whatever the override file says.
const char* LTarvoEndpointGetBuilt(LTarvoEndpoint which);
// Reads the override file again (tests that change RAVELIN_FTP_ENDPOINTS). Not to be called
// while another thread uses the values.
void LTarvoEndpointsReload();

// The product-class word of the tracking query (a build setting).
const char* LTarvoTrackingProductClass();
