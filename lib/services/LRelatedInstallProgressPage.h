// LRelatedInstallProgressPage: the wizard's progress page that downloads and installs the chosen
// related programs in table order, one at a time, the page being the downloads' job interface.
#pragma once

#include <stdint.h>

#include "gui/LWizardProcessBase.h"

class LRelatedInstallProgressPage : public LWizardProcessBase {
public:
    static uint32_t uBitmapProgToInstall;  // bit n: row n is to be installed

    void Start() override;

    // Fields (the answers that hold for the rest of this install).
    int retryAnswer = 0;  // 0 not asked yet, 1 "Try Again", 2 "Skip"
    bool bWebsiteOpened = false;
    int installed = 0;  // rows installed by the last Start
};
