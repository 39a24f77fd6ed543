#include "services/LRelatedInstall.h"

#import <AppKit/AppKit.h>

#import "LPlatformApplication.h"
#include "LPlatformDesktopDefaults.h"
#include "gui/LWizard.h"
#include "gui/LWizardProcessTemplate.h"

namespace {

const char kCaption[] = "Optional Programs and Extras";
const char kProgressTitle[] = "Installing Related Programs";
const char kProgressSubtitle[] = "Please wait while setup installs the selected related programs on your computer.";

}  // namespace

void LRelatedRunInstallWizard(NSView* view)
{
    LWizard wizard;
    LRelatedInstallProgressPage progress;
    wizard.AddPage(progress, LWizardProcessGenData(), kProgressTitle, kProgressSubtitle, false);
    wizard.Open(view, kCaption);
}

void LBackgroundRelatedInstall()
{
    // This mode runs before start-up made the application object or a pool (and without the
    // icon tile, as the program's own start).
    @autoreleasepool {
        if (!NSApp) {
            LPlatformDesktopRegisterDefaults();
            [LPlatformApplication sharedApplication];
        }
        LRelatedRunInstallWizard(nil);
    }
}

void LRelatedOpenInstallRelatedProgramsDialog(NSView* view)
{
    int n = LRelatedProgramsPage::NumberRelatedItemsNotInstalled();
    if (n <= 0) return;
    LRelatedInstallProgressPage::uBitmapProgToInstall = 0;
    LWizard wizard;
    LRelatedProgramsPage page(false);
    LRelatedInstallProgressPage progress;
    wizard.AddPage(page, kCaption, "Optional useful programs and utilities", 325, n < 4 ? 176 : 202, false);
    wizard.AddPage(progress, LWizardProcessGenData(), kProgressTitle, kProgressSubtitle, false);
    wizard.Open(view, kCaption);
}
