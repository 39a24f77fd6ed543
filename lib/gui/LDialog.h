// LDialog: the window of every dialog: an LWindow with an application-modal run, a root layout
// table and the OK/Cancel/Help row. Generated dialogs are described by an LDialogGenData record
// whose builder adds the controls at fixed rectangles.
#pragma once

#include "gui/LGUILayoutWindow.h"
#include "gui/LWindow.h"

class LDialog;

// A generated builder: adds the dialog's controls offset by (x0, y0) points; the buttons only
// when withButtons is true.
typedef void (*LDialogBuilder)(LDialog& dialog, int x0, int y0, bool withButtons);

struct LDialogGenData {
    int width = 0;   // points
    int height = 0;  // points
    char caption[260] = {0};
    bool closable = false;
    LDialogBuilder builder = nullptr;
};

// The window size in pixels of a generated dialog: the designed size at the backing scale, or
// what the root table needs (its height plus bottomInset, the button row) when that is more.
void LDialogGenDataSizePixels(const LDialogGenData& data, double scale, int tableWidth, int tableHeight,
                              int bottomInset, int& width, int& height);

class LDialog : public LWindow {
public:
    struct OpenGenData : LDialogGenData {
        // The caption is copied whole when it fits and left empty when it does not.
        OpenGenData(const char* caption, int width, int height, LDialogBuilder builder, bool closable);
    };

    LDialog();
    ~LDialog();

    // Virtual operations after the window's, in this order.
    // RunModal, then the root table is emptied; true when closed with 'ok  '.
    virtual bool Run(LWindow* parent, LCocoaDialogCenterMode mode);
    virtual void LayoutControls(int x, int y, int w, int h);
    // The height below the content for the button row: [0.94 ch] + [1.23 ch].
    virtual int GetBottomLayoutInset();

    // Creates the window from the record and runs it centred on the screen over the window bound
    // to parentView (none for a null view).
    bool Open(NSView* parentView, const LDialogGenData& data);
    bool CreateFromLXA(const LDialogGenData& data);
    // An empty window that InitDialog fills: in character cells, or in units of 2 points.
    bool OpenBlankNonResizable(NSView* parentView, float widthCells, float heightCells);
    bool OpenBlankNonResizable(NSView* parentView, int width, int height);

    // Fields, in order (after LWindow's).
    bool bPanel = false;
    LGUILayoutRootTableTemplate<LWindow> rootTable;

private:
    bool RunBlank(NSView* parentView, int widthPx, int heightPx);
};

// The window object bound to view, or to the window holding view; null for a null view.
LWindow* LDialogParentOf(NSView* view);
