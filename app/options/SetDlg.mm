#include "SetDlg.h"

#include "LGeneralPage.h"
#include "LProxyPage.h"
#include "gui/LPropertySheet.h"

bool SetDlg(NSView* parentView, int startPage)
{
    LPropertySheet sheet;
    LGeneralPage general;
    LProxyPage proxy;
    sheet.AddPage(general, LGeneralPage::GenData(), nullptr);
    sheet.AddPage(proxy, LProxyPage::GenData(), nullptr);
    return sheet.Open(parentView, "Ravelin FTP Settings", startPage < 0 ? 0 : startPage);
}
