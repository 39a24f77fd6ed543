// The checks of the close-time sequence and their pages on the maker's web host: the long-term,
// first-exit and one-week thank-you pages, the survey scheduling, the rating count and pages, the
// survey comment, and the run's duration. The main window's services part calls them.
#pragma once

#include <time.h>

// Opens a page (LOpenWebPage; tests replace it).
extern void (*pfnLCloseTimeOpenPage)(const char* address);

// Adds the run's seconds since start: FirstRunDurationSeconds once, MinutesRunSinceLastInstall
// by (s + 30) / 60. Nothing for a start of 0.
void LCloseTimeRecordRun(time_t start, time_t now);
// Once after 180 and once after 365 days since the first install: "/software/thanksforusing.html".
bool LCloseTimeTrackingCheckLongTerm();
// Once per installation: "/software/thanks.html", then the survey scheduling (split test "FG5h").
bool LCloseTimeFirstExitAfterInstallCheck(time_t now);
// In the second week after the install, unless the first argument is one of the scheduled
// starts: "/software/thanksfortheweek.html".
bool LCloseTimeThanksForTheWeekCheck(time_t now, const char* firstArgument);
// Counts the close; true at the ninth counted close (the rating dialog's turn).
bool LCloseTimeCountRateIt();
// The rating page for a rating of 1 to 4.
void LCloseTimeRateItPageOpen(int rating);
// The page of a user who liked the program.
void LCloseTimeLikeItPageOpen();
// Posts the survey comment to the report host when it is longer than 10 characters; true when
// it was sent.
bool LCloseTimeSendComment(const char* text);

// The page addresses (8,193 characters at the most; out holds 8,194 bytes).
enum { kLCloseTimePageSize = 8194 };
void LCloseTimeThanksPageURL(char* out);
void LCloseTimeWeekPageURL(char* out);
void LCloseTimeLongTermPageURL(char* out, int days);
void LCloseTimeRateItPageURL(char* out, int rating);
void LCloseTimeLikeItPageURL(char* out);
// The survey scheduling alone: when it decides on a relaunch, its time (and ShowSurveyNow for the
// near one); 0 when none. buildDate: the program's build time.
time_t LCloseTimeSurveyRelaunchTime(time_t now, time_t buildDate);
