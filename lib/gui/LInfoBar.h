// LInfoBar: the main window's message bar, painted as control 9599 at the bottom of the client
// area above the status bar: one message, up to three command buttons and a close cross. Any
// button or the cross hides the bar; a button's command above 0 is then sent to the owner.
// Main thread only. Objective-C++ only.
#pragma once

#import <AppKit/AppKit.h>

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "gui/LDrawTextFormat.h"
#include "gui/LGuiBrush.h"
#include "gui/LInfoBarRules.h"
#include "LPlatformOSVersion.h"
#include "gui/LPaintControl.h"
#include "gui/LWindow.h"

enum { kLInfoBarControlId = 9599 };

// The colours of the cross and the buttons.
struct LInfoBarPainter {
    LGuiColorRef cross = LGuiRGB(155, 138, 50);  // also the button border
    LGuiColorRef buttonText = LGuiRGB(0, 0, 0);
};

// Show stores the texts and commands, but the places of the parts are known only after Prepaint
// has measured them with the drawing context. Prepaint stores the rectangles and UpdateTargets
// passes them to mouse, which decides what the mouse events hit. The owner is held by reference
// and must outlive the bar.
template <class Owner>
class LInfoBar : public LPaintControlPrePaint {
public:
    // rect stays empty until the bar is painted, and an empty rectangle is never hit.
    struct Button {
        char label[260] = {0};  // empty: no button
        int command = -1;
        bool bDrawnEnabled = true;
        LRectangle rect;
    };

    explicit LInfoBar(Owner& owner) : owner(owner) {}
    using LPaintControl::Init;
    ~LInfoBar() override { DestroyPaintControl(); }

    // Creates the control with no size and hidden; Layout gives it its place once Show has set
    // bShown. The control has to be added to the owner before this object attaches to its id.
    void Init()
    {
        LPaintControlFlags flags;
        owner.AddPaintControl(kLInfoBarControlId, 0, 0, 0, 0, flags);
        LPaintControl::Init(owner, kLInfoBarControlId);
        owner.ShowControl(kLInfoBarControlId, false);
    }

    // Replaces the whole content, also while the bar is already showing. Null texts become empty,
    // and longer ones are cut to 259 bytes.
    void Show(const char* message, const char* label1, int command1, const char* label2, int command2,
              const char* label3, int command3, int closeCommand)
    {
        const char* labels[3] = {label1, label2, label3};
        int commands[3] = {command1, command2, command3};
        snprintf(this->message, sizeof(this->message), "%s", message ? message : "");
        for (int i = 0; i < 3; i++) {
            // A fresh Button also drops the old rectangle, so a click before the next paint cannot
            // hit a new command at an old place.
            buttons[i] = Button();
            snprintf(buttons[i].label, sizeof(buttons[i].label), "%s", labels[i] ? labels[i] : "");
            buttons[i].command = commands[i];
        }
        // -1 is what the mouse state uses for no target, so the cross gets 0 instead: it hides the
        // bar and sends nothing.
        closeButton = closeCommand == -1 ? 0 : closeCommand;
        closeRect = LRectangle();
        NSView* v = owner.GetControlHandle(kLInfoBarControlId);
        // The conversion gives nil for invalid UTF-8, which a cut in the middle of a character can
        // cause; the tooltip is then empty.
        [v setToolTip:[NSString stringWithUTF8String:this->message] ?: @""];
        UpdateTargets();
        Update();
        // A bar already on screen needs only the repaint, because its height depends on the
        // character height and not on the content.
        if (!bShown) {
            bShown = true;
            owner.EnableControl(kLInfoBarControlId, true);
            owner.ShowControl(kLInfoBarControlId, true);
            owner.RelayoutControls(owner);
        }
    }

    void Hide()
    {
        if (!bShown) return;
        // Cleared before the relayout below, so that Layout takes no room for the bar.
        bShown = false;
        owner.EnableControl(kLInfoBarControlId, false);
        Update();
        owner.ShowControl(kLInfoBarControlId, false);
        owner.RelayoutControls(owner);
    }

    // Takes the bar's strip off the bottom and lowers h for whatever is laid out next. With a
    // character height of 16 the bar is 38 pixels high, so h = 600 puts it at 562 and leaves h =
    // 562.
    void Layout(int x, int y, int w, int& h)
    {
        if (!bShown) return;
        int barHeight = LInfoBarHeight(owner.charHeightPixels);
        owner.MoveControlPixels(kLInfoBarControlId, x, h - barHeight, w, barHeight);
        h -= barHeight;
    }

    bool IsShown() const { return bShown; }

    void Prepaint(LPaintContext& ctx) override
    {
        int W = width, H = height;
        // Background and top border.
        unsigned char major = 0, minor = 0, patch = 0;
        LGetOSVersion(major, minor, patch);
        // Version 14 and later get a flat fill, earlier ones a gradient.
        if (major >= 14)
            FillRect(ctx, LGuiSolidBrush(LGuiRGBA(255, 245, 131, 255)), 0, 0, W, H);
        else
            _FillRectGradient(ctx, LGuiRGBA(255, 245, 131, 255), LGuiRGBA(250, 235, 62, 255), true, 0, 0, W, H);
        SetStroke(ctx, borderColour, borderWidth);
        DrawLine(ctx, 0, 0, W, 0);
        SetStroke(ctx, LGuiRGB(0, 0, 0), 1);

        LInfoBarGeometry g = Measure(ctx, W, H);
        // The cross: six lines.
        int c = g.crossRight, u = g.crossUnit, l = c - 8 * u, m = g.crossMiddle, o = m + 1;
        // Each diagonal is three parallel lines set off by one unit, which gives the cross its
        // thickness without a wider stroke.
        SetStroke(ctx, painter.cross, 1);
        DrawLine(ctx, l, o - 4 * u, c, m + 4 * u + 1);
        DrawLine(ctx, c - 7 * u, o - 4 * u, c, m + 3 * u + 1);
        DrawLine(ctx, l, o - 3 * u, c - u, m + 4 * u + 1);
        DrawLine(ctx, l, m + 3 * u + 1, c, o - 5 * u);
        DrawLine(ctx, l, m + 2 * u + 1, c - u, o - 5 * u);
        DrawLine(ctx, c - 7 * u, m + 3 * u + 1, c, o - 4 * u);
        closeRect = g.cross;
        // The message.
        ctx.textColour = LGuiRGBA(0, 0, 0, 255);
        // The wrap flag and the trimming mode change together: wrapped text is not trimmed, a
        // single line is.
        _DrawText(ctx, message, g.messageX, g.messageY, g.messageW, g.messageH, kLAlignLeft, kLAlignTop,
                  g.messageWraps ? kLTextWrap : kLTextSingleLine, g.messageWraps ? 0 : 3, true);
        // The buttons.
        for (int i = 0; i < 3; i++) {
            if (!buttons[i].label[0]) continue;
            // A button is drawn one pixel right and down only while the pointer is over it with
            // the press still held. hot is a command, so the index is needed to tell apart two
            // buttons that share one.
            int d = (mouse.hot == buttons[i].command && mouse.pressedIndex == i) ? 1 : 0;
            LRectangle r;
            LInfoBarButtonRect(g.buttons[i].left, g.buttonWidths[i], owner.charHeightPixels, d, r);
            FillRect(ctx, LGuiSolidBrush(LGuiRGBA(245, 245, 245, 255)), r.left + 1, r.top + 1, g.buttonWidths[i] - 2,
                     r.bottom - r.top - 4);
            DrawFrameAA(ctx, painter.cross, r.left + 0.5f, r.top + 0.5f, g.buttonWidths[i], r.bottom - r.top - 1, 1);
            ctx.textColour.rgb = painter.buttonText;
            _DrawText(ctx, buttons[i].label, r.left, r.top, g.buttonWidths[i], r.bottom - r.top - 1, kLAlignCentreX,
                      kLAlignCentreY, 1, 1, true);
            // Stores the place without the pressed offset, so the hit area does not move under the
            // pointer during a click.
            buttons[i].rect = g.buttons[i];
        }
        // Has to follow the drawing, so that the mouse tests against the places just painted.
        UpdateTargets();
    }

    void EvMouseMove(int x, int y) override
    {
        // Move reports a change of hot only, which saves a repaint for each movement within one
        // target.
        if (mouse.Move(x, y)) Update();
    }
    void EvLButtonDown(int x, int y) override
    {
        mouse.Down(x, y);
        Update();
    }
    void EvLButtonUp(int x, int y) override
    {
        LInfoBarMouse::Release r = mouse.Up(x, y);
        if (r.action == LInfoBarMouse::kHide) {
            // Hides first, so that a command which shows a new message is not followed by a Hide
            // that removes it. The command was already copied into r.
            Hide();
            if (r.command > 0) owner.SendCommand(r.command);
        } else {
            Update();
        }
    }
    void EvMouseOut() override { mouse.Out(); }
    void EvDisplayScaleFactorChanged(double) override { Update(); }

    // The parts' places for a W x H bar (measured with the pass's font).
    LInfoBarGeometry Measure(LPaintContext& ctx, int W, int H)
    {
        float labelWidths[3];
        for (int i = 0; i < 3; i++) {
            // A negative width marks a button as absent for LInfoBarLayout; 0 would still reserve
            // room for it.
            labelWidths[i] = -1;
            if (!buttons[i].label[0]) continue;
            float w = 0, h = 0;
            MeasureText(ctx, w, h, buttons[i].label, LBoundingBox2T<float>(), LDrawTextFormat());
            labelWidths[i] = w;
        }
        float oneW = 0, oneH = 0;
        MeasureText(ctx, oneW, oneH, message, LBoundingBox2T<float>(), LDrawTextFormat());
        // Index 3 is the cross, as ordered in UpdateTargets. The callback lets the layout measure
        // the wrapped message once it knows the room left by the buttons and the cross.
        return LInfoBarLayout(W, H, owner.charWidthPixels, owner.charHeightPixels, mouse.pressedIndex == 3,
                              labelWidths, oneW, [&](int r, float& w, float& h) {
                                  LBoundingBox2T<float> box;
                                  // In a narrow bar the buttons and the cross can take more than
                                  // the whole width, which makes r negative; the box is then 0
                                  // wide.
                                  box.right = r > 0 ? (float)r : 0;
                                  box.bottom = (float)H;
                                  LDrawTextFormat format;
                                  format.wrapping = kLTextWrap;
                                  MeasureText(ctx, w, h, message, box, format);
                              });
    }

    // Fields, in order.
    Owner& owner;
    bool bShown = false;
    char message[260] = {0};
    Button buttons[3];
    int closeButton = 0;
    LRectangle closeRect;
    LInfoBarMouse mouse;
    LGuiColorRef borderColour = LGuiRGB(145, 145, 145);
    int borderWidth = 1;
    LInfoBarPainter painter;

private:
    // Keeps the order buttons 1-3, then cross, on which pressedIndex relies. Buttons without a
    // label get an empty rectangle, so their commands cannot be hit.
    void UpdateTargets()
    {
        LRectangle rects[4] = {buttons[0].label[0] ? buttons[0].rect : LRectangle(),
                               buttons[1].label[0] ? buttons[1].rect : LRectangle(),
                               buttons[2].label[0] ? buttons[2].rect : LRectangle(), closeRect};
        int commands[4] = {buttons[0].command, buttons[1].command, buttons[2].command, closeButton};
        mouse.SetTargets(rects, commands);
    }
    static void SetStroke(LPaintContext& ctx, const LGuiColorRef& c, int w)
    {
        // Uses the high byte of each colour component, scaled to 0-1; the stroke is always opaque.
        LCGContextSetRGBStrokeColor(ctx.cg, (c.red >> 8) / 255.0, (c.green >> 8) / 255.0, (c.blue >> 8) / 255.0, 1.0);
        LCGContextSetLineWidth(ctx.cg, w);
    }
};
