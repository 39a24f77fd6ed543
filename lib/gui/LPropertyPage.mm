#include "gui/LPropertyPage.h"

#import <AppKit/AppKit.h>

#import "cocoa/LAssociatedData.h"
#include "gui/LCommandCodes.h"
#include "gui/LPropertySheet.h"
#include "gui/LPropertySheetLayout.h"

LPropertyPage::LPropertyPage()
{
    bHorzScroller = bVertScroller = false;
    bOpaque = false;
}

void LPropertyPage::Close(int code)
{
    if (pSheet) pSheet->Close(code);
}

void LPropertyPage::Close()
{
    if (pSheet) pSheet->Close(kCmdCancel);
}

void LPropertyPage::CreatePage(const LDialogGenData& data, LPropertySheet* sheet)
{
    pSheet = sheet;
    if (!sheet) return;
    Init(*sheet, data);
    if (contentView)
        [LAssociatedData setData:(uint64_t)(uintptr_t) static_cast<LWindow*>(this)
                       forObject:contentView
                         withKey:&kAssociatedLWindowKey];
    int tw = 0, th = 0;
    if (rootTable.HasRows()) {
        rootTable.MeasureMinWidthResponsive(2.0);
        rootTable.MeasureMinHeightForWidth(rootTable.minWidth);
        tw = rootTable.minWidth;
        th = rootTable.minHeight;
    }
    double s = GetBackingScaleFactor();
    pageWidth = data.width;
    pageHeight = data.height;
    int rw = LSheetRnd((float)(tw / s)), rh = LSheetRnd((float)(th / s));
    if (rw > pageWidth) pageWidth = rw;
    if (rh > pageHeight) pageHeight = rh;
}
