#import "cocoa/LCocoaButtonImpl.h"

#include <string.h>

#import "cocoa/LCocoaFrameworkCalls.h"
#import "cocoa/LCocoaRadioButtonGroupImpl.h"
#import "cocoa/LCocoaViewCategory.h"
#import "gui/LGuiImages.h"
#include "foundation/LCFString.h"
#include "foundation/LUnicode.h"
#include "LPlatformOSVersion.h"
#import "LPlatformTrackingAreas.h"

static const NSInteger kLButtonHelpTag = 'ahlp';

// NSButtonType values the button kinds use.
enum : unsigned long long {
    kLButtonMomentaryLight = 0,
    kLButtonPushOnPushOff = 1,
    kLButtonSwitch = 3,
    kLButtonRadio = 4,
    kLButtonOnOff = 6,
    kLButtonMomentaryPushIn = 7,
};

static unsigned LCocoaButtonOSMajor()
{
    unsigned char major = 0, minor = 0, patch = 0;
    LGetOSVersion(major, minor, patch);
    return major;
}

@implementation LCocoaButtonImpl

- (instancetype)initWithRect:(NSRect)frame llibWindow:(LWindow*)window
{
    self = [super initWithFrame:frame];
    if (!self) return nil;
    pWindow = window;
    [self setTitle:@""];
    if (LCocoaButtonOSMajor() <= 10) [self setFont:[NSFont labelFontOfSize:[NSFont systemFontSize]]];
    [self updateTrackingAreas];
    return self;
}

+ (instancetype)coolButtonWithID:(int)cid llibWindow:(LWindow*)window
{
    LCocoaButtonImpl* b = [[[self alloc] initWithRect:NSMakeRect(0, -300, 500, 30) llibWindow:window] autorelease];
    [b setID:cid];
    [b setTypeCoolButton];
    return b;
}

+ (instancetype)checkButtonWithID:(int)cid llibWindow:(LWindow*)window
{
    LCocoaButtonImpl* b = [[[self alloc] initWithRect:NSMakeRect(0, -300, 500, 30) llibWindow:window] autorelease];
    [b setID:cid];
    [b setTypeCheckButton];
    return b;
}

+ (instancetype)radioButtonWithID:(int)cid
                             rect:(NSRect)frame
                       llibWindow:(LWindow*)window
                             text:(const char*)text
                       radioGroup:(LCocoaRadioButtonGroupImpl*)group
{
    LCocoaButtonImpl* b = [[[self alloc] initWithRect:frame llibWindow:window] autorelease];
    [b setID:cid];
    [b setTypeRadioButton];
    [b setText:text];
    [group addSubview:b];
    [b setRadioButtonGroup:group];
    [b setFrame:frame];
    return b;
}

- (void)dealloc
{
    if (trackingArea) {
        [self removeTrackingArea:trackingArea];
        [trackingArea release];
    }
    [super dealloc];
}

- (BOOL)isFlipped
{
    return YES;
}

// ---- Commands ----

- (void)setID:(int)cid
{
    [self setTag:cid];
    [self setCommandUp:cid];
    [self setTarget:self];
    [self setAction:@selector(handleClick:)];
}

- (void)setCommandUp:(int)command
{
    if (command == -1 && [self getCommandId:&keyCmdCoolButtonCommandDown] == -1) return;
    [self setCommandId:command forKey:&keyCmdCoolButtonCommandUp];
}

- (void)setCommandDown:(int)command
{
    [self setCommandId:command forKey:&keyCmdCoolButtonCommandDown];
}

- (BOOL)hasPressCommand
{
    return [self getCommandId:&keyCmdCoolButtonCommandDown] != -1;
}

- (void)sendCommandDown
{
    if (![self isEnabled]) return;
    [self sendCommandWithKey:&keyCmdCoolButtonCommandDown toWindow:pWindow];
}

- (void)sendCommandUp
{
    if (![self isEnabled]) return;
    int up = [self getCommandId:&keyCmdCoolButtonCommandUp];
    int down = [self getCommandId:&keyCmdCoolButtonCommandDown];
    NSInteger tag = [self tag];
    [[self retain] autorelease];  // the command may close the window
    [self sendCommand:up toWindow:pWindow];
    if (tag != up && tag != down) [self sendCommand:(int)tag toWindow:pWindow];
}

// The platform does not switch the other radio buttons of a group off.
- (void)clearOtherRadioButtons
{
    if (![self isTypeRadioButton] || [self state] != NSOnState) return;
    for (NSView* sibling in [[self superview] subviews])
        if (sibling != self && [sibling isKindOfClass:[LCocoaButtonImpl class]] &&
            [(LCocoaButtonImpl*)sibling isTypeRadioButton])
            [(LCocoaButtonImpl*)sibling setState:NSOffState];
}

- (void)handleClick:(id)sender
{
    (void)sender;
    [self clearOtherRadioButtons];
    if (![self hasPressCommand]) [self sendCommandUp];
    if ([self isTypeCheckButton]) [self updateCheckTypeTextColor];
}

- (void)mouseDown:(NSEvent*)event
{
    [[self retain] autorelease];
    [self loseEditControlFocus];
    if (![self isEnabled]) return;
    [self sendCommandDown];
    if (bCustomDraw) [self setNeedsDisplay:YES];
    [super mouseDown:event];
    if ([self hasPressCommand]) [self sendCommandUp];
}

- (void)rightMouseDown:(NSEvent*)event
{
    [self loseEditControlFocus];
    [super rightMouseDown:event];
}

// ---- Hover ----

- (void)mouseMoved:(NSEvent*)event
{
    if (bCustomDraw) [self setNeedsDisplay:YES];
    [super mouseMoved:event];
}

- (void)mouseEntered:(NSEvent*)event
{
    if (bCustomDraw) [self setNeedsDisplay:YES];
    [super mouseEntered:event];
}

- (void)mouseExited:(NSEvent*)event
{
    if (bCustomDraw) [self setNeedsDisplay:YES];
    [super mouseExited:event];
}

- (void)updateTrackingAreas
{
    if (trackingArea) {
        [self removeTrackingArea:trackingArea];
        [trackingArea release];
    }
    trackingArea = [[NSTrackingArea alloc]
        initWithRect:[self bounds]
             options:NSTrackingMouseEnteredAndExited | NSTrackingMouseMoved | NSTrackingActiveInKeyWindow
               owner:self
            userInfo:nil];
    [self addTrackingArea:trackingArea];
}

- (void)drawRect:(NSRect)dirty
{
    if (bCustomDraw && pCoolButtonContainer) {
        LCocoaCoolButtonCustomDraw(pCoolButtonContainer, (int)[self tag], [NSGraphicsContext currentContext], dirty);
        return;
    }
    [super drawRect:dirty];
}

// ---- Text and image ----

- (void)setText:(const char*)text
{
    [self setTitle:LMacNSStringFromString(text ? text : "")];
}

- (void)getText:(char*)buffer
{
    if (!buffer) return;
    buffer[0] = 0;
    const char* s = [[self title] UTF8String];
    if (s) utf8strlcpy(buffer, s, 260);
}

- (void)setTextAlignmentLeft
{
    [self setAlignment:NSLeftTextAlignment];
}

- (void)setTextBelowImage
{
    [self setImagePosition:NSImageAbove];
}

- (void)setTextLeftOfImage
{
    [self setImagePosition:NSImageRight];
}

- (void)setImageWithResourceID:(int)resourceId
{
    [self setImage:LGuiCocoaImageLoadFromResourceID(resourceId)];
}

- (void)setImageWithResourceName:(const char*)name
{
    [self setImage:LGuiCocoaImageLoadFromResource(name)];
}

- (void)setTextColor:(NSColor*)color
{
    if (!color) return;
    NSMutableAttributedString* title = [[NSMutableAttributedString alloc] initWithAttributedString:[self attributedTitle]];
    [title addAttribute:NSForegroundColorAttributeName value:color range:NSMakeRange(0, [title length])];
    [self setAttributedTitle:title];
    [title release];
}

- (void)updateCheckTypeTextColor
{
    unsigned char major = 0, minor = 0, patch = 0;
    LGetOSVersion(major, minor, patch);
    if (major < 10 || (major == 10 && minor < 14)) return;
    [self setTextColor:[self state] == NSOnState ? [NSColor blueColor] : [NSColor controlTextColor]];
}

// ---- Kinds ----

- (void)setButtonTypeInt:(unsigned long long)type
{
    [super setButtonType:(NSButtonType)type];
    _buttonType = type;
}

- (unsigned long long)buttonType
{
    return _buttonType;
}

- (void)setTypePushButton
{
    [self setButtonTypeInt:kLButtonMomentaryLight];
    [self setBezelStyle:NSRoundedBezelStyle];
}

- (void)setTypeHelpButton
{
    [self setButtonTypeInt:kLButtonMomentaryLight];
    [self setBezelStyle:NSHelpButtonBezelStyle];
}

- (void)setTypeCheckBox
{
    [self setButtonTypeInt:kLButtonSwitch];
}

- (void)setTypeCheckButton
{
    [self setButtonTypeInt:kLButtonPushOnPushOff];
    [self setBezelStyle:NSRegularSquareBezelStyle];
}

- (void)setTypeCoolButton
{
    [self setButtonTypeInt:kLButtonMomentaryPushIn];
    [self setBezelStyle:NSRegularSquareBezelStyle];
}

- (void)setTypeRadioButton
{
    [self setButtonTypeInt:kLButtonRadio];
}

- (void)setTypeDisclosureTriangle
{
    [self setButtonTypeInt:kLButtonOnOff];
    [self setBezelStyle:NSDisclosureBezelStyle];
}

- (BOOL)isTypePushButton
{
    return _buttonType == kLButtonMomentaryLight && [self bezelStyle] == NSRoundedBezelStyle;
}

- (BOOL)isTypeHelpButton
{
    return _buttonType == kLButtonMomentaryLight && [self bezelStyle] == NSHelpButtonBezelStyle &&
           [self tag] == kLButtonHelpTag;
}

- (BOOL)isTypeCheckBox
{
    return _buttonType == kLButtonSwitch;
}

- (BOOL)isTypeCheckButton
{
    return _buttonType == kLButtonPushOnPushOff;
}

- (BOOL)isTypeCoolButton
{
    return _buttonType == kLButtonMomentaryPushIn;
}

- (BOOL)isTypeRadioButton
{
    return _buttonType == kLButtonRadio;
}

- (BOOL)isTypeDisclosureTriangle
{
    return _buttonType == kLButtonOnOff && [self bezelStyle] == NSDisclosureBezelStyle;
}

// ---- Accessors ----

- (void)handleCustomDrawWith:(LCoolButtonContainer*)container
{
    pCoolButtonContainer = container;
    bCustomDraw = YES;
}

- (BOOL)isCustomDraw
{
    return bCustomDraw;
}

- (BOOL)isDown
{
    return _down && [self isTypeCheckButton];
}

- (void)setDown:(BOOL)down
{
    _down = down;
}

- (LCocoaRadioButtonGroupImpl*)radioButtonGroup
{
    return radioButtonGroup;
}

- (void)setRadioButtonGroup:(LCocoaRadioButtonGroupImpl*)group
{
    radioButtonGroup = group;
}

@end
