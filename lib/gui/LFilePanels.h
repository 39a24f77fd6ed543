// The file panels' Objective-C side: the file-type accessory (a pop-up of the filter's groups
// that limits the choosable files to the chosen group) and the save panel's delegate. The
// panel calls themselves are LFile's (foundation/LFile.h). Main thread only.
#pragma once

#ifdef __OBJC__
#import <AppKit/AppKit.h>

// Parses filter (gui/LFileTypeFilter.h) into the three arrays (NSString, NSString, NSNumber);
// maxNameWidth: the widest group name in the system font at the system size, in points.
void LParseFileTypes(NSMutableArray* extensions, NSMutableArray* firstIndices, NSMutableArray* groupNames,
                     const char* defaultExtension, int& defaultGroup, float& maxNameWidth, const char* filter);

@interface LSavePanelFileTypesControl : NSObject {
@public
    NSSavePanel* pSavePanel;  // not retained
    NSArray* naFileGroups;
    NSArray* naFileTypes;
    NSArray* naFileTypeIndices;
    int iDefaultGroupIndex;   // 1-based, at least 1
    int iSelectedGroupIndex;  // 1-based
    float fMaxGroupNameWidth;
    BOOL bSavePanel;
    NSView* accessoryView;
    NSTextField* staticText;
    NSPopUpButton* popupFormats;
}
// Nil when any of the arrays is missing or empty. Becomes the panel's accessory view.
- (id)initWithSavePanel:(NSSavePanel*)panel
             fileGroups:(NSArray*)groups
              fileTypes:(NSArray*)types
        fileTypeIndices:(NSArray*)indices
      defaultGroupIndex:(int)defaultGroup
      maxGroupNameWidth:(float)width
            isSavePanel:(BOOL)save;
- (void)handleSelection:(id)sender;
- (int)getSelectedGroup;
@end

// Answers every chosen file at once and ends the run that installed it 100 ms later (OK).
@interface LSavePanelDelegate : NSObject {
@public
    NSSavePanel* panel;  // not retained
    unsigned runNumber;  // the run it belongs to
}
- (BOOL)panel:(id)sender validateURL:(NSURL*)url error:(NSError**)error;
@end
#endif
