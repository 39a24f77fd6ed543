#include "services/LApplicationSurvey.h"

#include <string.h>

#include "foundation/LSettings.h"
#include "foundation/LStringLongTemplate.h"
#include "foundation/LUnixAppArguments.h"
#include "gui/LCommandCodes.h"
#include "gui/LCommandLinkButton.h"
#include "gui/LControlFlags.h"
#include "gui/LWizard.h"
#include "services/LApplication.h"
#include "services/LCloseTimeChecks.h"
#include "services/LScheduler.h"

namespace {

int SurveyRound(double v) { return (int)(v + 0.5); }

bool SurveySettingSet(const char* section, const char* key)
{
    char value[LSETTINGS_VALUE_SIZE];
    return LUserSettingGetString(section, key, "", value) && value[0] && strcmp(value, "0") != 0;
}

const char kIntro[] =
    "We'd love to hear about your experience. Help us to improve our products by selecting one of the answers below.";
const char kNoteText[] = "This is entirely optional but we appreciate all information that helps us to improve our products.";

// The height of text wrapped to width pixels, at least as many lines as its width needs (the
// layout manager here can count a wrapped text as one line).
int WrappedHeight(const LWindow& window, const char* text, int width)
{
    int measured = window.MeasureTextHeight(text, width), line = window.MeasureTextHeight("X", width);
    int wide = window.MeasureStaticTextWidthPixels(text);
    int lines = width > 0 ? (wide + width - 1) / width : 1;
    return measured > lines * line ? measured : lines * line;
}

const int kPageIds[] = {LRateProgram::kText, LRateProgram::kLiked, LRateProgram::kDisliked};

}  // namespace

void LRateProgram::InitDialog()
{
    const double cw = charWidthPixels, ch = charHeightPixels, scale = GetBackingScaleFactor();
    const int w = (int)(520 * scale) - 2 * SurveyRound(1.25 * cw), g = SurveyRound(0.59 * ch), h = (int)(50 * scale);
    LStaticFlags wrap;
    AddStatic(kText, kIntro, wrap);
    int th = WrappedHeight(*this, kIntro, w);
    MoveControlPixels(kText, 0, 0, w, th);
    LCommandLinkButton::AddCommandLink(*this, kLiked, "Yes, I liked Ravelin FTP.", "");
    MoveControlPixels(kLiked, 0, th + g, w, h);
    LCommandLinkButton::AddCommandLink(*this, kDisliked, "No, I did not like it or had problems.", "");
    MoveControlPixels(kDisliked, 0, th + 2 * g + h, w, h);
    if (SurveySettingSet("Software", "ShowSurveyNow")) {
        lastLinkId = kAskNextTime;
        LCommandLinkButton::AddCommandLink(*this, kAskNextTime, "Ask me next time.", "");
    } else {
        lastLinkId = kRunAgain;
        LCommandLinkButton::AddCommandLink(*this, kRunAgain, "I don't remember (run it for me again now).", "");
    }
    MoveControlPixels(lastLinkId, 0, th + 2 * h + 3 * g, w, h);
    LUserSettingDeleteItem("Software", "ShowSurveyNow");
}

void LRateProgram::Activate()
{
    if (!IsWizardLive()) return;
    ShowAndEnableCancelButton(false);
    pWizard->SetButtonText(kCmdWizardFinish, "Ask Me Later");
    EnableFinishOnly();
    for (int id : kPageIds)
        ShowControl(id, true);
    ShowControl(lastLinkId, true);
}

void LRateProgram::Deactivate()
{
    for (int id : kPageIds)
        ShowControl(id, false);
    ShowControl(lastLinkId, false);
}

void LRateProgram::Command(int id, int code)
{
    switch (id) {
    case kLiked:
        bAskLater = false;
        LCloseTimeLikeItPageOpen();
        Close();
        return;
    case kDisliked:
        bAskLater = false;
        ShowNextButton(true);
        if (IsWizardLive()) {
            pWizard->EnableControl(kCmdOk, true);
            pWizard->Next();
        }
        return;
    case kRunAgain:
        bRunAgain = true;
        Close();
        return;
    case kAskNextTime:
        Close();
        return;
    default:
        LWizardPage::Command(id, code);
    }
}

bool LRateProgram::CmOk()
{
    if (bAskLater) LUserSettingSetString("Software", "ShowSurvey", "1");
    return true;
}

void LRateDislikeComment::InitDialog()
{
    const double cw = charWidthPixels, ch = charHeightPixels, scale = GetBackingScaleFactor();
    const int w = (int)(520 * scale) - 2 * SurveyRound(1.25 * cw), g = SurveyRound(0.59 * ch), eh = (int)(160 * scale);
    LEditFlags edit;
    edit.border = 1;
    edit.vertScroll = 1;
    AddEdit(kComment, edit, 0, 0, (int)(w / scale), (int)(eh / scale));  // the text view takes this size
    MoveControlPixels(kComment, 0, 0, w, eh);
    LStaticFlags wrap;
    AddStatic(kNote, kNoteText, wrap);
    MoveControlPixels(kNote, 0, eh + g, w, WrappedHeight(*this, kNoteText, w));
}

void LRateDislikeComment::Activate()
{
    if (!IsWizardLive()) return;
    pWizard->SetButtonText(kCmdWizardFinish, "Submit");
    pWizard->SetButtonText(kCmdCancel, "I don't want to tell you");
    ShowAndEnableCancelButton(true);
    EnableGoBack(true);
    ShowControl(kComment, true);
    ShowControl(kNote, true);
    SetFocus(kComment);
}

void LRateDislikeComment::Deactivate()
{
    ShowControl(kComment, false);
    ShowControl(kNote, false);
}

bool LRateDislikeComment::CmOk()
{
    LStringLongTemplate<char> text;
    GetEditText(kComment, text);
    SendReport(text.c_str());
    return true;
}

bool LRateDislikeComment::SendReport(const char* text) { return LCloseTimeSendComment(text); }

bool LApplicationLikeSurvey()
{
    LScheduler().Delete("LikeSurvey");
    LWizard wizard;
    LRateProgram rate;
    LRateDislikeComment comment;
    wizard.AddPage(rate, "You recently downloaded the program Ravelin FTP File Transfer Software", "", 280, 162, false);
    wizard.AddPage(comment, "Please let us know what problems you found or why you didn't like it:", "", 280, 162,
                   false);
    wizard.Open(nullptr, "Rate Ravelin FTP");
    return rate.bRunAgain;
}

bool RunApplicationSurveyThenQuit(bool& surveyShown)
{
    int at = -1;
    for (int i = 1; i < gargc && gargv; i++)
        if (gargv[i] && strcmp(gargv[i], "-surveysched") == 0) at = i;
    if (at < 0) return false;
    LApplication::bIsLaunchedFromScheduler = true;
    if (SurveySettingSet("Software", "ShowSurveyNow")) {
        LUserSettingSetString("Software", "ShowSurvey", "1");
        return true;
    }
    surveyShown = true;
    if (LApplicationLikeSurvey()) {
        for (int i = at; i < gargc; i++)
            gargv[i] = gargv[i + 1];
        gargc--;
        return false;
    }
    LUserSettingSetString("Software", "ShowSurvey", "0");
    return true;
}
