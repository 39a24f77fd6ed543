#include "services/LToolBarShareLinkBarOrButton.h"

#include "gui/LMainWindow.h"
#include "services/LShareLinks.h"

bool LToolBarShareLinkBarOrButton::HandleCommand(LMainWindow& window, int id)
{
    switch (id) {
    case kLShareCommandMenu:
        window.ShowShareLinkButtonMenu();
        return true;
    case kLShareCommandTwitter:
        window.utilBase.CmShareTwitter();
        return true;
    default:
        return LShareHandleCommand(id, window.utilBase.szSharePage);
    }
}
