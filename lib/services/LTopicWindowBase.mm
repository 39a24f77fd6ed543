#include "services/LTopicWindowBase.h"

#include "gui/LPaintContext.h"

void LTopicWindowBase::InitTopic(LTarvoSuiteDialog& dialog, int cid, double scale)
{
    pDialog = &dialog;
    controlId = cid;
    pointPixels = scale >= 1 ? scale : 1;
    LPlatformFont base = LPaintContextDefaultFont();
    dialogPixelSize = base.pixelSize * pointPixels;
    fontSmall = base;
    fontSmall.pixelSize = dialogPixelSize - 2 * pointPixels;
    fontSmallUnderlined = fontSmall;
    fontSmallUnderlined.underline = true;
    fontLargerBold = base;
    fontLargerBold.pixelSize = dialogPixelSize + 2 * pointPixels;
    fontLargerBold.bold = true;
}

TopicData* LTopicWindowBase::EntryFor(const LSuiteProgram* row, bool installed)
{
    for (TopicData* e = entries.head; e; e = e->next)
        if (e->program == row) return e;
    TopicData* e = new TopicData(row, installed);
    entries.AddOrdered(e);
    return e;
}

void LTopicWindowBase::ClearEntries()
{
    hoverEntry = nullptr;
    hoverTask = nullptr;
    bHover = false;
    entries.Clear();
}
