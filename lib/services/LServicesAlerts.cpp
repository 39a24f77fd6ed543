/*
 * Keeps the wording and the timing of the abnormal-termination alerts and sends questions through
 * a replaceable function pointer. LServicesAskTopMost reads that pointer at each call, so a
 * substitute put in by a test takes effect from the next question on.
 */
#include "services/LServicesAlerts.h"

#include "gui/LAlert.h"

bool (*pfnLAlertDisplayTopMostDialog)(NSView* parent, const char* text, const char* title, const char* first,
                                      const char* second) = LAlertDisplayTopMostDialog;

const char kLAbnormalTerminationTitle[] = "Abnormal Termination Detected";
const char kLAbnormalTerminationAskText[] =
    "Did Ravelin FTP hang or crash when last run?\r\n\r\nClick 'It Crashed' if Ravelin FTP failed. Click 'Something "
    "Else' if it was because of something else (a hard logoff for example) or if you did not notice anything wrong or "
    "don't remember.";
const char kLAbnormalTerminationReportText[] =
    "Oops! Ravelin FTP had an abnormal termination. Help us fix this problem by clicking 'Report Bug' below and "
    "entering a bug report for our developers.\r\n\r\nWe appreciate your help!";

unsigned guLHangDetectorSecondAlertDelayMs = 600;

bool LServicesAskTopMost(NSView* parent, const char* text, const char* title, const char* first, const char* second)
{
    // The null test has to stand first: && then skips the call and the answer is false.
    return pfnLAlertDisplayTopMostDialog && pfnLAlertDisplayTopMostDialog(parent, text, title, first, second);
}
