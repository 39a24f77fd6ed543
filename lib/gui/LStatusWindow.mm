#include "gui/LStatusWindow.h"

#import <AppKit/AppKit.h>

#include <string.h>

#import "cocoa/LCocoaEditViewImpl.h"
#include "foundation/LCFString.h"
#include "gui/LWindow.h"

namespace {

NSColor* LStatusColour(const LGuiColorRef& c)
{
    return [NSColor colorWithCalibratedRed:LGuiColorComponent(c.red)
                                     green:LGuiColorComponent(c.green)
                                      blue:LGuiColorComponent(c.blue)
                                     alpha:1.0];
}

// The buffer's lines as one text, each line in its type's colour, in the font.
NSAttributedString* LStatusAttributedText(const LStatusTextBuffer& buffer, NSFont* font)
{
    NSMutableAttributedString* out = [[[NSMutableAttributedString alloc] init] autorelease];
    const char* text = buffer.Text();
    size_t length = buffer.Length(), start = 0;
    char line[LStatusTextBuffer::kSize + 1];
    [out beginEditing];
    while (start < length) {
        const void* feed = memchr(text + start, '\n', length - start);
        size_t end = feed ? (size_t)((const char*)feed - text) + 1 : length;
        memcpy(line, text + start, end - start);
        line[end - start] = 0;
        NSString* s = LMacNSStringFromString(line);
        if (s != nil) {
            NSMutableDictionary* attributes = [NSMutableDictionary dictionary];
            [attributes setObject:LStatusColour(LStatusWindow::ColourForType(buffer.TypeAt(start)))
                           forKey:NSForegroundColorAttributeName];
            if (font) [attributes setObject:font forKey:NSFontAttributeName];
            NSAttributedString* piece = [[NSAttributedString alloc] initWithString:s attributes:attributes];
            [out appendAttributedString:piece];
            [piece release];
        }
        start = end;
    }
    [out endEditing];
    return out;
}

class LStatusLock {
public:
    explicit LStatusLock(pthread_mutex_t& m) : mutex(m) { pthread_mutex_lock(&mutex); }
    ~LStatusLock() { pthread_mutex_unlock(&mutex); }
    LStatusLock(const LStatusLock&) = delete;
    LStatusLock& operator=(const LStatusLock&) = delete;

private:
    pthread_mutex_t& mutex;
};

}  // namespace

LStatusWindow::LStatusWindow()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

LStatusWindow::~LStatusWindow()
{
    ThreadQueuedNotifyDestroy();
    [textView release];
    [scrollView release];
    pthread_mutex_destroy(&mutex);
}

LGuiColorRef LStatusWindow::ColourForType(unsigned char type)
{
    switch (type) {
    case 1:
        return LGuiRGB(246, 40, 80);
    case 4:
        return LGuiRGB(150, 150, 255);
    case 5:
        return LGuiRGB(150, 255, 150);
    default:
        return LGuiRGB(240, 240, 240);
    }
}

void LStatusWindow::Init(LWindow& window, int cid)
{
    pWindow = &window;
    controlId = cid;
    NSView* scroll = window.GetControlHandle(cid);
    [textView release];
    [scrollView release];
    textView = scrollView = nil;
    if (![scroll isKindOfClass:[NSScrollView class]]) return;
    scrollView = [scroll retain];
    NSView* document = [(NSScrollView*)scroll documentView];
    if ([document isKindOfClass:[NSTextView class]]) textView = [document retain];
    SetTextColor(LGuiRGB(0, 0, 0));
    SetBackgroundColor(LGuiRGB(0, 82, 149));
    bool waiting;
    {
        LStatusLock lock(mutex);
        waiting = buffer.Length() > 0;
    }
    if (waiting) EvNotify();  // lines that came before the pane was bound
}

void LStatusWindow::SetTextColor(const LGuiColorRef& colour)
{
    NSTextView* view = (NSTextView*)textView;
    if (view == nil) return;
    [view setTextColor:LStatusColour(colour)];
}

void LStatusWindow::SetBackgroundColor(const LGuiColorRef& colour)
{
    NSTextView* view = (NSTextView*)textView;
    if (view == nil) return;
    [view setBackgroundColor:LStatusColour(colour)];
    [view setDrawsBackground:YES];
}

void LStatusWindow::DisplayStatus(const char* when, const char* text, unsigned char type)
{
    {
        LStatusLock lock(mutex);
        buffer.Append(when, text, type);
    }
    // Outside the lock: on the main thread the notify runs at once.
    PostQueueNotify();
}

void LStatusWindow::EvNotify()
{
    NSTextView* view = (NSTextView*)textView;
    if (view == nil || [view window] == nil) return;
    // A copy taken under the lock: the view is filled without it, so that a command the
    // change sends may log without waiting for a logging thread that waits for this pane.
    LStatusTextBuffer* copy = new LStatusTextBuffer;
    {
        LStatusLock lock(mutex);
        *copy = buffer;
    }
    NSFont* font = [view font];
    NSAttributedString* text = LStatusAttributedText(*copy, font);
    delete copy;
    [[view textStorage] setAttributedString:text];
    if ([view isKindOfClass:[LCocoaEditViewImpl class]]) [(LCocoaEditViewImpl*)view textDidChange:nil];
    NSScrollView* scroll = (NSScrollView*)scrollView;
    if (scroll == nil) return;
    NSLayoutManager* layout = [view layoutManager];
    [layout glyphRangeForTextContainer:[view textContainer]];  // lays the text out
    [view sizeToFit];
    NSRect document = [view frame];
    NSRect visible = [[scroll contentView] documentVisibleRect];
    CGFloat y = document.origin.y + document.size.height - visible.size.height;
    if (y < document.origin.y) y = document.origin.y;
    [[scroll contentView] scrollToPoint:NSMakePoint(visible.origin.x, y)];
    [scroll reflectScrolledClipView:[scroll contentView]];
}
