// A window object for framework tests: records what reaches it (commands, EnableControls,
// close codes, timers, messages) and makes a plain titled, closable, resizable window.
#pragma once

#import <AppKit/AppKit.h>

#include <functional>
#include <vector>

#include "gui/LCommandCodes.h"
#include "gui/LIOSEventHandler.h"
#include "gui/LTimerHandler.h"
#include "gui/LWindow.h"

extern "C" void LCocoaBackEndLinkAll(void);

// Makes the application object once (the platform's NSApplication subclass).
void GuiTestStartApplication();

class GuiTestWindow : public LWindow, public LTimerHandler, public LIOSEventHandler {
public:
    using LWindow::Close;

    struct Received {
        int id;
        int code;
    };
    std::vector<Received> commands;
    std::vector<int> closeCodes;
    std::vector<int> timers;
    std::vector<long> messages;
    int enableCount = 0;
    int cancelCount = 0;
    int helpCount = 0;
    int readyCount = 0;
    int destroyDialogCount = 0;
    int initDialogCount = 0;
    bool cancelAnswer = true;
    bool messageOnMainThread = false;
    std::function<void(GuiTestWindow&, int)> onCommand;
    std::function<void(GuiTestWindow&, int)> onTimer;
    std::function<void(GuiTestWindow&)> onInitDialog;

    ~GuiTestWindow() { LIOSEventHandler::Remove(this); }

    // A titled, closable, resizable window of w x h pixels.
    bool Create(int w = 320, int h = 200);

    void InitDialog() override;
    void EvWindowReady() override { readyCount++; }
    void DestroyDialog() override { destroyDialogCount++; }
    bool CmCancel() override
    {
        cancelCount++;
        return cancelAnswer;
    }
    void EnableControls() override { enableCount++; }
    void Close(int code) override
    {
        closeCodes.push_back(code);
        LWindow::Close(code);
    }
    void Command(int id, int code) override;
    void CmHelp() override { helpCount++; }
    void EvTimer(int id) override;
    void EvInterWinMessage(int id, long data1, long data2) override;

    bool Received(int id) const;
};
