#import <AppKit/AppKit.h>

#include "services/LAboutVersionCheckWindow.h"

#include <stdio.h>

#include <vector>

#include "gui/LAlert.h"
#include "gui/LDialogMenu.h"
#include "gui/LProgressDialog.h"
#include "gui/LWindow.h"
#include "services/LVersionCheck.h"

namespace {

const char kCheckTitle[] = "Checking for Updates";

// The button pressed, counted from 0 as LVersionAlert numbers them.
int AlertOver(NSView* parent, const LVersionAlert& question)
{
    LAlert alert(parent, question.text.c_str(), question.title.c_str());
    char* buttons[3] = {alert.button1, alert.button2, alert.button3};
    for (size_t i = 0; i < 3; i++)
        snprintf(buttons[i], sizeof(alert.button1), "%s", i < question.buttons.size() ? question.buttons[i].c_str() : "");
    if (question.buttons.empty()) snprintf(alert.button1, sizeof(alert.button1), "%s", "OK");
    const int pressed = alert._Run();
    return pressed == 1 ? 0 : pressed == 3 ? 2
                                           : 1;
}

int ChooseOver(NSView* parent, const std::string& title, const std::string& text,
               const std::vector<LVersionChoice>& choices)
{
    if (choices.empty()) return -1;
    std::vector<LDialogMenuItem> items;
    for (const LVersionChoice& choice : choices)
        items.push_back({choice.id, choice.text.c_str(), choice.hint.c_str()});
    items.push_back({0, nullptr, nullptr});
    LDialogMenu dialog(parent, title.c_str(), text.c_str(), nullptr, items.data(), choices[0].id, false);
    return dialog.Run();
}

// The job in its progress window over owner (nil: none); the job's result.
int RunCheckJob(NSView* owner, LProcessCheckForVersionUpdates& check)
{
    LProcessDialog<LProcessCheckForVersionUpdates> progress(kCheckTitle, check);
    progress.Open(owner);
    return progress.iResult;
}

}  // namespace

void LAboutCheckForVersionUpdate(LWindow& window)
{
    NSView* view = window.GetContentView();
    LProcessCheckForVersionUpdates check;
    const int result = RunCheckJob(view, check);
    LVersionCheckEnvironment env = LVersionCheckEnvironmentGet();
    env.alert = [view](const LVersionAlert& question) { return AlertOver(view, question); };
    env.choose = [view](const std::string& title, const std::string& text, const std::vector<LVersionChoice>& choices) {
        return ChooseOver(view, title, text, choices);
    };
    LAboutCheckForVersionUpdateWith(result, check, env);
}

void LVersionCheckUseWindows()
{
    LVersionCheckSetPresenters([](const LVersionAlert& question) { return AlertOver(nil, question); },
                               [](const std::string& title, const std::string& text,
                                  const std::vector<LVersionChoice>& choices) {
                                   return ChooseOver(nil, title, text, choices);
                               });
    LVersionCheckSetDefaultRunner([](LProcessCheckForVersionUpdates& check) { return RunCheckJob(nil, check); });
}
