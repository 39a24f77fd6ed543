#include "services/LInstallWizardLanguagePage.h"

#import <AppKit/AppKit.h>

#include <stdio.h>

#include "gui/LAlert.h"
#include "gui/LCommandCodes.h"
#include "gui/LCommandLinkButton.h"
#include "gui/LControlFlags.h"
#include "gui/LProgressDialog.h"
#include "gui/LWizard.h"
#include "services/LInstallLanguage.h"

namespace {

int LanguageRound(double x) { return (int)(x + 0.5); }

// The progress window of the translation's download: its status line, then the job.
class LInstallTranslationDialog : public LProgressDialog {
public:
    LInstallTranslationDialog(const LInstallWizardLanguageStrings& texts, const LInstallTranslationInfo& info)
        : LProgressDialog(texts.progressTitle), strings(texts), offer(info)
    {
    }
    int MainFunction() override
    {
        SetStatus(strings.progressStatus, 0);
        result = ProcessInstall(*this, offer);
        return 1;
    }
    const LInstallWizardLanguageStrings& strings;
    const LInstallTranslationInfo& offer;
    int result = 2;
};

const LInstallWizardLanguageStrings* StringsOf(const LInstallTranslationInfo* offer)
{
    return offer ? LInstallWizardLanguageStringsGet(offer->code) : nullptr;
}

}  // namespace

LInstallWizardLanguagePage::LInstallWizardLanguagePage()
{
    char code[16];
    LInstallLocaleLanguageCode(code);
    pOffer = LInstallLanguageOfferFor(code);
}

LInstallWizardLanguagePage::LInstallWizardLanguagePage(const char* code)
{
    pOffer = LInstallLanguageOfferFor(code && code[0] ? code : "en");
}

void LInstallWizardLanguagePage::InitDialog()
{
    const LInstallWizardLanguageStrings* strings = StringsOf(pOffer);
    if (!strings) return;
    const double cw = charWidthPixels, ch = charHeightPixels;
    const int m = LanguageRound(2 * cw), w = GetClientAreaWidth() - 2 * m, x = m;
    int y = LanguageRound(0.94 * ch);
    LStaticFlags flags;
    AddStatic(kQuestion, strings->question, flags);
    int questionHeight = MeasureTextHeight(kQuestion, strings->question, w);
    MoveControlPixels(GetControlHandle(kQuestion), x, y, w, questionHeight);
    y += questionHeight + 2 * LanguageRound(0.94 * ch);
    const int h = 2 * LanguageRound(1.23 * ch);
    char label[260];
    snprintf(label, sizeof label, strings->linkFormat, pOffer->version);
    LCommandLinkButton::AddCommandLink(*this, kInstallTranslation, label, "");
    MoveControlPixels(GetControlHandle(kInstallTranslation), x, y, w, h);
    y += h + LanguageRound(0.59 * ch);
    LCommandLinkButton::AddCommandLink(*this, kContinueInstall, "Continue installing English (v 5.00)", "");
    MoveControlPixels(GetControlHandle(kContinueInstall), x, y, w, h);
    if (IsWizardLive()) pWizard->SetClosable(false);
}

void LInstallWizardLanguagePage::Activate()
{
    ShowAndEnableCancelButton(false);
    ShowNextButton(false);
}

void LInstallWizardLanguagePage::Deactivate()
{
    ShowAndEnableCancelButton(true);
    ShowNextButton(true);
}

void LInstallWizardLanguagePage::Command(int id, int code)
{
    if (id == kInstallTranslation)
        CmTranslationInstall();
    else if (id == kContinueInstall)
        CmContinueInstall();
    else
        LWizardPage::Command(id, code);
}

bool LInstallWizardLanguagePage::CmCancel()
{
    return LAlertWithButtonText::DisplayOkCancelDefaultCancel(
        contentView, "This will cancel your Ravelin FTP installation.", "Exit Setup", "Don't Install",
        "Continue Install");
}

void LInstallWizardLanguagePage::CmTranslationInstall()
{
    const LInstallWizardLanguageStrings* strings = StringsOf(pOffer);
    if (!strings) return;
    LInstallTranslationDialog dialog(*strings, *pOffer);
    dialog.Open(contentView);
    if (dialog.result != 0) return;
    bTranslationStarted = true;
    ShowFinishButton(true);
    EnableFinishOnly();
    if (IsWizardLive()) pWizard->Finish();
}

void LInstallWizardLanguagePage::CmContinueInstall()
{
    EnableChangePage(true);
    if (bInitialised && IsWizardLive()) pWizard->Next();
}
