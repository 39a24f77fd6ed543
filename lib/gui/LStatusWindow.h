// LStatusWindow: a read-only, scrolling text pane (a scroll view with a text view as its
// document, as AddStatusWindow makes it) that takes lines from any thread and shows them on
// the main thread, each line in the colour of its type. The log's pane is
// LLogWindowTemplate<LStatusWindow> (foundation/LLog.h).
//
// DisplayStatus runs on any thread: it keeps the line and its type in the pane's buffer
// (LStatusTextBuffer) and posts the notify. EvNotify, on the main thread, sets the control's
// text from the buffer, colours every line by its type and scrolls to the last line. Several
// lines before one EvNotify are shown together.
#pragma once

#include <pthread.h>

#include "gui/LGuiColor.h"
#include "gui/LGuiObjCTypes.h"
#include "gui/LStatusTextBuffer.h"
#include "gui/LThreadQueuedNotify.h"

class LWindow;

class LStatusWindow : public LThreadQueuedNotify {
public:
    LStatusWindow();
    ~LStatusWindow() override;

    // Binds to the scroll view with control id cid (and to its document view when that is a
    // text view); text colour (0, 0, 0), background (0, 82, 149); shows the lines that came
    // before. Main thread.
    void Init(LWindow& window, int cid);
    // The colour of the whole text, or of the background (calibrated RGB, alpha 1). Main thread.
    void SetTextColor(const LGuiColorRef& colour);
    void SetBackgroundColor(const LGuiColorRef& colour);

    // Any thread.
    void DisplayStatus(const char* when, const char* text, unsigned char type);

    void EvNotify() override;

    // The colour a line of the type is shown in: 1 (error) (246, 40, 80), 4 (FTP command)
    // (150, 150, 255), 5 (FTP reply) (150, 255, 150), any other (240, 240, 240).
    static LGuiColorRef ColourForType(unsigned char type);

    // Fields, in order.
    LWindow* pWindow = nullptr;  // borrowed
    int controlId = 0;
    NSView* textView = nullptr;    // the text view, retained; null when the document is no text view
    NSView* scrollView = nullptr;  // the scroll view, retained
    pthread_mutex_t mutex;         // recursive; guards buffer
    LStatusTextBuffer buffer;
};
