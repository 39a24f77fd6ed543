# The maker's web endpoints: base URLs (scheme, host, optional port; no trailing '/') fixed at
# build time. The defaults end in .invalid, so that a build reaches no host nobody configured.
# A run can replace them with the file named by RAVELIN_FTP_ENDPOINTS (lib/services/LTarvoEndpoints.h).
set(RAVELIN_TARVO_WEB_MAIN "https://www.tarvosoftware.invalid" CACHE STRING "The maker's main web host")
set(RAVELIN_TARVO_WEB_SECOND "https://software.tarvosoftware.invalid" CACHE STRING "The maker's second web host")
set(RAVELIN_TARVO_SECURE "https://secure.tarvosoftware.invalid" CACHE STRING "The maker's secure host")
set(RAVELIN_TARVO_HELP "https://help.tarvosoftware.invalid" CACHE STRING "The maker's help host")
set(RAVELIN_TARVO_UPDATE "https://update.tarvosoftware.invalid" CACHE STRING "The maker's update host")
set(RAVELIN_TARVO_REPORT "https://report.tarvosoftware.invalid" CACHE STRING "The maker's report host")
set(RAVELIN_TARVO_SEARCH "https://search.tarvosoftware.invalid" CACHE STRING "The maker's search host")
set(RAVELIN_TARVO_CRASH_UPLOAD "https://crash.tarvosoftware.invalid:120" CACHE STRING "The maker's crash-upload server")
set(RAVELIN_TARVO_DOWNLOAD_1 "https://download.tarvosoftware.invalid" CACHE STRING "The maker's first download host")
set(RAVELIN_TARVO_DOWNLOAD_2 "https://download2.tarvosoftware.invalid" CACHE STRING "The maker's second download host")
set(RAVELIN_SHARE_FACEBOOK "https://www.facebook.invalid" CACHE STRING "The first share service's host")
set(RAVELIN_SHARE_FACEBOOK_HOME "https://www.facebook.invalid/" CACHE STRING "The first share service's home page (the share dialog's return address)")
set(RAVELIN_SHARE_TWITTER "https://twitter.invalid" CACHE STRING "The second share service's host")
set(RAVELIN_SHARE_LINKEDIN "https://www.linkedin.invalid" CACHE STRING "The third share service's host")
set(RAVELIN_SHARE_FACEBOOK_APP_ID "100000000000000" CACHE STRING "The maker's application id at the first share service")
set(RAVELIN_SHARE_FACEBOOK_PAGE "https://www.facebook.invalid/tarvosoftware" CACHE STRING "The maker's page at the first share service")
set(RAVELIN_SHARE_TWITTER_PAGE "https://twitter.invalid/tarvosoftware" CACHE STRING "The maker's page at the second share service")
set(RAVELIN_TRACKING_PCLASS "ftp" CACHE STRING "The product-class word of the tracking query")

configure_file(${CMAKE_CURRENT_LIST_DIR}/LTarvoEndpointsBuild.h.in
               ${CMAKE_BINARY_DIR}/generated/services/LTarvoEndpointsBuild.h @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated)
