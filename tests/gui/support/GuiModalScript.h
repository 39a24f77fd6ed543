// Drives a window while its modal loop runs: steps run one after the other from the main run
// loop (so inside the loop), each polled every 20 ms until it answers true or 10 s passed (a
// step that never holds is recorded as failed and the script ends). A watchdog ends a loop that
// is still running after its time, so a failing test cannot hang.
#pragma once

#import <AppKit/AppKit.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#import "LPlatformApplication.h"
#include "LPlatformMainQueue.h"
#include "gui/LCommandCodes.h"

class GuiModalScript {
public:
    static constexpr int kTimedOut = LFourCC("tout");
    struct Step {
        std::string name;
        std::function<bool()> done;
    };

    GuiModalScript() : state(std::make_shared<State>()) {}
    ~GuiModalScript() { state->cancelled = true; }

    void Add(const char* name, std::function<bool()> done) { state->steps.push_back({name, std::move(done)}); }
    // Starts polling (call before the loop runs) and arms the watchdog.
    void Start(unsigned watchdogMs = 30000)
    {
        auto s = state;
        Poll(s, 0, 0);
        LPlatformMainQueueAfter(watchdogMs, ^{
            if (!s->cancelled && [NSApp modalWindow]) {
                if (s->failed.empty()) s->failed = "watchdog";
                LPlatformStopModalWithCode(kTimedOut);
            }
        });
    }
    bool Finished() const { return state->next == state->steps.size(); }
    // The step that did not hold, empty when none.
    std::string Failed() const { return state->failed; }

private:
    struct State {
        std::vector<Step> steps;
        size_t next = 0;
        bool cancelled = false;
        std::string failed;
    };
    static void Poll(std::shared_ptr<State> s, size_t index, int tries)
    {
        LPlatformMainQueueAfter(20, ^{
            if (s->cancelled || index >= s->steps.size()) return;
            if (s->steps[index].done()) {
                s->next = index + 1;
                Poll(s, index + 1, 0);
            } else if (tries > 500) {
                s->failed = s->steps[index].name;
            } else {
                Poll(s, index, tries + 1);
            }
        });
    }
    std::shared_ptr<State> state;
};
