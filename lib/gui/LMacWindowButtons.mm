// LMacWindow: buttons, labels, group boxes, images and progress bars, made in the content view
// and addressed by id.
#import <AppKit/AppKit.h>

#import "cocoa/LCocoaButtonImpl.h"
#import "cocoa/LCocoaFrameworkStandIns.h"
#import "cocoa/LCocoaGroupImpl.h"
#import "cocoa/LCocoaHyperLinkImpl.h"
#import "cocoa/LCocoaImageControlImpl.h"
#import "cocoa/LCocoaPaintControlImpl.h"
#import "cocoa/LCocoaProgressBarImpl.h"
#import "cocoa/LCocoaRadioButtonGroupImpl.h"
#import "cocoa/LCocoaSeparatorImpl.h"
#import "cocoa/LCocoaTextStaticImpl.h"
#import "cocoa/LCocoaWindowContentView.h"
#import "cocoa/LTextFieldAdditions.h"
#include "gui/LGuiBrush.h"
#include "gui/LButtonRules.h"
#include "gui/LControlFlags.h"
#include "gui/LMacWindow.h"
#import "gui/LGuiIcon.h"
#include "gui/LWindow.h"
#include "LPlatformOSVersion.h"
#import "LPlatformAppKitStandIns.h"

// Flipped rectangles, every edge to the nearest backing pixel.
static const unsigned long long kLMacAlignAllEdgesNearestFlipped = 0xF00ULL | (1ULL << 63);

NSRect LMacWindowAlignedRect(NSView* content, double x, double y, double w, double h)
{
    if (!content) return NSZeroRect;
    return [content lpBackingAlignedRect:NSMakeRect(x, y, w, h) options:kLMacAlignAllEdgesNearestFlipped];
}

static LWindow* LMacWindowAsWindow(LMacWindow* w) { return static_cast<LWindow*>(w); }

static NSRect LMacWindowPixelRect(const LMacWindow* w, int x, int y, int width, int height, bool toolbar)
{
    double s = w->GetBackingScaleFactor();
    if (s <= 0) s = 1;
    if (toolbar && w->bTopLevel) y -= w->GetToolBarHeightPixels();
    return NSMakeRect(x / s, y / s, width / s, height / s);
}

static float LMacWindowStaticHeight(const LMacWindow* w)
{
    return (float)(int)(w->charHeightPixels * 1.23f + 0.5f);
}

static void LMacWindowAddView(LMacWindow* w, NSView* view)
{
    if (w->contentView && view) [w->contentView addSubview:view];
}

template <class T>
static T* LMacWindowControlOf(const LMacWindow* w, int cid)
{
    NSView* view = w->GetControlHandle(cid);
    return [view isKindOfClass:[T class]] ? (T*)view : nil;
}

// ---- Buttons ----

static void LMacWindowApplyButtonRules(LCocoaButtonImpl* b, int cid, const LButtonFlags& flags)
{
    LButtonLook look = LButtonLookFor(cid, flags, [[b title] length] > 0);
    if (look.style == kLButtonStyleHelp)
        [b setTypeHelpButton];
    else if (look.style == kLButtonStyleCheckButton)
        [b setTypeCheckButton];
    else
        [b setTypeCoolButton];
    if (look.alignLeft) [b setTextAlignmentLeft];
    if (look.textBelowImage) [b setTextBelowImage];
    if (look.imagePosition >= 0) [b setImagePosition:(NSCellImagePosition)look.imagePosition];
}

static LCocoaButtonImpl* LMacWindowMakeButton(LMacWindow* w, int cid, const char* text, const LButtonFlags& flags,
                                              NSRect frame)
{
    LCocoaButtonImpl* b = [[LCocoaButtonImpl alloc] initWithRect:frame llibWindow:LMacWindowAsWindow(w)];
    [b setID:cid];
    [b setText:text];
    LMacWindowAddView(w, b);
    LMacWindowApplyButtonRules(b, cid, flags);
    return [b autorelease];
}

void LMacWindow::AddButton(int cid, const char* text, const LButtonFlags& flags)
{
    LMacWindowMakeButton(this, cid, text, flags, NSMakeRect(0, -300, 500, 30));
}

void LMacWindow::AddButton(int cid, const char* text, const LButtonFlags& flags, int x, int y, int w, int h, bool)
{
    double fx = x, fy = y, fw = w, fh = h;
    LButtonGrowRect(fx, fy, fw, fh);
    LMacWindowMakeButton(this, cid, text, flags, LMacWindowAlignedRect(contentView, fx, fy, fw, fh));
}

static LCocoaButtonImpl* LMacWindowButtonOf(const LMacWindow* w, int cid)
{
    return LMacWindowControlOf<LCocoaButtonImpl>(w, cid);
}

void LMacWindow::AddPushButton(int cid, const char* text, int x, int y, int w, int h)
{
    LButtonFlags flags;
    flags.textPlacement = 1;
    AddButton(cid, text, flags, x, y, w, h, false);
    [LMacWindowButtonOf(this, cid) setTypePushButton];
}

void LMacWindow::AddOk(int x, int y, int w) { AddOk(x, y, w, "OK"); }

void LMacWindow::AddOk(int x, int y, int w, const char* text)
{
    AddPushButton('ok  ', text, x, y, w, 21);
    _SetButtonStyleOk('ok  ');
}

void LMacWindow::AddCancel(int x, int y, int w)
{
    AddPushButton('not!', "Cancel", x, y, w, 21);
    _SetButtonStyleCancel('not!');
}

void LMacWindow::AddHelp(int x, int y)
{
    LButtonFlags flags;
    flags.textPlacement = 1;
    AddButton('ahlp', "", flags, x, y, 21, 21, false);
}

void LMacWindow::AddSpecialButton(int cid, const char* text)
{
    LButtonFlags flags;
    flags.textPlacement = 1;
    double s = GetBackingScaleFactor();
    LCocoaButtonImpl* b =
        LMacWindowMakeButton(this, cid, text, flags, NSMakeRect(0, 0, (int)(s * 96), LMacWindowStaticHeight(this)));
    [b setTypePushButton];
}

void LMacWindow::_SetButtonStyleOk(int cid)
{
    LCocoaButtonImpl* b = LMacWindowButtonOf(this, cid);
    [b setKeyEquivalent:@"\r"];
    [b setTypePushButton];
}

void LMacWindow::_SetButtonStyleCancel(int cid)
{
    LCocoaButtonImpl* b = LMacWindowButtonOf(this, cid);
    [b setKeyEquivalent:@"\x1b"];
    [b setTypePushButton];
}

void LMacWindow::AddCoolButtonTextOnly(int cid, const char* text)
{
    LCocoaButtonImpl* b = [LCocoaButtonImpl coolButtonWithID:cid llibWindow:LMacWindowAsWindow(this)];
    [b setText:text];
    [b setImagePosition:NSNoImage];
    LMacWindowAddView(this, b);
}

void LMacWindow::AddCoolButtonIconOnly(int cid)
{
    LCocoaButtonImpl* b = [LCocoaButtonImpl coolButtonWithID:cid llibWindow:LMacWindowAsWindow(this)];
    [b setImagePosition:NSImageOnly];
    LMacWindowAddView(this, b);
}

void LMacWindow::AddCoolButtonIconText(int cid, const char* text)
{
    LCocoaButtonImpl* b = [LCocoaButtonImpl coolButtonWithID:cid llibWindow:LMacWindowAsWindow(this)];
    [b setText:text];
    [b setTextAlignmentLeft];
    [b setImagePosition:NSImageLeft];
    unsigned char major = 0, minor = 0, patch = 0;
    LGetOSVersion(major, minor, patch);
    if (major > 10 || (major == 10 && minor >= 15)) [b setTextColor:[NSColor blackColor]];
    LMacWindowAddView(this, b);
}

void LMacWindow::AddCheckBox(int cid, const char* text, int x, int y, int w, int h)
{
    LCocoaButtonImpl* b = [[LCocoaButtonImpl alloc] initWithRect:NSMakeRect(x, y, w, h) llibWindow:LMacWindowAsWindow(this)];
    [b setID:cid];
    [b setText:text];
    [b setTypeCheckBox];
    [b setTextAlignmentLeft];
    LMacWindowAddView(this, b);
    [b release];
}

static LCocoaWindowContentView* LMacWindowRadioHost(const LMacWindow* w)
{
    NSView* content = w->contentView;
    return [content isKindOfClass:[LCocoaWindowContentView class]] ? (LCocoaWindowContentView*)content : nil;
}

void LMacWindow::AddRadioButtonGroup()
{
    LCocoaWindowContentView* host = LMacWindowRadioHost(this);
    if (!host) return;
    LCocoaRadioButtonGroupImpl* group = [[LCocoaRadioButtonGroupImpl alloc] initWithFrame:[contentView bounds]];
    [group setAutoresizingMask:NSViewWidthSizable | NSViewHeightSizable];
    [host addSubview:group];
    [host setCurrentRadioButtonGroup:group];
    [group release];
}

void LMacWindow::AddRadioButton(int cid, const char* text, int x, int y, int w, int h)
{
    LCocoaWindowContentView* host = LMacWindowRadioHost(this);
    if (!host) return;
    if (![host currentRadioButtonGroup]) AddRadioButtonGroup();
    [LCocoaButtonImpl radioButtonWithID:cid
                                   rect:NSMakeRect(x, y, w, h)
                             llibWindow:LMacWindowAsWindow(this)
                                   text:text
                             radioGroup:[host currentRadioButtonGroup]];
}

void LMacWindow::AddGroup(int cid, const char* title, int x, int y, int w, int h)
{
    LCocoaGroupImpl* box = [[LCocoaGroupImpl alloc] initWithRect:LMacWindowAlignedRect(contentView, x, y, w, h)
                                                       withTitle:title];
    [box setTag:cid];
    [contentView addSubview:box positioned:NSWindowBelow relativeTo:nil];
    [box release];
    AddRadioButtonGroup();
}

void LMacWindow::AddGroup(int cid, const char* title, const LGroupBoxFlags&, int x, int y, int w, int h)
{
    AddGroup(cid, title, x, y, w, h);
}

void LMacWindow::AddHLine(int cid, int x, int y, int w)
{
    LCocoaSeparatorImpl* line = [[LCocoaSeparatorImpl alloc] initWithRect:LMacWindowAlignedRect(contentView, x, y, w, 1)];
    [line setTag:cid];
    LMacWindowAddView(this, line);
    [line release];
}

// ---- Static texts and hyperlinks ----

static LCocoaTextStaticImpl* LMacWindowMakeStatic(LMacWindow* w, int cid, const char* text, NSRect frame)
{
    LCocoaTextStaticImpl* t = [[LCocoaTextStaticImpl alloc] initStaticWithRect:frame llibWindow:LMacWindowAsWindow(w)];
    [t setID:cid];
    [t setText:text];
    LMacWindowAddView(w, t);
    return [t autorelease];
}

static void LMacWindowApplyStaticFlags(LCocoaTextStaticImpl* t, const LStaticFlags& flags, bool vertical)
{
    if (flags.alignment == 2)
        [t setTextAlignmentRight];
    else if (flags.alignment == 1)
        [t setTextAlignmentCenter];
    else if (flags.alignment == 0)
        [t setTextAlignmentLeft];
    if (vertical) [t setTextVertAlignment:flags.vertAlignment];
    if (flags.lineBreak == 2)
        [[t cell] setLineBreakMode:NSLineBreakByTruncatingTail];
    else if (flags.lineBreak == 1)
        [[t cell] setLineBreakMode:NSLineBreakByTruncatingMiddle];
    else
        [[t cell] setLineBreakMode:NSLineBreakByWordWrapping];
    if (flags.lineBreak != 1 && flags.lineBreak != 2) [[t cell] setWraps:YES];
}

void LMacWindow::AddStatic(int cid, const char* text)
{
    LMacWindowMakeStatic(this, cid, text, NSMakeRect(0, -300, 8, LMacWindowStaticHeight(this)));
}

void LMacWindow::AddStatic(int cid, const char* text, const LStaticFlags& flags)
{
    LCocoaTextStaticImpl* t = LMacWindowMakeStatic(this, cid, text, NSMakeRect(0, -300, 8, LMacWindowStaticHeight(this)));
    LMacWindowApplyStaticFlags(t, flags, true);
}

void LMacWindow::AddStatic(int cid, const char* text, const LStaticFlags& flags, int x, int y, int w, int h)
{
    LCocoaTextStaticImpl* t = LMacWindowMakeStatic(this, cid, text, LMacWindowAlignedRect(contentView, x, y, w, h));
    LMacWindowApplyStaticFlags(t, flags, false);
}

static LCocoaHyperLinkImpl* LMacWindowMakeLink(LMacWindow* w, int cid, const char* text, const char* url, NSRect frame)
{
    LCocoaHyperLinkImpl* link = [[LCocoaHyperLinkImpl alloc] initWithRect:frame llibWindow:LMacWindowAsWindow(w)];
    [link setID:cid];
    [link setText:text];
    if (url) [link setURL:url];
    return [link autorelease];
}

void LMacWindow::AddHyperLink(int cid, const char* text)
{
    LMacWindowAddView(this, LMacWindowMakeLink(this, cid, text, nullptr, NSMakeRect(0, -300, 8, LMacWindowStaticHeight(this))));
}

void LMacWindow::AddHyperLink(int cid, const char* text, const char* url, int x, int y, int w, int h)
{
    LMacWindowAddView(this, LMacWindowMakeLink(this, cid, text, url, LMacWindowPixelRect(this, x, y, w, h, false)));
}

void LMacWindow::AddHyperLinkWithStyle(int cid, const char* text, const char* url, int alignment, int x, int y, int w,
                                       int h)
{
    LCocoaHyperLinkImpl* link = LMacWindowMakeLink(this, cid, text, url, LMacWindowAlignedRect(contentView, x, y, w, h));
    if (alignment == 2)
        [link setTextAlignmentRight];
    else if (alignment == 1)
        [link setTextAlignmentCenter];
    else
        [link setTextAlignmentLeft];
    [link updateText];
    LMacWindowAddView(this, link);
}

// ---- Images, paint controls, progress bars, tab views ----

void LMacWindow::AddBitmap(int cid, int x, int y, int w, int h)
{
    LCocoaImageControlImpl* image = [[LCocoaImageControlImpl alloc] initWithRect:LMacWindowPixelRect(this, x, y, w, h, true)];
    [image setTag:cid];
    LMacWindowAddView(this, image);
    [image release];
}

void LMacWindow::AddIcon(int cid, int resourceId, int x, int y, int w, int h)
{
    LCocoaImageControlImpl* image = [[LCocoaImageControlImpl alloc] initWithRect:LMacWindowPixelRect(this, x, y, w, h, true)];
    [image setTag:cid];
    LMacWindowAddView(this, image);
    if (resourceId > 0) [image setImageWithResourceID:resourceId];
    [image release];
}

void LMacWindow::AddIcon(int cid) { AddIcon(cid, -1, 0, -300, 500, 30); }

NSView* LMacWindow::AddPaintControl(int cid)
{
    LCocoaPaintControlImpl* view = [[LCocoaPaintControlImpl alloc] initWithRect:NSZeroRect cid:cid llibWindow:this];
    LMacWindowAddView(this, view);
    return [view autorelease];
}

void LMacWindow::AddProgressBar(int cid)
{
    LCocoaProgressBarImpl* bar = [[LCocoaProgressBarImpl alloc] initWithFrame:NSMakeRect(0, -300, 500, 30)];
    [bar setTag:cid];
    LMacWindowAddView(this, bar);
    [bar release];
}

void LMacWindow::AddProgressBar(int cid, int x, int y, int w)
{
    LCocoaProgressBarImpl* bar = [[LCocoaProgressBarImpl alloc] initWithFrame:LMacWindowAlignedRect(contentView, x, y, w, 16)];
    [bar setTag:cid];
    LMacWindowAddView(this, bar);
    [bar release];
}

// ---- Access by id ----

void LMacWindow::SetButtonText(int cid, const char* text) { [LMacWindowButtonOf(this, cid) setText:text]; }

void LMacWindow::SetButtonImage(int cid, int resourceId)
{
    [LMacWindowButtonOf(this, cid) setImageWithResourceID:resourceId];
}

void LMacWindow::SetRadioCheck(int cid, bool on) { [LMacWindowButtonOf(this, cid) setState:on ? 1 : 0]; }

void LMacWindow::SetStaticText(int cid, const char* text)
{
    [LMacWindowControlOf<LCocoaTextStaticImpl>(this, cid) setText:text];
}

void LMacWindow::GetStaticText(int cid, char* buf) const
{
    if (!buf) return;
    buf[0] = 0;
    if (LCocoaTextStaticImpl* t = LMacWindowControlOf<LCocoaTextStaticImpl>(this, cid))
        [t getText:buf];
    else if (LCocoaHyperLinkImpl* l = LMacWindowControlOf<LCocoaHyperLinkImpl>(this, cid))
        [l getText:buf];
    else if (LCocoaButtonImpl* b = LMacWindowButtonOf(this, cid))
        [b getText:buf];
}

void LMacWindow::GetStaticText(int cid, LStringLongTemplate<char>& out) const
{
    if (LCocoaTextStaticImpl* t = LMacWindowControlOf<LCocoaTextStaticImpl>(this, cid))
        [t getTextLong:out];
    else if (LCocoaHyperLinkImpl* l = LMacWindowControlOf<LCocoaHyperLinkImpl>(this, cid))
        [l getTextLong:out];
}

void LMacWindow::HLInit(int cid, const char* url) { [LMacWindowControlOf<LCocoaHyperLinkImpl>(this, cid) setURL:url]; }

static NSColor* LMacWindowColour(const LGuiColorRef& c)
{
    return [NSColor colorWithCalibratedRed:(c.red >> 8) / 255.0 green:(c.green >> 8) / 255.0 blue:(c.blue >> 8) / 255.0 alpha:1];
}

void LMacWindow::SetStaticTextColor(int cid, const LGuiColorRef& color)
{
    [LMacWindowControlOf<LCocoaTextStaticImpl>(this, cid) setTextColor:LMacWindowColour(color)];
}

void LMacWindow::SetStaticTextBackgroundColor(int cid, const LGuiBrush& brush)
{
    LCocoaTextStaticImpl* t = LMacWindowControlOf<LCocoaTextStaticImpl>(this, cid);
    if (!t) return;
    [t setDrawsBackground:brush.colour.alpha > 0 ? YES : NO];
    [t setBackgroundColor:LMacWindowColour(brush.colour.rgb)];
    NSString* value = [t stringValue];
    if ([value length] > 0) [t setText:[value UTF8String]];
}

void LMacWindow::SetPictureImageTransparent(int cid, int resourceId)
{
    [LMacWindowControlOf<LCocoaImageControlImpl>(this, cid) setImageWithResourceID:resourceId];
}

void LMacWindow::SetIconIcon(int cid, const LGuiIcon& icon)
{
    [LMacWindowControlOf<LCocoaImageControlImpl>(this, cid) setImageWithResourceImage:icon.image];
}

void LMacWindow::SetControlHeightPixels(int cid, int h)
{
    NSView* view = GetControlHandle(cid);
    if (!view) return;
    double s = GetBackingScaleFactor();
    [view setFrameSize:NSMakeSize([view bounds].size.width, h / (s > 0 ? s : 1))];
    [view setNeedsDisplay:YES];
}

int LMacWindow::MeasureButtonWidthPixels(int cid) const
{
    LCocoaButtonImpl* b = LMacWindowButtonOf(this, cid);
    if (!b) return 0;
    int points = (int)([b lpIntrinsicContentSize].width + 4);
    return (int)(points * GetBackingScaleFactor());
}

void LMacWindow::PBSetProgress(int cid, double fraction)
{
    [LMacWindowControlOf<LCocoaProgressBarImpl>(this, cid) setDoubleValue:fraction * 100];
}

void LMacWindow::PBSetProgressIndeterminateOn(int cid)
{
    [LMacWindowControlOf<LCocoaProgressBarImpl>(this, cid) enableIndeterminate:YES];
}

void LMacWindow::PBSetProgressIndeterminateOff(int cid)
{
    [LMacWindowControlOf<LCocoaProgressBarImpl>(this, cid) enableIndeterminate:NO];
}
