// The install wizard of the install run: the language page when a translation is offered, the
// related-programs page when a related program can be offered.
#pragma once

struct LInstallWizardOutcome {
    int pages = 0;                    // pages added (0: no wizard opened)
    bool cancelled = false;           // closed other than by finishing
    bool translationStarted = false;  // the language page started a translated program
};

// Builds, runs and destroys the wizard; the rows chosen are in uBitmapProgToInstall.
LInstallWizardOutcome LInstallWizardRun();
