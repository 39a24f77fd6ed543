// LListViewLabelEditHandler: told when an in-place edit of a list cell begins and ends. Both get
// the list's control id; the row is the list's current selection.
#pragma once

class LWindow;

class LListViewLabelEditHandler {
public:
    virtual ~LListViewLabelEditHandler() {}
    virtual bool EvLVLabelEditBegin(int listId)
    {
        (void)listId;
        return true;
    }
    virtual void EvLVLabelEditFinish(int listId, const char* newText) = 0;

    // Registers this handler with the list's manager (when the list has one).
    void LVLabelEditInit(LWindow& window, int id);
};
