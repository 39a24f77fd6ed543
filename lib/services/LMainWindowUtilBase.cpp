/*
 * Prepares the product's home page address in plain and percent-encoded form when the window
 * object is built, and forwards feedback text and close-time events to the services' calls.
 */
#include "services/LMainWindowUtilBase.h"

#include <stdio.h>
#include <string.h>

#include <string>

#include "services/LHelpPages.h"
#include "services/LMachineData.h"
#include "services/LServicesStubCalls.h"

LMainWindowUtilBase::LMainWindowUtilBase() : runStartTime(time(nullptr))
{
    LGetTarvoWebPageURL(szHomePage, "+ravelinftp");
    // The limit leaves room for the terminator, so the snprintf below cannot cut an escape in
    // half.
    std::string encoded = LDebugPercentEncode(szHomePage, sizeof(szHomePageEncoded) - 1);
    snprintf(szHomePageEncoded, sizeof(szHomePageEncoded), "%s", encoded.c_str());
}

void LMainWindowUtilBase::FirstExitAfterInstallCheck() { LServicesStubRecord("FirstExitAfterInstallCheck"); }

void LMainWindowUtilBase::EvMainWindowUtilBaseDestroy(NSView*)
{
    LServicesStubRecord(bSkipCloseSequence ? "EvMainWindowUtilBaseDestroy(suppressed)" : "EvMainWindowUtilBaseDestroy");
}

void LMainWindowUtilBase::CmHelpSendFeedback(const char* text) { LHelpSendFeedback(text ? text : ""); }
