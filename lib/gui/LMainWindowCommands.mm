#import <AppKit/AppKit.h>

#include "gui/LMainWindow.h"

#include <stdio.h>

#include "LPlatformMainQueue.h"
#include "gui/LCommandCodes.h"
#include "gui/LMainWindowRules.h"
#include "gui/LWindowsArrange.h"
#include "services/LAboutVersionCheckWindow.h"
#include "services/LBugReport.h"
#include "services/LEmailSettings.h"
#include "services/LHelpPages.h"
#include "services/LInstallIID.h"
#include "services/LMachineData.h"
#include "services/LOpenWebPage.h"
#include "services/LRelatedInstall.h"
#include "services/LTarvoEndpoints.h"
#include "services/LTarvoSuite.h"
#include "services/LToolBarShareLinkBarOrButton.h"

static void OpenMakerPage(const char* key)
{
    char url[260];
    LGetTarvoWebPageURL(url, key);
    LOpenWebPage(url);
}

void LMainWindow::CmHelp() { LOpenHelpPage(contentView, "index"); }

void LMainWindow::Command(int cmd, int code)
{
    switch (cmd) {
    case kLCmdWindowReadyPost:
        SendCommand(kCmdWindowReady);
        return;
    case kLCmdHomePage:
        LOpenWebPage(utilBase.szHomePage);
        return;
    case kLCmdMakerHomePage:
        OpenMakerPage("+index");
        return;
    case kLCmdSupportPage:
        OpenMakerPage("+ravelinftp-support");
        return;
    case kLCmdForum:
        OpenMakerPage("+ravelinftp-forum");
        return;
    case kLCmdFeedback:
        utilBase.CmHelpSendFeedback("");
        return;
    case kLCmdBugReport: {
        char base[260], iid[260], rdf[260];
        static char data[8193];
        static char address[kLWebPageAddressSize];
        LGetTarvoWebPageURL(base, "+bugreport");
        LInstallIIDGet(iid);
        LDebugGetMachineDataForBugReport(data);
        LRDFaultGetLatest(rdf);
        LMainWindowBugReportAddress(address, base, iid, data, rdf);
        LOpenWebPage(address);
        return;
    }
    case kLCmdNewsletter: {
        char base[260], server[260] = {0}, account[260] = {0};
        static char address[kLWebPageAddressSize];
        LGetTarvoWebPageURL(base, "+newsletter");
        LEmailGetDefaultSettingsAppleMail(server, account);
        LMainWindowNewsletterAddress(address, base, account);
        LOpenWebPage(address);
        return;
    }
    case kLCmdHelpContents:
    case kCmdHelp:
        CmHelp();
        return;
    case kLCmdFacebookPage:
        LOpenWebPage(LTarvoEndpointGet(kLTarvoShareFacebookPage));
        return;
    case kLCmdTwitterPage:
        LOpenWebPage(LTarvoEndpointGet(kLTarvoShareTwitterPage));
        return;
    case kLCmdRelatedTools:
        LRelatedOpenInstallRelatedProgramsDialog(contentView);
        return;
    case kLCmdCheckVersion:
        // Over the About box while it is open.
        if (aboutBox.GetContentView())
            aboutBox.Command(kLAboutCheckForUpdates, 0);
        else
            LAboutCheckForVersionUpdate(*this);
        return;
    case kCmdToggleToolbar: {
        bool wasVisible = IsToolBarVisible();
        SetToolBarVisible(!wasVisible);
        SetMenuItemText(kCmdToggleToolbar, wasVisible ? "Show Toolbar" : "Hide Toolbar");
        RelayoutControls(*this);
        return;
    }
    case kLCmdSuite:
        LTarvoSuiteLaunch(contentView, LTarvoSuiteDialog::szDefaultTabName);
        return;
    case kLCmdCloseRetry:
        Close();
        return;
    case kCmdCloseWindow:
    case kCmdCancel:
        ShowWindow(false);
        return;
    case kCmdHide:
        [NSApp hide:nil];
        return;
    case kCmdHideOthers:
        [NSApp hideOtherApplications:nil];
        return;
    case kCmdShowAll:
        [NSApp unhideAllApplications:nil];
        return;
    case kCmdBringAllToFront:
    case kCmdFront:
        LWindowsBringAllToFront(cmd == kCmdFront);
        return;
    case kCmdMinimizeAll:
        [NSApp miniaturizeAll:nil];
        return;
    case kCmdMinimize:
        if (cocoaWindow && ![cocoaWindow isMiniaturized]) [cocoaWindow miniaturize:nil];
        return;
    case kCmdMaximize:
        if (!cocoaWindow) return;
        if ([cocoaWindow isMiniaturized])
            [cocoaWindow deminiaturize:nil];
        else if (![cocoaWindow isVisible])
            [cocoaWindow makeKeyAndOrderFront:nil];
        else
            [cocoaWindow zoom:nil];
        return;
    case kCmdQuit:
        CmExit();
        return;
    case kCmdPreferences:
        CmSettings();
        return;
    case kCmdAbout:
        aboutBox.OpenBlankNonResizable(contentView, 42.5f, 15.0f);
        return;
    default:
        break;
    }
    if (LToolBarShareLinkBarOrButton::HandleCommand(*this, cmd)) return;
    if (cmd >= kLPushCmdButton1 && cmd <= kLPushCmdClose) pushClient.infoBarShowing = infoBar.IsShown();
    if (pushClient.Command(cmd, code)) return;
    LDialog::Command(cmd, code);
}

void LMainWindow::ShowShareLinkButtonMenu()
{
    LRectangle bounds;
    LPopupMenu* menu = GetShareMenu();
    if (!contentView || !menu || !GetToolBarItemBounds(9303, bounds)) return;
    // The item's left-bottom corner in the content view's points; the menu hangs from it (the
    // pop-up keeps a pointer's gap, taken off here).
    double s = GetBackingScaleFactor();
    double x = bounds.left / s, y = ([contentView isFlipped] ? bounds.bottom : bounds.top) / s;
    NSPoint p = [contentView convertPoint:NSMakePoint(x, y) toView:nil];
    p = [cocoaWindow convertRectToScreen:NSMakeRect(p.x, p.y, 1, 1)].origin;
    menu->ShowPopupMenu(*this, contentView, LMenuPoint{p.x - kLPopupMenuPointerGap, p.y + kLPopupMenuPointerGap}, true);
}
