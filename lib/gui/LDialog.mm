#include "gui/LDialog.h"

#import <AppKit/AppKit.h>

#include <string.h>

namespace {

const unsigned long kTitledClosable = NSTitledWindowMask | NSClosableWindowMask;

}  // namespace

void LDialogGenDataSizePixels(const LDialogGenData& data, double scale, int tableWidth, int tableHeight,
                              int bottomInset, int& width, int& height)
{
    int w = (int)(data.width * scale), h = (int)(data.height * scale);
    int tw = tableWidth, th = tableHeight + bottomInset;
    width = tw > w ? tw : w;
    height = th > h ? th : h;
}

LDialog::OpenGenData::OpenGenData(const char* text, int w, int h, LDialogBuilder b, bool close)
{
    width = w;
    height = h;
    builder = b;
    closable = close;
    size_t n = text ? strlen(text) : 0;
    if (n < sizeof caption) memcpy(caption, text, n + 1);
}

LWindow* LDialogParentOf(NSView* view)
{
    if (!view) return nullptr;
    if (LWindow* w = LMacWindow::GetWindowFromView(view)) return w;
    NSWindow* window = [view window];
    return window ? LMacWindow::GetWindowFromView([window contentView]) : nullptr;
}

LDialog::LDialog() : rootTable(this, 1) {}

LDialog::~LDialog()
{
    // A dialog destroyed while its window is still open takes the window down with it.
    if (contentView) DestroyCommon();
}

bool LDialog::Run(LWindow* parent, LCocoaDialogCenterMode mode)
{
    bool ok = RunModal(parent, mode);
    rootTable.Clear();
    return ok;
}

void LDialog::LayoutControls(int x, int y, int w, int h)
{
    if (rootTable.HasRows()) rootTable.Layout(*this, x, y, w, h);
}

int LDialog::GetBottomLayoutInset()
{
    return (int)(0.94 * charHeightPixels + 0.5) + (int)(1.23 * charHeightPixels + 0.5);
}

bool LDialog::Open(NSView* parentView, const LDialogGenData& data)
{
    CreateFromLXA(data);
    return Run(LDialogParentOf(parentView), kLCocoaDialogCenterScreen);
}

bool LDialog::CreateFromLXA(const LDialogGenData& data)
{
    bCreatedFromTemplate = true;
    if (contentView && IsWindowValid()) {
        CenterToParent();
        ShowWindow(true);
        return true;
    }
    int tw = 0, th = 0;
    if (rootTable.HasRows()) {
        rootTable.MeasureMinWidthResponsive(2.0);
        rootTable.MeasureMinHeightForWidth(rootTable.minWidth);
        tw = rootTable.minWidth;
        th = rootTable.minHeight;
    }
    int w = 0, h = 0;
    LDialogGenDataSizePixels(data, LMacWindow::GetBackingScaleFactor(nullptr), tw, th,
                             rootTable.HasRows() ? GetBottomLayoutInset() : 0, w, h);
    if (!CreateCocoaWindow(w, h, kTitledClosable, bPanel, nullptr)) return true;
    SetClosable(data.closable);
    if (data.builder) data.builder(*this, 0, 0, true);
    SetCaption(data.caption);
    LayoutOkCancelHelp(0, 0, w, h);
    return true;
}

bool LDialog::RunBlank(NSView* parentView, int widthPx, int heightPx)
{
    if (!contentView) CreateCocoaWindow(widthPx, heightPx, kTitledClosable, bPanel, nullptr);
    return Run(LDialogParentOf(parentView), kLCocoaDialogCenterScreen);
}

bool LDialog::OpenBlankNonResizable(NSView* parentView, float widthCells, float heightCells)
{
    // The character cell is known once the window exists: create it small, then size it.
    if (!contentView && CreateCocoaWindow(1, 1, kTitledClosable, bPanel, nullptr)) {
        double s = GetBackingScaleFactor();
        int w = (int)(widthCells * charWidthPixels + 0.5f), h = (int)(heightCells * charHeightPixels + 0.5f);
        [cocoaWindow setContentSize:NSMakeSize(w / s, h / s)];
    }
    return RunBlank(parentView, 1, 1);
}

bool LDialog::OpenBlankNonResizable(NSView* parentView, int width, int height)
{
    double s = LMacWindow::GetBackingScaleFactor(nullptr);
    return RunBlank(parentView, (int)(2 * width * s), (int)(2 * height * s));
}
