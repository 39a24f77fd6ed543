#include "services/LProductsWindow.h"

#import <AppKit/AppKit.h>

#include <math.h>
#include <stdio.h>
#include <string.h>

#import "cocoa/LCocoaMouseCaptureImpl.h"
#include "gui/LWindow.h"
#include "services/LRelatedPrograms.h"
#include "services/LTarvoSuite.h"

namespace {

int ProductsRound(double v) { return (int)(v + 0.5); }

void MeasureWrapped(LPaintContext& ctx, const char* text, int width, float& w, float& h)
{
    LDrawTextFormat format;
    format.wrapping = width > 0 ? 1 : 0;
    LBoundingBox2T<float> box;
    if (width > 0) {
        box.right = (float)width;
        box.bottom = 2147483648.0f;
    }
    LPaintSurface::MeasureText(ctx, w, h, text, box, format);
}

}  // namespace

void LProductsWindow::Init(LTarvoSuiteDialog& dialog, int cid)
{
    double scale = dialog.GetBackingScaleFactor();
    InitTopic(dialog, cid, scale);
    LPlatformFont base = LPaintContextDefaultFont();
    fontDescription = base;
    fontDescription.pixelSize = dialogPixelSize;
    fontTitle = base;
    fontTitle.pixelSize = dialogPixelSize + 4 * pointPixels;
    fontTitleUnderlined = fontTitle;
    fontTitleUnderlined.underline = true;
    fontButton = base;
    fontButton.pixelSize = dialogPixelSize + 2 * pointPixels;
    LPaintControlScrollableTemplate<LPaintControlPrePaintScrollable>::Init(dialog, cid);
}

void LProductsWindow::PaintScrolled(LPaintContext& ctx, int& height, int& width, bool measureOnly)
{
    const double cw = LPaintControl::pWindow ? LPaintControl::pWindow->charWidthPixels : 8,
                 ch = LPaintControl::pWindow ? LPaintControl::pWindow->charHeightPixels : 17;
    const int W = width;
    if (!measureOnly) {
        int h = height > 0 ? height : 0, wide = W;
        // The whole document: the content may be longer than the visible part.
        NSView* doc = GetPaintView();
        if (doc) {
            NSSize size = [doc bounds].size;
            wide = (int)(size.width * backingScale);
            h = (int)(size.height * backingScale);
        }
        LPaintSurface::FillRect(ctx, LGuiSolidBrush(LGuiRGBA(255, 255, 255, 255)), 0, 0, (float)wide, (float)h);
    }
    const int g = ProductsRound(0.7 * ch), x0 = ProductsRound(1.5 * cw);
    const int textWidth = W - ProductsRound(13.5 * cw) - ProductsRound(1.5 * cw) - 4 * ProductsRound(cw);
    const int buttonHeight = ProductsRound(1.8 * ch);
    const int buttonLeft = W - ProductsRound(13.5 * cw) + ProductsRound(1.5 * cw) - 4 * ProductsRound(cw), buttonRight = W - 2 * ProductsRound(cw);
    int y = g / 2;
    for (TopicData* e = entries.head; e; e = e->next) {
        const bool hovered = e == hoverEntry;
        float tw = 0, th = 0, dw = 0, dh = 0;
        ctx.font = hovered ? fontTitleUnderlined : fontTitle;
        MeasureWrapped(ctx, e->program->title, 0, tw, th);
        ctx.font = fontDescription;
        MeasureWrapped(ctx, e->program->description, textWidth, dw, dh);
        int titleHeight = (int)ceil(th), descriptionHeight = (int)ceil(dh);
        int contentHeight = titleHeight + descriptionHeight + 1;
        if (contentHeight < buttonHeight) contentHeight = buttonHeight;
        e->hit.top = y;
        e->hit.bottom = y + contentHeight + g;
        e->hit.left = x0;
        e->hit.right = W;
        e->button.left = buttonLeft;
        e->button.right = buttonRight;
        e->button.top = y + (contentHeight - buttonHeight) / 2;
        e->button.bottom = e->button.top + buttonHeight;
        if (!measureOnly) {
            ctx.font = hovered ? fontTitleUnderlined : fontTitle;
            ctx.textColour = LGuiRGBA(17, 34, 204, 255);
            LPaintSurface::_DrawText(ctx, e->program->title, (float)x0, (float)y, (float)textWidth, (float)titleHeight, 0, 0, 0,
                                     0, true);
            ctx.font = fontDescription;
            ctx.textColour = hovered ? LGuiRGBA(10, 48, 0, 255) : LGuiRGBA(0, 0, 0, 255);
            LPaintSurface::_DrawText(ctx, e->program->description, (float)x0, (float)(y + titleHeight + 1), (float)textWidth,
                                     (float)descriptionHeight, 0, 0, 1, 0, true);
            bool installed = LIsProgramInstalled(e->program->key, false);
            if (installed)
                e->button.DrawButtonBackground(ctx, 83, 215, 192);
            else
                e->button.DrawButtonBackground(ctx, 83, 215, 92);
            ctx.font = fontButton;
            e->button.DrawLabel(ctx, installed ? "Run It Now" : "Open App");
            e->button.DrawFrame(ctx);
        }
        y += contentHeight + g;
    }
    height = y;
    width = W;
}

TopicData* LProductsWindow::EntryAt(int x, int y)
{
    x += GetScrollOffsetX();
    y += GetScrollOffsetY();
    for (TopicData* e = entries.head; e; e = e->next)
        if (e->hit.Contains(x, y)) return e;
    return nullptr;
}

void LProductsWindow::SetTip(const char* text)
{
    // Only a change reaches the view: each new tool-tip re-arms the platform's tip timer.
    if (strcmp(tip, text ? text : "") == 0) return;
    snprintf(tip, sizeof tip, "%s", text ? text : "");
    NSView* doc = GetPaintView();
    if (doc) [doc setToolTip:tip[0] ? [NSString stringWithUTF8String:tip] : nil];
}

void LProductsWindow::SetHandCursor(bool hand) { [(hand ? [NSCursor pointingHandCursor] : [NSCursor arrowCursor]) set]; }

void LProductsWindow::EvMouseMove(int x, int y)
{
    TopicData* old = hoverEntry;
    TopicData* e = EntryAt(x, y);
    int cx = x + GetScrollOffsetX(), cy = y + GetScrollOffsetY();
    for (TopicData* other = entries.head; other; other = other->next)
        if (other != e) other->button.bHover = false;
    if (!e) {
        SetTip("");
        bHover = false;
        hoverEntry = nullptr;
        SetHandCursor(false);
        if (old) LPaintControl::Update();
        return;
    }
    bHover = true;
    hoverEntry = e;
    char text[300];
    bool onButton = e->button.Contains(cx, cy);
    e->button.bHover = onButton;
    if (onButton)
        snprintf(text, sizeof text, LIsProgramInstalled(e->program->key, false) ? "Click to run %s" : "Click to install and run %s",
                 e->program->title);
    else
        snprintf(text, sizeof text, "Click to visit the webpage for %s", e->program->title);
    SetTip(text);
    SetHandCursor(true);
    LPaintControl::Update();
}

void LProductsWindow::EvMouseOut()
{
    SetTip("");
    bHover = false;
    hoverEntry = nullptr;
    SetHandCursor(false);
    for (TopicData* e = entries.head; e; e = e->next)
        e->button.bPressed = e->button.bHover = false;
    LPaintControl::Update();
}

void LProductsWindow::EvLButtonDown(int x, int y)
{
    TopicData* e = EntryAt(x, y);
    if (!e || !pDialog) return;
    if (e->button.Contains(x + GetScrollOffsetX(), y + GetScrollOffsetY())) {
        e->button.bPressed = true;
        SetCapture();
        LPaintControl::Update();
        return;
    }
    pDialog->PostAreaMessage(2, nullptr, e->program);
}

void LProductsWindow::EvLButtonUp(int x, int y)
{
    TopicData* pressed = nullptr;
    for (TopicData* e = entries.head; e; e = e->next)
        if (e->button.bPressed) {
            e->button.bPressed = false;
            pressed = e;
        }
    if (mouseHandler.HoldsCapture()) [[LCocoaMouseCaptureImpl sharedMouseCapture] releaseCapture];
    if (!pressed) return;
    LPaintControl::Update();
    bool inside = x >= 0 && x < GetWidthPixels() && y >= 0 && y < GetHeightPixels();
    TopicData* e = inside ? EntryAt(x, y) : nullptr;
    if (e && pDialog) pDialog->PostAreaMessage(1, e->tasks.head ? e->tasks.head->topic : nullptr, e->program);
}

void LProductsWindow::EvRButtonDown(int x, int y)
{
    TopicData* e = EntryAt(x, y);
    if (e && pDialog && e->button.Contains(x + GetScrollOffsetX(), y + GetScrollOffsetY())) pDialog->EvRightClick();
}

void LProductsWindow::EvRButtonUp(int x, int y)
{
    TopicData* e = EntryAt(x, y);
    if (e && e->button.Contains(x + GetScrollOffsetX(), y + GetScrollOffsetY())) LPaintControl::Update();
}
