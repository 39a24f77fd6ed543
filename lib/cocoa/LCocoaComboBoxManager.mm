#import "cocoa/LCocoaComboBoxManager.h"

#import "cocoa/LCocoaComboBoxImpl.h"
#import "cocoa/LCocoaTextInputImpl.h"
#import "cocoa/LCocoaViewCategory.h"
#include "foundation/LCFString.h"
#include "foundation/LUnicode.h"
#include "gui/LWindow.h"

NSString* const LComboBoxSeparatorText = @"------------------------------";

@implementation LCocoaComboBoxItemModel
@synthesize text = _text;
@synthesize data = _data;
- (void)dealloc
{
    [_text release];
    [super dealloc];
}
@end

@implementation LCocoaComboBoxExtendedItemModel
@synthesize image = _image;
@synthesize imageSelected = _imageSelected;
- (void)dealloc
{
    [_image release];
    [_imageSelected release];
    [super dealloc];
}
@end

static BOOL LComboBoxIsSeparator(LCocoaComboBoxItemModel* m)
{
    return [[m text] isEqualToString:LComboBoxSeparatorText];
}

@implementation LCocoaComboBoxManager

- (instancetype)initWithComboBox:(LCocoaComboBoxImpl*)box llibWindow:(LWindow*)window
{
    self = [super init];
    if (!self) return nil;
    cmbBox = box;
    pWindow = window;
    arrItems = [[NSMutableArray alloc] init];
    _dropdownCommand = _selectionChangeCommand = -1;
    [box setUsesDataSource:YES];
    [box setDataSource:self];
    [box setDelegate:(id<NSTextFieldDelegate>)self];
    [box setTarget:self];
    [[NSNotificationCenter defaultCenter] addObserver:self
                                             selector:@selector(handleEndEditing:)
                                                 name:NSControlTextDidEndEditingNotification
                                               object:box];
    return self;
}

- (void)dealloc
{
    [[NSNotificationCenter defaultCenter] removeObserver:self];
    [arrItems release];
    [super dealloc];
}

// ---- Rows and items ----

- (NSInteger)rowOfItem:(int)index
{
    if (index < 0) return -1;
    int n = 0;
    for (NSUInteger r = 0; r < [arrItems count]; r++) {
        if (LComboBoxIsSeparator([arrItems objectAtIndex:r])) continue;
        if (n == index) return (NSInteger)r;
        n++;
    }
    return -1;
}

- (int)itemOfRow:(NSInteger)row
{
    if (row < 0 || row >= (NSInteger)[arrItems count] || LComboBoxIsSeparator([arrItems objectAtIndex:row])) return -1;
    int n = 0;
    for (NSInteger r = 0; r < row; r++)
        if (!LComboBoxIsSeparator([arrItems objectAtIndex:r])) n++;
    return n;
}

- (NSInteger)rowWithText:(NSString*)text
{
    for (NSUInteger r = 0; r < [arrItems count]; r++)
        if ([[[arrItems objectAtIndex:r] text] isEqualToString:text]) return (NSInteger)r;
    return -1;
}

- (int)getItemCount
{
    int n = 0;
    for (LCocoaComboBoxItemModel* m in arrItems)
        if (!LComboBoxIsSeparator(m)) n++;
    return n;
}

- (LCocoaComboBoxItemModel*)newModel:(NSString*)text data:(uint64_t)data
{
    LCocoaComboBoxItemModel* m =
        [cmbBox isExtended] ? [[LCocoaComboBoxExtendedItemModel alloc] init] : [[LCocoaComboBoxItemModel alloc] init];
    [m setText:text];
    [m setData:data];
    return m;
}

- (int)addItem:(const char*)text withData:(uint64_t)data
{
    NSString* t = LMacNSStringFromString(text);
    NSInteger existing = [self rowWithText:t];
    if (existing >= 0) return [self itemOfRow:existing];
    LCocoaComboBoxItemModel* m = [self newModel:t data:data];
    [arrItems addObject:m];
    [m release];
    if (LComboBoxIsSeparator(m)) nSeparators++;
    [cmbBox reloadData];
    return LComboBoxIsSeparator(m) ? -1 : [self getItemCount] - 1;
}

- (int)addItem:(const char*)text
{
    return [self addItem:text withData:0];
}

- (void)addSeparator
{
    [self addItem:[LComboBoxSeparatorText UTF8String] withData:0];
}

- (int)insertItem:(const char*)text atIndex:(int)index
{
    NSString* t = LMacNSStringFromString(text);
    NSInteger existing = [self rowWithText:t];
    if (existing >= 0) return [self itemOfRow:existing];
    if (index < 0) return -1;
    if (index >= (int)[arrItems count]) return [self addItem:text];
    LCocoaComboBoxItemModel* m = [self newModel:t data:0];
    [arrItems insertObject:m atIndex:index];
    [m release];
    [self reloadAndSelectItem:index];
    return index;
}

- (void)reloadAndSelectItem:(int)row
{
    [cmbBox reloadData];
    if ([cmbBox indexOfSelectedItem] >= 0 || row < 0 || row >= (int)[arrItems count]) return;
    [cmbBox selectItemAtIndex:row];
    [cmbBox setObjectValue:[self comboBox:cmbBox objectValueForItemAtIndex:row]];
}

- (void)deleteItemAtIndex:(int)index
{
    NSInteger row = [self rowOfItem:index];
    if (row < 0) return;
    NSInteger selected = [cmbBox indexOfSelectedItem];
    if (selected == row) [cmbBox deselectItemAtIndex:row];
    [arrItems removeObjectAtIndex:row];
    [cmbBox reloadData];
}

- (void)deleteAllItems
{
    NSInteger selected = [cmbBox indexOfSelectedItem];
    if (selected >= 0) [cmbBox deselectItemAtIndex:selected];
    [arrItems removeAllObjects];
    nSeparators = 0;
    [cmbBox reloadData];
}

- (void)getItemText:(char*)buffer atIndex:(int)index skipSepatators:(BOOL)skip
{
    if (!buffer) return;
    buffer[0] = 0;
    NSInteger row = skip ? [self rowOfItem:index] : index;
    if (row < 0 || row >= (NSInteger)[arrItems count]) return;
    const char* s = [[[arrItems objectAtIndex:row] text] UTF8String];
    if (s) utf8strlcpy(buffer, s, 260);
}

- (void)getCurrentText:(char*)buffer
{
    if (!buffer) return;
    buffer[0] = 0;
    const char* s = [[cmbBox stringValue] UTF8String];
    if (s) utf8strlcpy(buffer, s, 260);
}

- (void)setCurrentText:(const char*)text
{
    [cmbBox setStringValue:LMacNSStringFromString(text)];
}

- (void)selectItemAtIndex:(int)index
{
    NSInteger row = [self rowOfItem:index];
    if (row < 0) return;
    [cmbBox selectItemAtIndex:row];
    [cmbBox setObjectValue:[[arrItems objectAtIndex:row] text]];
    [cmbBox reloadData];
}

- (void)selectItemWithText:(const char*)text
{
    NSInteger row = [self rowWithText:LMacNSStringFromString(text)];
    if (row >= 0) [cmbBox selectItemAtIndex:row];
}

- (int)getSelecteditem
{
    return [self itemOfRow:[cmbBox indexOfSelectedItem]];
}

- (int)getItemWithText:(const char*)text
{
    return [self itemOfRow:[self rowWithText:LMacNSStringFromString(text)]];
}

- (void)setItemData:(uint64_t)data atIndex:(int)index
{
    NSInteger row = [self rowOfItem:index];
    if (row >= 0) [(LCocoaComboBoxItemModel*)[arrItems objectAtIndex:row] setData:data];
}

- (uint64_t)getItemDataAtIndex:(int)index
{
    NSInteger row = [self rowOfItem:index];
    return row >= 0 ? [(LCocoaComboBoxItemModel*)[arrItems objectAtIndex:row] data] : 0;
}

- (void)setSelectionChangeCommand:(int)command
{
    _selectionChangeCommand = command;
}

- (int)selectionChangeCommand
{
    return _selectionChangeCommand;
}

- (void)setDropdownCommand:(int)command
{
    _dropdownCommand = command;
}

- (int)dropdownCommand
{
    return _dropdownCommand;
}

- (BOOL)isPopupMenuOpen
{
    return bPopupMenuOpen;
}

// ---- Data source and delegate ----

- (NSInteger)numberOfItemsInComboBox:(NSComboBox*)box
{
    (void)box;
    return (NSInteger)[arrItems count];
}

- (id)comboBox:(NSComboBox*)box objectValueForItemAtIndex:(NSInteger)row
{
    (void)box;
    if (row < 0 || row >= (NSInteger)[arrItems count]) return @"";
    return [[arrItems objectAtIndex:row] text];
}

- (NSUInteger)comboBox:(NSComboBox*)box indexOfItemWithStringValue:(NSString*)string
{
    (void)box;
    NSInteger row = [self rowWithText:string];
    return row < 0 ? NSNotFound : (NSUInteger)row;
}

- (NSString*)comboBox:(NSComboBox*)box completedString:(NSString*)prefix
{
    (void)box;
    for (LCocoaComboBoxItemModel* m in arrItems)
        if (!LComboBoxIsSeparator(m) && [[m text] hasPrefix:prefix]) return [m text];
    return nil;
}

- (void)comboBoxWillPopUp:(NSNotification*)note
{
    (void)note;
    [cmbBox sendCommand:_dropdownCommand toWindow:pWindow];
    bPopupMenuOpen = YES;
}

- (void)comboBoxWillDismiss:(NSNotification*)note
{
    (void)note;
    bPopupMenuOpen = NO;
}

// The platform's list reports picks only here (its own table is private): the picked row's
// text goes into the box before the command.
- (void)comboBoxSelectionDidChange:(NSNotification*)note
{
    (void)note;
    NSInteger row = [cmbBox indexOfSelectedItem];
    if (row >= 0 && row < (NSInteger)[arrItems count]) {
        NSString* text = [[arrItems objectAtIndex:row] text];
        if (![[cmbBox stringValue] isEqualToString:text]) [cmbBox setStringValue:text];
    }
    [[cmbBox retain] autorelease];
    [cmbBox sendCommand:_selectionChangeCommand toWindow:pWindow];
}

- (void)control:(NSControl*)control didFailToValidatePartialString:(NSString*)string errorDescription:(NSString*)error
{
    (void)control;
    (void)string;
    if (error) LCocoaShowRefusedInputLater(cmbBox, error);
}

- (void)handleEndEditing:(NSNotification*)note
{
    (void)note;
    NSString* text = [cmbBox stringValue];
    if ([text length] > 0) [self addItem:[text UTF8String]];
}

@end
