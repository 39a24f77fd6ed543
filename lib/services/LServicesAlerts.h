// The alerts the hang detector and the crash handler show, and the seam to the framework's
// top-most alert.
#pragma once

#ifdef __OBJC__
@class NSView;
#else
class NSView;  // mangled as the Objective-C class, so .cpp and .mm callers meet
#endif

// Shows a modal alert above all windows; true when the first button was pressed. The framework's
// LAlertDisplayTopMostDialog; a test may put its own in (null counts as the second button).
extern bool (*pfnLAlertDisplayTopMostDialog)(NSView* parent, const char* text, const char* title, const char* first,
                                             const char* second);

extern const char kLAbnormalTerminationTitle[];
extern const char kLAbnormalTerminationAskText[];     // "Did Ravelin FTP hang or crash ..."
extern const char kLAbnormalTerminationReportText[];  // "Oops! Ravelin FTP had an abnormal termination ..."

// pfnLAlertDisplayTopMostDialog, false when it is null.
bool LServicesAskTopMost(NSView* parent, const char* text, const char* title, const char* first, const char* second);

// The wait between the two questions of the hang detector, in ms (600).
extern unsigned guLHangDetectorSecondAlertDelayMs;
