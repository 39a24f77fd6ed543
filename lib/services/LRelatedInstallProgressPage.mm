#include "services/LRelatedInstallProgressPage.h"

#include <stdio.h>

#include "gui/LAlert.h"
#include "services/LLaunchApplicationJob.h"
#include "services/LOpenWebPage.h"
#include "services/LRelatedPrograms.h"

namespace {

const char kFailureTitle[] = "Component Download Failure";
// The two failure texts; the second adds the website's line.
#define LRELATED_FAILURE_TEXT                                                                               \
    "Automatic download of the install-on-demand component \"%s\" failed.\r\nThis might be caused by your " \
    "firewall being set to block automatic connections."

}  // namespace

void LRelatedInstallProgressPage::Start()
{
    DisableAllButtons();
    installed = 0;
    for (int i = 0; LRelatedProgramsPage::Progs[i].title && i < 32; i++) {
        if (!(uBitmapProgToInstall & (1u << i))) continue;
        const LRelatedProgram& row = LRelatedProgramsPage::Progs[i];
        LLaunchApplication data;
        data.szBuildKey = row.buildKey;
        data.szInstalledBy = "rp";
        LProcessResult result = ProcessDownloadAndInstallApplication(*this, data);
        if (result == 2 && !IsToStop()) {
            if (retryAnswer == 0) {
                LAlert alert(contentView, "", kFailureTitle);
                alert.text.sprintf(LRELATED_FAILURE_TEXT, row.title);
                alert.alertStyle = 2;
                snprintf(alert.button1, sizeof alert.button1, "%s", "Try Again");
                snprintf(alert.button2, sizeof alert.button2, "%s", "Skip");
                retryAnswer = alert._Run() == 1 ? 1 : 2;
            }
            if (retryAnswer == 1 && !IsToStop()) result = ProcessDownloadAndInstallApplication(*this, data);
            if (result == 2 && !bWebsiteOpened && !IsToStop()) {
                bWebsiteOpened = true;
                LAlert alert(contentView, "", kFailureTitle);
                alert.text.sprintf(LRELATED_FAILURE_TEXT
                                   "\n\nThe website will now be opened where you can download it manually.",
                                   row.title);
                alert.alertStyle = 2;
                snprintf(alert.button1, sizeof alert.button1, "%s", "Open Website");
                alert._Run();
                char page[1200];
                LRelatedProgramWebPage(row, page);
                LOpenWebPage(page);
            }
        }
        if (result == 1 || IsToStop()) break;
        if (result == 0) installed++;
    }
    if (installed > 0 && !IsToStop()) ProcessWait(1500);
    if (IsToStop()) return;
    EnableChangePage(true);
    NextOrFinish();
}
