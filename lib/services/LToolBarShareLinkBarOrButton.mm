#include "services/LToolBarShareLinkBarOrButton.h"

#include "gui/LMainWindow.h"
#include "services/LShareLinks.h"

bool LToolBarShareLinkBarOrButton::HandleCommand(LMainWindow& window, int id)
{
    if (id != kLShareCommandMenu) return false;
    window.ShowShareLinkButtonMenu();
    return true;
}
