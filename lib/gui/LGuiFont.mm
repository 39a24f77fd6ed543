#import "gui/LGuiFont.h"

#include <math.h>

#include "foundation/LCFString.h"
#include "foundation/LUnicode.h"
#include "gui/LMacWindow.h"

static float gLGuiFontRatio = 0;

void LMacCharacterSize(float& width, float& height)
{
    NSFont* font = [NSFont systemFontOfSize:[NSFont systemFontSize]];
    NSDictionary* attrs = [NSDictionary dictionaryWithObject:font forKey:NSFontAttributeName];
    NSSize s = [@"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789" sizeWithAttributes:attrs];
    width = (float)(s.width / 62);
    height = (float)s.height;
}

float LMacFontSizeGetRatio()
{
    if (gLGuiFontRatio != 0) return gLGuiFontRatio;
    const float kEpsilon = 1.1920929e-7f;
    float size = (float)[NSFont systemFontSize];
    if (fabsf(size) <= kEpsilon) return 1.3076923f;
    float w = 0, h = 0;
    LMacCharacterSize(w, h);
    float ratio = h / size;
    if (fabsf(ratio) <= kEpsilon) return 1.3076923f;
    gLGuiFontRatio = ratio;
    return ratio;
}

LGuiFont::LGuiFont(const LGuiFont& other)
    : font([other.font retain]), bSystem(other.bSystem), bUnderline(other.bUnderline), bStrikeThrough(other.bStrikeThrough) {}

LGuiFont& LGuiFont::operator=(const LGuiFont& other)
{
    if (this == &other) return *this;
    [other.font retain];
    [font release];
    font = other.font;
    bSystem = other.bSystem;
    bUnderline = other.bUnderline;
    bStrikeThrough = other.bStrikeThrough;
    return *this;
}

LGuiFont::~LGuiFont() { Release(); }

void LGuiFont::Release()
{
    [font release];
    font = nil;
}

NSFont* LGuiFont::CocoaFontCreate(const char* face, float size, bool bold, bool italic, int weight)
{
    (void)weight;  // the platform's font descriptors take no weight trait
    Release();
    NSFontManager* fm = [NSFontManager sharedFontManager];
    if (face && *face && strcmp(face, ".AppleSystemUIFont") != 0) {
        bSystem = false;
        NSFontTraitMask traits = (bold ? NSBoldFontMask : 0) | (italic ? NSItalicFontMask : 0);
        NSString* name = LMacNSStringFromString(face);
        NSFont* f = [fm fontWithFamily:name traits:traits weight:bold ? 9 : 5 size:size];
        if (!f) {
            f = [NSFont fontWithName:name size:size];
            if (f && bold) f = [fm convertFont:f toHaveTrait:NSBoldFontMask];
            if (f && italic) f = [fm convertFont:f toHaveTrait:NSItalicFontMask];
        }
        if (f) {
            font = [f retain];
            return font;
        }
    }
    bSystem = true;
    NSFont* f = bold ? [NSFont boldSystemFontOfSize:size] : [NSFont labelFontOfSize:size];
    if (f && italic) f = [fm convertFont:f toHaveTrait:NSItalicFontMask];
    font = [f retain];
    return font;
}

static bool LGuiFontAttributeCoversAll(NSAttributedString* text, NSString* name)
{
    if ([text length] == 0) return false;
    NSRange range = NSMakeRange(0, 0);
    id value = [text attribute:name atIndex:0 effectiveRange:&range];
    if (!value || ([value respondsToSelector:@selector(intValue)] && [value intValue] == 0)) return false;
    return range.location == 0 && range.length >= [text length];
}

void LMacWindow::GetControlFont(NSView* view, LGuiFont& out)
{
    NSFont* f = [view respondsToSelector:@selector(font)] ? [(id)view font] : nil;
    if (!f) f = [NSFont labelFontOfSize:[NSFont systemFontSize]];
    if (!f) return;
    NSString* family = [f familyName];
    NSFontTraitMask traits = [[NSFontManager sharedFontManager] traitsOfFont:f];
    NSAttributedString* text = nil;
    if ([view respondsToSelector:@selector(attributedTitle)])
        text = [(id)view attributedTitle];
    else if ([view respondsToSelector:@selector(attributedStringValue)])
        text = [(id)view attributedStringValue];
    bool underline = LGuiFontAttributeCoversAll(text, NSUnderlineStyleAttributeName);
    bool strike = LGuiFontAttributeCoversAll(text, NSStrikethroughStyleAttributeName);
    float r = LMacFontSizeGetRatio();
    int p = (int)(r * [f pointSize] + 0.5f);
    double scale = view ? GetBackingScaleFactor(view) : 1.0;
    float size = (float)(int)(p * scale) / r;
    char name[260] = "";
    if (family) utf8strlcpy(name, [family UTF8String], sizeof name);
    LGuiFont made;
    made.CocoaFontCreate(name, size, (traits & NSBoldFontMask) != 0, (traits & NSItalicFontMask) != 0, 0);
    made.bUnderline = underline;
    made.bStrikeThrough = strike;
    out = made;
}

static bool LGuiFontStyle(LFontStyleValue value, bool fromControl)
{
    return value == 0 ? fromControl : value == 2;
}

LGuiFont LGuiFont::CreateFromDialog(NSView* view, int delta, bool bold, bool underline)
{
    double scale = view ? LMacWindow::GetBackingScaleFactor(view) : 1.0;
    LGuiFont f;
    f.CocoaFontCreate(nullptr, (float)(delta / LMacFontSizeGetRatio() + scale * [NSFont systemFontSize]), bold, false, 0);
    f.bUnderline = underline;
    return f;
}

LGuiFont LGuiFont::CreateFromControl(NSView* view, int delta, bool bold, bool underline)
{
    LGuiFont f;
    float r = LMacFontSizeGetRatio();
    if (!view) {
        f.CocoaFontCreate(nullptr, (float)([NSFont systemFontSize] + delta / r), bold, false, 0);
    } else {
        LGuiFont control;
        LMacWindow::GetControlFont(view, control);
        char family[260] = "";
        if (control.font) utf8strlcpy(family, [[control.font familyName] UTF8String], sizeof family);
        float size = control.font ? (float)[control.font pointSize] : (float)[NSFont systemFontSize];
        f.CocoaFontCreate(family, size + delta / r, bold, false, 0);
    }
    f.bUnderline = underline;
    return f;
}

LGuiFont LGuiFont::CreateFromControl(NSView* view, float factor, const char* family, LFontStyleValue bold,
                                     LFontStyleValue italic, LFontStyleValue underline, LFontStyleValue strike)
{
    LGuiFont control;
    if (view) LMacWindow::GetControlFont(view, control);
    bool hasControl = control.font != nullptr;
    NSFontTraitMask traits = hasControl ? [[NSFontManager sharedFontManager] traitsOfFont:control.font] : 0;
    float size = (float)(hasControl ? [control.font pointSize] : [NSFont systemFontSize]) * factor;
    LGuiFont f;
    f.CocoaFontCreate(family && *family ? family : nullptr, size, LGuiFontStyle(bold, (traits & NSBoldFontMask) != 0),
                      LGuiFontStyle(italic, (traits & NSItalicFontMask) != 0), 0);
    f.bUnderline = LGuiFontStyle(underline, hasControl && control.bUnderline);
    f.bStrikeThrough = LGuiFontStyle(strike, hasControl && control.bStrikeThrough);
    return f;
}

void LMacWindow::SetControlFont(NSView* view, LGuiFont& font)
{
    if (!font.font || !view) return;
    if ([view isKindOfClass:[NSScrollView class]]) view = [(NSScrollView*)view documentView];
    if (![view respondsToSelector:@selector(setFont:)] || ![view respondsToSelector:@selector(font)]) return;
    double scale = GetBackingScaleFactor(view);
    NSFont* converted = [[NSFontManager sharedFontManager] convertFont:font.font
                                                                toSize:[font.font pointSize] / (scale > 0 ? scale : 1)];
    [(id)view setFont:converted];
    Class staticClass = NSClassFromString(@"LCocoaTextStaticImpl");
    bool isStatic = staticClass && [view isKindOfClass:staticClass];
    if (isStatic) {
        NSTextField* field = (NSTextField*)view;
        NSMutableAttributedString* text = [[field attributedStringValue] mutableCopy];
        NSRange all = NSMakeRange(0, [text length]);
        NSParagraphStyle* old = [text length] ? [text attribute:NSParagraphStyleAttributeName atIndex:0 effectiveRange:NULL] : nil;
        NSMutableParagraphStyle* style = old ? [old mutableCopy] : [[NSMutableParagraphStyle alloc] init];
        CGFloat points = [converted pointSize];
        [style setLineSpacing:floor(points / 3)];
        [style setMaximumLineHeight:points];
        [style setLineBreakMode:[[field cell] lineBreakMode]];
        [text addAttribute:NSFontAttributeName value:converted range:all];
        [text addAttribute:NSParagraphStyleAttributeName value:style range:all];
        [field setAttributedStringValue:text];
        [style release];
        [text release];
    }
    NSFontTraitMask traits = [[NSFontManager sharedFontManager] traitsOfFont:converted];
    bool styled = (traits & (NSBoldFontMask | NSItalicFontMask)) != 0;
    if (!font.bUnderline && !font.bStrikeThrough && !styled) return;
    bool button = [view respondsToSelector:@selector(attributedTitle)];
    NSAttributedString* current = button ? [(id)view attributedTitle] : [(id)view attributedStringValue];
    NSMutableAttributedString* text = [current mutableCopy];
    NSRange all = NSMakeRange(0, [text length]);
    if (font.bUnderline)
        [text addAttribute:NSUnderlineStyleAttributeName value:[NSNumber numberWithInt:NSUnderlineStyleSingle] range:all];
    if (font.bStrikeThrough)
        [text addAttribute:NSStrikethroughStyleAttributeName value:[NSNumber numberWithInt:NSUnderlineStyleSingle] range:all];
    if (styled && !isStatic) [text addAttribute:NSFontAttributeName value:converted range:all];
    if (button)
        [(id)view setAttributedTitle:text];
    else
        [(id)view setAttributedStringValue:text];
    [text release];
}
