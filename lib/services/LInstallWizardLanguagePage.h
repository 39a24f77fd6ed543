// LInstallWizardLanguagePage: the install wizard's first page when the maker publishes the program
// in the system's language: a question in that language and two command links, one installing and
// starting the translated edition, one going on with this edition.
#pragma once

#include "gui/LWizardPage.h"

struct LInstallTranslationInfo;

class LInstallWizardLanguagePage : public LWizardPage {
public:
    static constexpr int kQuestion = 1001, kInstallTranslation = 1002, kContinueInstall = 1003;

    // The offer for the locale's language.
    LInstallWizardLanguagePage();
    // The offer for code (tests; "" gives "en").
    explicit LInstallWizardLanguagePage(const char* code);

    void InitDialog() override;
    void Activate() override;
    void Deactivate() override;
    void Command(int id, int code) override;
    bool CmCancel() override;
    void CmTranslationInstall();
    void CmContinueInstall();

    // Fields, in order (after LWizardPage's).
    const LInstallTranslationInfo* pOffer = nullptr;
    bool bTranslationStarted = false;
};
