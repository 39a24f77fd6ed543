// LMacProcessInterfaceModal: a job interface that keeps a modal window responsive while a job
// runs on the main thread: every stop test and every wait runs the window's modal session once.
// Waits use monotonic time; signal waits watch the signals' descriptors from the main run loop
// (default and modal-panel modes), so a signal raised by another thread wakes the wait.
#pragma once

#include <stdint.h>

#include "foundation/LProcessInterface.h"
#include "gui/LGuiObjCTypes.h"

class LDialog;

class LMacProcessInterfaceModal : public LProcessInterface {
public:
    LMacProcessInterfaceModal() {}
    ~LMacProcessInterfaceModal();

    // IsToStop runs the session at most this often (the stop flag is read at every call).
    static constexpr unsigned kStopCheckIntervalMs = 40;

    bool IsToStop() override;
    int ProcessWait(unsigned ms) override;
    int ProcessWaitSignal(LSignalObjectRef ref, unsigned ms) override;
    int ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms) override;

    // Begins (or joins) the modal session of the modal window's AppKit window, greys the main
    // menu and runs the session once. The stop flag is set when the window is not valid.
    void ModalSessionBegin();
    // Sets the stop flag, ends the session when this object began it and un-greys the menu.
    // Asked inside this session's own runModalSession: call, the end waits until that call returned.
    void ModalSessionStop();
    // One pass of the modal session (nothing when none is open).
    void RunSessionOnce();
    // Called each time this object ended its session (nothing here).
    virtual void EvModalSessionEnded() {}
    // Called before every pass of the session (nothing here).
    virtual void EvBeforeSessionPass() {}

    // Fields, in order.
    LDialog* pModalWindow = nullptr;
    void* modalSession = nullptr;  // the NSModalSession
    bool bStop = false;
    bool bInSessionRun = false;     // inside runModalSession:
    bool bStopPending = false;      // ModalSessionStop asked inside that call
    bool bMenuDisabled = false;     // this object greyed the main menu
    bool bOwnsSession = false;      // this object began the session (else it joined one)
    uint64_t uLastStopCheckMs = 0;  // IsToStop's last session pass (monotonic)

private:
    void EndSession();
    // The wait of ProcessWaitSignal(ObjectGroup) over descriptors.
    int WaitDescriptors(const int* fds, size_t count, unsigned ms, bool stopFirst);
};
