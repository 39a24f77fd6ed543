// LEmbeddedWindow: a dialog whose controls live in a view inside another window (a property
// page, a wizard page). It takes its platform window, controller and character cell from the
// window it is embedded in, and can sit in a scroll view (LScrollView). Abstract: subclasses
// give InitDialog. Main thread; device pixels.
#pragma once

#include "gui/LDialog.h"
#include "gui/LScrollView.h"

class LEmbeddedWindow : public LDialog {
public:
    LEmbeddedWindow();
    ~LEmbeddedWindow();

    void InitDialog() override = 0;
    // Posts 'ahlp' to the parent window.
    void CmHelp() override;
    void EvScrollX(int) override {}
    void EvScrollY(int) override {}
    void LayoutControls(int x, int y, int w, int h) override;
    // Enables or disables the page's outermost view (scroll view or content view).
    virtual void EnableWindow(bool enable);

    // Creates the view inside parent and attaches this object to parent's window.
    void EmbeddedWindowInitCommon(LWindow& parent);
    void Init(LWindow& parent, int w, int h);
    void Init(LWindow& parent, const LDialogGenData& data);
    // Places the view in parent's client pixels and lays the controls out.
    void MovePixels(int x, int y, int w, int h);
    void SetContentSize(int w, int h);
    void GetContentSize(int& w, int& h) const;
    int GetClientAreaWidth() const;
    int GetClientAreaHeight() const;
    void RelayoutWindow();
    // Detaches and destroys the view; the object can then be deleted or attached again.
    void Destroy();

    // Fields, in order (after LDialog's).
    LWindow* pParent = nullptr;
    LScrollView scroll;
    bool bHorzScroller = false;
    bool bVertScroller = false;
    bool bOpaque = false;

private:
    int ScrollerWidthPixels() const;
    bool bVertShown = false, bHorzShown = false;
};
