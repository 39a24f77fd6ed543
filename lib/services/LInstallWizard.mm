#include "services/LInstallWizard.h"

#include "gui/LWizard.h"
#include "services/LInstallWizardLanguagePage.h"
#include "services/LRelatedPrograms.h"

LInstallWizardOutcome LInstallWizardRun()
{
    LInstallWizardOutcome outcome;
    LWizard wizard;
    LInstallWizardLanguagePage language;
    LRelatedProgramsPage related(true);
    if (language.pOffer) {
        wizard.AddPage(language, "Language Selection", "", 325, 166, false);
        // The page takes the close button away when it is laid out; taken before the window is
        // shown, the window manager's frame has none either.
        wizard.SetClosable(false);
        outcome.pages++;
    }
    int offered = LRelatedProgramsPage::NumberRelatedItemsNotInstalled();
    if (offered > 0) {
        wizard.AddPage(related, "Optional Programs and Extras", "Optional useful programs and utilities", 325,
                       offered < 4 ? 176 : 202, false);
        outcome.pages++;
    }
    if (outcome.pages > 0) outcome.cancelled = !wizard.Open(nullptr, "Installing Ravelin FTP v 5.00");
    outcome.translationStarted = language.bTranslationStarted;
    return outcome;
}
