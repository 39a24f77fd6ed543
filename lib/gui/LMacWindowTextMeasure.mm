// LMacWindow: text measures in device pixels, with a control's font or the label font.
#import <AppKit/AppKit.h>

#include <math.h>

#include "foundation/LCFString.h"
#include "gui/LMacWindow.h"
#include "gui/LTextMeasureRules.h"

static NSFont* LMacWindowLabelFont() { return [NSFont labelFontOfSize:[NSFont systemFontSize]]; }

// The view that carries the control's font: a scroll view stands for its document view.
static NSView* LMacWindowMeasuredView(const LMacWindow* w, int cid)
{
    NSView* view = w->GetControlHandle(cid);
    if ([view isKindOfClass:[NSScrollView class]]) view = [(NSScrollView*)view documentView];
    return view;
}

static NSFont* LMacWindowFontOf(NSView* view)
{
    if (![view respondsToSelector:@selector(font)]) return nil;
    return [(id)view font];
}

static double LMacWindowWidthPoints(NSFont* font, NSString* text)
{
    if (!font || [text length] == 0) return 0;
    return [text sizeWithAttributes:[NSDictionary dictionaryWithObject:font forKey:NSFontAttributeName]].width;
}

int LMacWindow::MeasureTextWidth(int cid, const char* text) const
{
    NSFont* font = nil;
    if (cid >= 1) {
        NSView* view = LMacWindowMeasuredView(this, cid);
        if (!view) return 0;
        font = LMacWindowFontOf(view);
    }
    if (!font) font = LMacWindowLabelFont();
    return LTextPixelsFromPoints(LMacWindowWidthPoints(font, LMacNSStringFromString(text)), GetBackingScaleFactor());
}

int LMacWindow::MeasureTextWidth(int cid) const
{
    NSView* view = LMacWindowMeasuredView(this, cid);
    if (!view) return 0;
    NSString* text = nil;
    if ([view respondsToSelector:@selector(title)])
        text = [(id)view title];
    else if ([view respondsToSelector:@selector(string)])
        text = [(id)view string];
    else if ([view respondsToSelector:@selector(stringValue)])
        text = [(id)view stringValue];
    if (![text isKindOfClass:[NSString class]] || [text length] == 0) return 0;
    NSFont* font = LMacWindowFontOf(view);
    return LTextPixelsFromPoints(LMacWindowWidthPoints(font ? font : LMacWindowLabelFont(), text), GetBackingScaleFactor());
}

int LMacWindow::MeasureStaticTextWidthPixels(const char* text) const
{
    return LTextPixelsFromPoints(LMacWindowWidthPoints(LMacWindowLabelFont(), LMacNSStringFromString(text)),
                                 GetBackingScaleFactor());
}

int LMacWindow::MeasureTextHeight(NSFont* font, NSString* text, int widthPixels) const
{
    if (!font || [text length] == 0) return 0;
    double scale = GetBackingScaleFactor();
    double width = widthPixels / (scale > 0 ? scale : 1);
    NSTextStorage* storage = [[NSTextStorage alloc]
        initWithString:text
            attributes:[NSDictionary dictionaryWithObject:font forKey:NSFontAttributeName]];
    NSLayoutManager* layout = [[NSLayoutManager alloc] init];
    NSTextContainer* container = [[NSTextContainer alloc] initWithContainerSize:NSMakeSize(width, 1.0e7)];
    [container setLineFragmentPadding:0];
    [layout addTextContainer:container];
    [storage addLayoutManager:layout];
    NSUInteger glyphs = [layout numberOfGlyphs];
    int lines = 0;
    for (NSUInteger g = 0; g < glyphs; lines++) {
        NSRange range;
        [layout lineFragmentRectForGlyphAtIndex:g effectiveRange:&range];
        if (range.length == 0) break;
        g = NSMaxRange(range);
    }
    [container release];
    [layout release];
    [storage release];
    return LTextPixelsFromPoints(LTextLinesHeightPoints(lines, [font pointSize]), scale);
}

int LMacWindow::MeasureTextHeight(int cid, const char* text, int widthPixels) const
{
    NSFont* font = nil;
    if (cid > 0) {
        NSView* view = LMacWindowMeasuredView(this, cid);
        if (!view) return 0;
        if (![view respondsToSelector:@selector(font)]) return 0;
        font = LMacWindowFontOf(view);
    }
    return MeasureTextHeight(font ? font : LMacWindowLabelFont(), LMacNSStringFromString(text), widthPixels);
}

int LMacWindow::MeasureTextHeight(const char* text, int widthPixels) const
{
    return MeasureTextHeight(LMacWindowLabelFont(), LMacNSStringFromString(text), widthPixels);
}

int LMacWindow::MeasureStaticTextHeightPixels(int cid, int widthPixels) const
{
    NSView* view = LMacWindowMeasuredView(this, cid);
    NSFont* font = LMacWindowFontOf(view);
    if (!font) return 0;
    LStringLongTemplate<char> text;
    GetStaticText(cid, text);
    return MeasureTextHeight(font, LMacNSStringFromString(text.c_str()), widthPixels);
}

void LMacWindow::GetTextMetricsPixels(int cid, int& ascent, int& descent) const
{
    ascent = descent = 0;
    NSView* view = LMacWindowMeasuredView(this, cid);
    if (!view || ![view respondsToSelector:@selector(font)]) return;
    NSFont* font = LMacWindowFontOf(view);
    if (!font) font = LMacWindowLabelFont();
    double scale = GetBackingScaleFactor();
    ascent = (int)ceil(scale * fabs([font ascender]));
    descent = (int)ceil(scale * fabs([font descender]));
}
