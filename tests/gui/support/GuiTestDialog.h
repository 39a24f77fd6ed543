// A generated dialog for framework tests, built like the application's: DlgGendlgTESTLOGIN
// adds a label, an edit field and the separator at fixed rectangles in points, offset by
// (x0, y0), and OK and Cancel only when asked. GuiTestDialog records what reaches it.
#pragma once

#include <functional>

#include "gui/LDialog.h"

constexpr int kTestLoginLabel = 101;
constexpr int kTestLoginEdit = 102;
constexpr int kTestLoginWidth = 320;   // points
constexpr int kTestLoginHeight = 120;  // points

void DlgGendlgTESTLOGIN(LDialog& dialog, int x0, int y0, bool withButtons);

class GuiTestDialog : public LDialog {
public:
    void InitDialog() override
    {
        initDialogCount++;
        if (onInitDialog) onInitDialog(*this);
    }
    void EvWindowReady() override
    {
        readyCount++;
        if (onReady) onReady(*this);
    }
    void DestroyDialog() override { destroyDialogCount++; }
    bool CmOk() override
    {
        okCount++;
        if (refuseOk > 0) {
            refuseOk--;
            return false;
        }
        return true;
    }
    bool CmCancel() override
    {
        cancelCount++;
        return !refuseCancel;
    }

    int initDialogCount = 0, readyCount = 0, destroyDialogCount = 0, okCount = 0, cancelCount = 0;
    int refuseOk = 0;           // CmOk answers false this many times first
    bool refuseCancel = false;  // CmCancel answers false while set
    std::function<void(GuiTestDialog&)> onInitDialog, onReady;
};
