/*
 * Moves a wizard between pages purely through LWizardPages calls. Next and Finish first ask the
 * current page's OK, and a refusal stops them before anything has changed here; leaving then
 * deactivates the page and ends a process page's modal session.
 */
#include "gui/LWizardNavigation.h"

#include "gui/LCommandCodes.h"

void LWizardSetShowFlags(LWizardShowFlags* pages, int count)
{
    if (!pages || count <= 0) return;
    LWizardShowFlags& last = pages[count - 1];
    last.back = count > 1;
    last.next = false;
    last.finish = true;
    // A single page is also the last one, so running this for it would take its Finish away.
    if (count > 1) {
        pages[0].back = false;
        pages[0].next = true;
        pages[0].finish = false;
    }
}

static void Leave(LWizardPages& pages, int current)
{
    pages.Deactivate(current);
    if (pages.IsProcessPage(current)) pages.StopModalSession(current);
}

void LWizardNext(LWizardPages& pages)
{
    int current = pages.CurrentPage();
    if (current >= 0) {
        if (!pages.PageOk(current)) return;
        Leave(pages, current);
    }
    int n = pages.PageCount();
    // With no page selected, current is -1 and the search starts at page 0. Pages that are not
    // valid are skipped.
    for (int i = current + 1; i < n; i++) {
        if (!pages.HasPage(i)) break;
        if (pages.IsPageValid(i)) {
            pages.SelectPage(i);
            return;
        }
    }
    pages.Close(kCmdOk);
}

void LWizardBack(LWizardPages& pages)
{
    int current = pages.CurrentPage();
    if (current < 0) return;
    Leave(pages, current);
    for (int i = current - 1; i >= 0; i--) {
        if (!pages.HasPage(i)) return;
        if (pages.IsPageValid(i)) {
            pages.SelectPage(i);
            return;
        }
    }
}

void LWizardFinish(LWizardPages& pages)
{
    int current = pages.CurrentPage();
    if (current >= 0) {
        if (!pages.PageOk(current)) return;
        Leave(pages, current);
    }
    pages.Close(kCmdOk);
}

bool LWizardCancel(LWizardPages& pages)
{
    int current = pages.CurrentPage();
    if (current < 0) return true;
    // A refusal returns before the session is stopped, so a process page's session is left open.
    if (!pages.PageCancel(current)) return false;
    if (pages.IsProcessPage(current)) pages.StopModalSession(current);
    return true;
}
