#include "services/LPopularTopicsWindow.h"

#import <AppKit/AppKit.h>

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "gui/LPaintImage.h"
#include "gui/LWindow.h"
#include "services/LTarvoSuite.h"

namespace {

int PopularRound(double v) { return (int)(v + 0.5); }

void PopularMeasureLine(LPaintContext& ctx, const char* text, float& w, float& h)
{
    LDrawTextFormat one;
    LBoundingBox2T<float> box;
    LPaintSurface::MeasureText(ctx, w, h, text, box, one);
}

}  // namespace

void LPopularTopicsWindow::Init(LTarvoSuiteDialog& dialog, int cid)
{
    InitTopic(dialog, cid, dialog.GetBackingScaleFactor());
    taskIcon.LoadFromResource("325");
    LPaintControlPrePaint::Init(dialog, cid);
}

void LPopularTopicsWindow::Walk(LPaintContext& ctx, bool draw)
{
    const double cw = pWindow ? pWindow->charWidthPixels : 8, ch = pWindow ? pWindow->charHeightPixels : 17;
    const int W = width, H = height;
    if (draw) {
        LPaintSurface::FillRect(ctx, LGuiSolidBrush(LGuiRGBA(255, 255, 255, 255)), 0, 0, (float)W, (float)H);
        if (ctx.cg) {
            LCGContextSetRGBStrokeColor(ctx.cg, kLSuiteFrameRed / 255.0, kLSuiteFrameGreen / 255.0, kLSuiteFrameBlue / 255.0, 1);
            LCGContextSetLineWidth(ctx.cg, 1);
            LCGContextStrokeRect(ctx.cg, LCGRectMake(0.5, 0.5, W - 1, H - 1));
        }
    }
    float w = 0, h = 0;
    ctx.font = fontLargerBold;
    PopularMeasureLine(ctx, "Featured Tasks", w, h);
    if (draw) {
        ctx.textColour = LGuiRGBA(0, 0, 0, 255);
        LPaintSurface::_DrawText(ctx, "Featured Tasks", (float)PopularRound(1.7 * cw), 2, (float)W, (float)ceil(h), 0, 0, 0, 0, true);
    }
    int y = 2 + (int)ceil(h) + PopularRound(0.2 * ch);
    const int iconX = PopularRound(3 * cw), iconSize = PopularRound(0.7 * ch), textX = PopularRound(3 * cw) + PopularRound(2 * cw);
    LCGImageRef image = draw && taskIcon.HasImage() ? LPaintCreateImageFromNSImage(taskIcon.image) : nullptr;
    for (TopicData* e = entries.head; e; e = e->next) {
        if (strcmp(e->program->key, "RavelinFTP") == 0) continue;
        for (SubTopicData* t = e->tasks.head; t; t = t->next) {
            const bool hovered = t == hoverTask;
            ctx.font = hovered ? fontSmallUnderlined : fontSmall;
            PopularMeasureLine(ctx, t->topic->task, w, h);
            int tw = (int)ceil(w), th = (int)ceil(h);
            t->hit.top = y;
            t->hit.bottom = y + th;
            t->hit.left = textX;
            t->hit.right = W;
            if (draw) {
                if (image && ctx.cg)
                    LCGContextDrawImageUpright(ctx.cg, LCGRectMake(iconX, y + (th - iconSize) / 2, iconSize, iconSize), image,
                                               LCGRectMake(0, 0, LCGImageGetWidth(image), LCGImageGetHeight(image)), 1.0);
                ctx.textColour = hovered ? LGuiRGBA(30, 144, 0, 255) : LGuiRGBA(0, 50, 198, 255);
                LPaintSurface::_DrawText(ctx, t->topic->task, (float)textX, (float)y, (float)(tw + 2), (float)th, 0, 0, 0, 0, true);
                ctx.font = fontSmallUnderlined;
                ctx.textColour = LGuiRGBA(30, 144, 0, 255);
                float lw = 0, lh = 0;
                PopularMeasureLine(ctx, "Open App", lw, lh);
                LPaintSurface::_DrawText(ctx, "Open App", (float)(textX + tw + PopularRound(3.3 * cw)), (float)y, (float)ceil(lw) + 2,
                                         (float)ceil(lh), 0, 0, 0, 0, true);
            }
            y += th + PopularRound(0.5 * ch);
        }
    }
    if (image) LCGImageRelease(image);
}

void LPopularTopicsWindow::Prepaint(LPaintContext& ctx) { Walk(ctx, true); }

void LPopularTopicsWindow::Measure()
{
    LPaintContext ctx;
    ctx.view = view;
    Walk(ctx, false);
}

SubTopicData* LPopularTopicsWindow::TaskAt(int x, int y)
{
    for (TopicData* e = entries.head; e; e = e->next) {
        if (strcmp(e->program->key, "RavelinFTP") == 0) continue;
        for (SubTopicData* t = e->tasks.head; t; t = t->next)
            if (t->hit.Contains(x, y)) return t;
    }
    return nullptr;
}

void LPopularTopicsWindow::SetTip(const char* text)
{
    // Only a change reaches the view: each new tool-tip re-arms the platform's tip timer.
    if (strcmp(tip, text ? text : "") == 0) return;
    snprintf(tip, sizeof tip, "%s", text ? text : "");
    if (view) [view setToolTip:tip[0] ? [NSString stringWithUTF8String:tip] : nil];
}

void LPopularTopicsWindow::EvMouseMove(int x, int y)
{
    SubTopicData* t = TaskAt(x, y);
    if (!t) {
        bool had = hoverTask != nullptr;
        SetTip("");
        bHover = false;
        hoverTask = nullptr;
        [[NSCursor arrowCursor] set];
        if (had) Update();
        return;
    }
    bHover = true;
    [[NSCursor pointingHandCursor] set];
    if (t == hoverTask) return;
    hoverTask = t;
    char text[300];
    snprintf(text, sizeof text, "Click to run %s", t->program->title);
    SetTip(text);
    Update();
}

void LPopularTopicsWindow::EvMouseOut()
{
    bool had = hoverTask != nullptr;
    hoverTask = nullptr;
    bHover = false;
    if (had) Update();
}

void LPopularTopicsWindow::EvLButtonDown(int x, int y)
{
    SubTopicData* t = TaskAt(x, y);
    if (t && bHover && pDialog) pDialog->PostAreaMessage(1, t->topic, t->program);
}

void LPopularTopicsWindow::EvRButtonDown(int x, int y)
{
    if (TaskAt(x, y) && pDialog) pDialog->EvRightClick();
}
