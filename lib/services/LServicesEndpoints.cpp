/*
 * Holds the default addresses in writable buffers of at most 259 characters.
 */
#include "services/LServicesEndpoints.h"

char LServicesEndpoints::szSecondWebHost[260] = "www2.ravelinftp.invalid";
char LServicesEndpoints::szCrashUploadURL[260] = "https://crash-upload.ravelinftp.invalid/minidumpupload";
