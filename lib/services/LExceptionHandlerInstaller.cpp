/*
 * Passes this program's fixed name, identifier and version to the platform's crash capture.
 */
#include "services/LExceptionHandlerInstaller.h"

#include "LPlatformCrashCapture.h"

bool LExceptionHandlerInstaller::LMachExceptionHandlerInstall()
{
    return LPlatformCrashCaptureInstall("RavelinFTP", "com.tarvosoftware.ravelinftp", "5.00");
}
