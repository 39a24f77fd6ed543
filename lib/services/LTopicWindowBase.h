// LTopicWindowBase: what the suite dialog's two painted areas share: their ordered program
// entries with the tasks under each, the task mark, the fonts made from the dialog font, the
// entry or task under the mouse, and the dialog they report to.
#pragma once

#include "LPlatformText.h"
#include "services/LSuiteTables.h"

class LTarvoSuiteDialog;

class LTopicWindowBase {
public:
    virtual ~LTopicWindowBase() {}
    // The fonts (from the dialog font at the backing scale), the dialog and the area's id.
    void InitTopic(LTarvoSuiteDialog& dialog, int cid, double scale);
    // The entry of row, made (with its installed flag) and put in the area's order when missing.
    TopicData* EntryFor(const LSuiteProgram* row, bool installed);
    void ClearEntries();

    LList<TopicData> entries;
    LTarvoSuiteDialog* pDialog = nullptr;
    int controlId = 0;
    TopicData* hoverEntry = nullptr;    // the entry under the mouse
    SubTopicData* hoverTask = nullptr;  // the task under the mouse (popular tasks)
    bool bHover = false;
    LPlatformFont fontSmall;            // the dialog font 2 points smaller
    LPlatformFont fontSmallUnderlined;  // the same, underlined
    LPlatformFont fontLargerBold;       // 2 points larger, bold
    double dialogPixelSize = 13;        // the dialog font's size in pixels
    double pointPixels = 1;             // pixels per point
};

// The frame colour of both areas.
enum { kLSuiteFrameRed = 137,
       kLSuiteFrameGreen = 140,
       kLSuiteFrameBlue = 149 };
