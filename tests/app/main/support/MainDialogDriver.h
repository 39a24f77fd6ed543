// The main window's command driver for tests under Xvfb: it builds the real MainDialog as start-up
// does, sends its commands, fires its timers, injects the power notices, reads controls, rows, the
// status bar and the log by id, answers the application's own modal dialogs through their
// controls from inside their loops (each answer logged), records bubble tips, and presses a
// progress window's Cancel once a scripted condition holds. Everything goes through the window's
// real controls and loops; xdotool tests use it beside their keys and clicks.
#pragma once

#import <AppKit/AppKit.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MainDialog.h"
#include "app/remote/support/RemotePaneTest.h"
#include "gui/LModalAnswerer.h"

struct MainDialogFrame {
    int x = 0, y = 0, w = 0, h = 0;
};

class MainDialogDriver {
public:
    MainDialogDriver();
    ~MainDialogDriver();
    MainDialogDriver(const MainDialogDriver&) = delete;
    MainDialogDriver& operator=(const MainDialogDriver&) = delete;

    // Start-up's window (MainWindowInitCommon) up to the logged start-up step of timer 1. With no
    // stored site that step opens the sheet for a new one: it is cancelled (counted in
    // wizardsShown). False with the reason in why when the window or the step did not come.
    bool Open(std::string* why = nullptr);
    // The close as the framework runs it (MainWindowDestroy), then the object deleted.
    void Close();
    bool IsOpen() const { return window && window->contentView; }

    // Commands, timers and notices, on the main thread as the framework delivers them.
    void Command(int id, int code = 0) { window->Command(id, code); }
    void Timer(int id) { window->EvTimer(id); }
    void PowerSuspend() { Command(2011); }
    void PowerResume() { Command(2012); }
    // Runs command id while the queued steps (answers, cancels) run inside the loops it opens;
    // false with the reason in failure when they did not all happen within ms.
    bool Run(int id, unsigned ms = 20000);
    std::string failure;

    // Reads by id. Ids of the local pane (its list and buttons) are looked up in the pane.
    std::string Text(int id);
    bool Enabled(int id);
    bool Visible(int id);
    MainDialogFrame Frame(int id);
    std::string BoxItems(int id);  // a combo box's items joined by '|'
    std::vector<std::string> LocalRows();
    std::vector<std::string> RemoteRows();
    int LocalRow(const std::string& name);
    int RemoteRow(const std::string& name);
    std::string Status(int part);  // the status bar's part
    std::string Log();             // the log pane's text
    int LogCount(const std::string& text);
    bool MenuEnabled(int id) { return window->IsMenuItemEnabled(id); }
    bool ToolBarEnabled(int id);

    // The application's own modal dialog titled title, when it comes: each (control id, text) of
    // fills is typed into its control (a password field through the dialog's password setter),
    // each (check box id, state) of checks set, then OK (or Cancel) pressed inside its loop; a
    // control missing from the dialog leaves the step unanswered, so the test fails. Answered dialogs are logged in dialogs as "title: OK" or
    // "title: Cancel". Steps run in the order queued; Run or StartSteps starts them.
    void AnswerDialog(const char* title, std::vector<std::pair<int, std::string>> fills, bool ok = true,
                      std::vector<std::pair<int, bool>> checks = {});
    // The window object of the application's own modal dialog titled title, null when none is up.
    static LWindow* DialogTitled(const char* title);
    // The pop-up menu the command opens: its item titles are recorded in menuItems, then it is
    // closed with no choice (logged in dialogs as "menu"). GNUstep tracks a pop-up menu in a loop of
    // its own, which a synthesised release off the menu ends; a choice is sent as its command.
    void ReadMenu();
    // The pop-up menu the command opens: its item titles recorded in menuItems, then the item
    // titled title clicked with the mouse (xdotool), which sends its command (logged in dialogs
    // as "menu: title"); without such an item the menu is closed ("menu without title"). With
    // screenshot, the open menu is first saved under that name.
    void ChooseMenu(const std::string& title, const char* screenshot = nullptr);
    std::vector<std::string> menuItems;
    // The progress window titled title: its Cancel is pressed as soon as condition holds.
    void CancelProgressWhen(const char* title, std::function<bool()> condition);
    // Starts the queued steps (for commands sent by keys or clicks rather than by Run).
    void StartSteps(unsigned ms = 20000) { script.Start(ms); }
    bool StepsDone() const { return script.Done(); }
    std::vector<std::string> dialogs;

    // The alert and panel answerer (installed on first use, until Close): alerts and panels are
    // answered by it (LModalAnswerer), and bubble tips recorded.
    LModalAnswerer& Answerer();
    std::vector<std::string> BubbleTips();  // the texts of the tips shown since the answerer came

    std::unique_ptr<MainDialog> window;
    UiScript script;
    std::function<void()> beforeInit;  // runs on the new window before its initialisation
    int wizardsShown = 0;

private:
    LWindow& Owner(int id);
    std::optional<LModalAnswerer> answerer;
};
