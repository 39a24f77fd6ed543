#include "services/LMainWindowUtilBase.h"

#include <stdio.h>
#include <string.h>

#include <string>

#include "foundation/LSettings.h"
#include "foundation/LUnixAppArguments.h"
#include "gui/LDialogMenu.h"
#include "services/LApplicationSurvey.h"
#include "services/LCloseTimeChecks.h"
#include "services/LHelpPages.h"
#include "services/LMachineData.h"
#include "services/LOptionsCount.h"
#include "services/LRelatedInstall.h"
#include "services/LRelatedProgramsRetry.h"
#include "services/LRelatedPrograms.h"
#include "services/LSVariant.h"
#include "services/LShareLinks.h"
#include "services/LUsageDays.h"

namespace {

bool UtilSettingSet(const char* section, const char* key)
{
    char value[LSETTINGS_VALUE_SIZE];
    return LUserSettingGetString(section, key, "", value) && value[0] && strcmp(value, "0") != 0;
}

const LDialogMenuItem kRateItItems[] = {
    {kLRateItLove, "I Love It", "This is a really good program"},
    {kLRateItOk, "It's OK", "This is an acceptable program"},
    {kLRateItNeedsWork, "It Needs Work", "It is usable but could be improved"},
    {kLRateItHate, "I Hate It", "If you don't like Ravelin FTP"},
    {0, nullptr, nullptr},
};

}  // namespace

LMainWindowUtilBase::LMainWindowUtilBase() : runStartTime(time(nullptr))
{
    LGetTarvoWebPageURL(szHomePage, "+ravelinftp");
    std::string encoded = LDebugPercentEncode(szHomePage, sizeof(szHomePageEncoded) - 1);
    snprintf(szHomePageEncoded, sizeof(szHomePageEncoded), "%s", encoded.c_str());
    const char* rest = strstr(szHomePage, "://");
    snprintf(szSharePage, sizeof(szSharePage), "%s", rest ? rest + 3 : szHomePage);
}

void LMainWindowUtilBase::EvMainWindowUtilBaseDestroy(NSView* view)
{
    if (runStartTime > 0) LCloseTimeRecordRun(runStartTime, Now());
    if (!bSkipCloseSequence) MainWindowCloseProgramSequence(view);
    LOptionsCountSave();
}

void LMainWindowUtilBase::MainWindowCloseProgramSequence(NSView* view)
{
    TrackDaysUsedProgram();
    TrackingCheckLongTerm();
    FirstExitAfterInstallCheck();
    ThanksForTheWeekCheck();
    if (UtilSettingSet("Software", "ShowSurvey")) {
        LUserSettingDeleteItem("Software", "ShowSurvey");
        LUserSettingSetString("Software", "ShowSurveyNow", "1");
        RunLikeSurvey();
    } else {
        CheckRateIt(view);
    }
    CheckRelatedPrograms(view);
}

void LMainWindowUtilBase::FirstExitAfterInstallCheck() { LCloseTimeFirstExitAfterInstallCheck(Now()); }

void LMainWindowUtilBase::ThanksForTheWeekCheck()
{
    LCloseTimeThanksForTheWeekCheck(Now(), gargc > 1 && gargv ? gargv[1] : nullptr);
}

bool LMainWindowUtilBase::TrackingCheckLongTerm() { return LCloseTimeTrackingCheckLongTerm(); }

void LMainWindowUtilBase::CheckRateIt(NSView* view)
{
    if (LCloseTimeCountRateIt()) RateItDialogOpen(view);
}

void LMainWindowUtilBase::RateItDialogOpen(NSView* view)
{
    LDialogMenu dialog(view, "Rate Ravelin FTP", "Enjoying Ravelin FTP?", nullptr, kRateItItems, kLRateItLove, false);
    int chosen = dialog.Run();
    if (chosen >= kLRateItLove && chosen <= kLRateItHate) LCloseTimeRateItPageOpen(chosen - 4999);
}

bool LMainWindowUtilBase::RunLikeSurvey() { return LApplicationLikeSurvey(); }

void LMainWindowUtilBase::CheckRelatedPrograms(NSView*) { LRelatedProgramsCheckAtClose(); }

void LMainWindowUtilBase::CmHelpSendFeedback(const char* text) { LHelpSendFeedback(text ? text : ""); }

void LMainWindowUtilBase::CmShareTwitter() { LShareHandleCommand(kLShareCommandTwitter, szSharePage); }

void LMainWindowUtilBase::TrackDaysUsedProgram() { LTrackDaysUsedProgram(); }

void LMainWindowUtilBase::TrackingDomainThanksPageGet(char* outHost) { LTrackingDomainThanksPageGet(outHost); }
