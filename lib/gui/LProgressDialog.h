// LProgressDialog: a small application-modal progress window that is itself the job interface
// of a job running on the main thread (status lines, a progress bar, Cancel). LProcessDialog<T>
// runs Process(job, T&) in it; LProcessDialogRunInterface lets the caller run its own code
// between opening and closing it.
#pragma once

#include <stdint.h>

#include <string>

#include "gui/LDialog.h"
#include "gui/LMacProcessInterfaceModal.h"

class LProgressDialog : public LMacProcessInterfaceModal, public LDialog {
public:
    static constexpr int kIcon = 110, kLine0 = 101, kLine1 = 102, kBar = 104, kLine2 = 106;

    explicit LProgressDialog(const char* title);
    ~LProgressDialog();

    void SetError(const char* text) override;
    void SetStatus(const char* text, int line) override;
    void SetProgress(double fraction) override;
    void SetProgressIndeterminateOn() override;
    void SetProgressIndeterminateOff() override;

    // Cancel: greys the Cancel button and sets the stop flag; the window stays until the job
    // returns.
    void Close() override;
    void Close(int code) override;
    // The job; its value is what Open returns.
    virtual int MainFunction() = 0;

    // Creates and shows the window, runs MainFunction inside the modal session, then closes the
    // window. 0 without running anything when the window must not open.
    int Open(NSView* owner);
    // False (nothing created) when the owner is laying out its controls at this moment.
    bool _Open(NSView* owner, bool extraLine);
    void OpenModalWindow();
    void CloseModalWindow();
    void CreateProgressDialog();

    // Sets the reports kept back since the last pass (each control shows only its last one).
    void ShowPendingReports();
    void EvBeforeSessionPass() override { ShowPendingReports(); }

    // Fields, in order (after the bases).
    LMacWindow* pOwnerWindow = nullptr;
    NSView* ownerView = nullptr;
    bool bExtraLine = false;
    const char* title;
    int iconResource = 336;

private:
    // A job may report far more often than the window draws (once a pass): a report that comes
    // within a pass interval of the control's last change is kept back until the next pass.
    void ShowStatus(const char* text, int line);
    void ShowProgress(double fraction);
    std::string pendingStatus[2];
    bool bStatusPending[2] = {false, false};
    uint64_t uStatusShownMs[2] = {0, 0};
    double pendingProgress = 0;
    bool bProgressPending = false;
    uint64_t uProgressShownMs = 0;
};

template <class T>
class LProcessDialog : public LProgressDialog {
public:
    LProcessDialog(const char* title, T& data) : LProgressDialog(title), pData(&data) {}
    int MainFunction() override
    {
        iResult = Process(*this, *pData);
        return 1;
    }
    int iResult = 2;  // 2 until the job ran
    T* pData;
};

class LProcessDialogRunInterface : public LProgressDialog {
public:
    LProcessDialogRunInterface(const char* title, NSView* owner);
    ~LProcessDialogRunInterface();
    int MainFunction() override { return 0; }
    // Ends the session and destroys the window at once.
    void Close() override;
    void Close(int) override { Close(); }

    NSView* runOwnerView;
};
