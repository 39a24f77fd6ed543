#include "gui/LWizardPage.h"

#import <AppKit/AppKit.h>

#include <string.h>

#import "cocoa/LWizardPageViewItemImpl.h"
#include "gui/LCommandCodes.h"
#include "gui/LWindowRegistry.h"
#include "gui/LWizard.h"
#include "services/LHelpPages.h"

LWizardPage::LWizardPage() { bOpaque = true; }

LWizardPage::~LWizardPage()
{
    if (contentView) Destroy();
    [headerView setWizardPage:nullptr];
    [headerView release];
    headerView = nil;
    delete pGenData;
    pGenData = nullptr;
}

bool LWizardPage::IsWizardLive() const
{
    return pWizard && LWindowRegistryContains(pWizard) && pWizard->IsWindowValid();
}

void LWizardPage::Close()
{
    if (IsWizardLive()) pWizard->PostCommand(kCmdCancel);
}

void LWizardPage::CmHelp() { LOpenHelpPage(contentView, "index"); }

void LWizardPage::GetClientRect(LWizardPageRect& rect) const
{
    rect.left = rect.top = 0;
    rect.right = GetClientAreaWidth();
    rect.bottom = GetClientAreaHeight();
}

void LWizardPage::CreateCocoaWizardPage(const LDialogGenData& data, bool showHelp)
{
    bShowHelp = showHelp;
    delete pGenData;
    pGenData = new LDialogGenData;
    pGenData->width = data.width;
    pGenData->height = data.height;
    size_t n = strnlen(data.caption, sizeof pGenData->caption - 1);
    memcpy(pGenData->caption, data.caption, n);
    pGenData->caption[n] = 0;
    pGenData->closable = data.closable;
    pGenData->builder = data.builder;
    width = data.width;
    height = data.height;
    if (!headerView) headerView = [[LWizardPageViewItemImpl alloc] initWithWizardPage:this];
    bShowBack = true;
    bShowNext = true;
}

void LWizardPage::InitCocoaWizardPage()
{
    if (IsWindowValid() || !pWizard) return;
    if (pGenData)
        Init(*pWizard, *pGenData);
    else
        Init(*pWizard, width, height);
}

void LWizardPage::CallNextIfPending()
{
    bool pending = bPendingNext;
    bPendingNext = false;
    if (pending && bInitialised && IsWizardLive()) pWizard->Next();
}

void LWizardPage::AskNext()
{
    if (bInitialised && IsWizardLive()) {
        pWizard->Next();
        return;
    }
    bPendingNext = true;
}

void LWizardPage::ShowNextButton(bool show)
{
    if (!IsWizardLive()) return;
    pWizard->ShowControl(kCmdOk, show);
    pWizard->LayoutButtons(0, 0, pWizard->width, pWizard->height);
}

void LWizardPage::ShowFinishButton(bool show)
{
    if (!IsWizardLive()) return;
    pWizard->ShowControl(kCmdWizardFinish, show);
    pWizard->LayoutButtons(0, 0, pWizard->width, pWizard->height);
}

void LWizardPage::ShowAndEnableCancelButton(bool show)
{
    if (!IsWizardLive()) return;
    pWizard->ShowControl(kCmdCancel, show);
    pWizard->LayoutButtons(0, 0, pWizard->width, pWizard->height);
}

void LWizardPage::EnableGoBack(bool enable)
{
    if (!IsWizardLive()) return;
    pWizard->EnableControl(kCmdWizardBack, enable);
    pWizard->EnableControl(kCmdOk, true);
}

void LWizardPage::EnableChangePage(bool enable)
{
    if (!IsWizardLive()) return;
    pWizard->EnableControl(kCmdWizardBack, true);
    pWizard->EnableControl(kCmdOk, enable);
}

void LWizardPage::DisableAllButtons()
{
    if (!IsWizardLive()) return;
    const struct {
        int cid;
        bool show;
    } buttons[] = {{kCmdWizardBack, bShowBack}, {kCmdOk, bShowNext}, {kCmdWizardFinish, bShowFinish}};
    for (const auto& b : buttons) {
        pWizard->ShowControl(b.cid, b.show);
        if (b.show) pWizard->EnableControl(b.cid, false);
    }
    pWizard->LayoutButtons(0, 0, pWizard->width, pWizard->height);
}

void LWizardPage::EnableFinishOnly()
{
    if (!IsWizardLive()) return;
    pWizard->ShowControl(kCmdWizardFinish, true);
    pWizard->EnableControl(kCmdWizardFinish, true);
    pWizard->ShowControl(kCmdWizardBack, false);
    pWizard->ShowControl(kCmdOk, false);
    pWizard->LayoutButtons(0, 0, pWizard->width, pWizard->height);
}

void LWizardPage::NextOrFinish()
{
    if (!IsWizardLive()) return;
    if (bShowNext)
        pWizard->Next();
    else if (bShowFinish)
        pWizard->Finish();
}
