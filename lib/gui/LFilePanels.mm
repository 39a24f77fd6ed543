#include "gui/LFilePanels.h"

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <string>

#include "LPlatformMainQueue.h"
#import "LPlatformApplication.h"
#include "foundation/LFile.h"
#include "foundation/LFileBrowsePaths.h"
#include "gui/LAlert.h"
#include "gui/LDialog.h"
#include "gui/LFileTypeFilter.h"
#include "gui/LMainMenu.h"
#include "gui/LModalAnswerer.h"

namespace {

unsigned gSaveRunNumber = 0;  // one per save panel run: the panel object is shared

// GNUstep's open panel takes OK only for an entry selected in its browser, and its save panel
// asks its own questions (replace, extension) inside OK: the answerer ends a panel at this seam
// with the path it chose, which the wrapper then takes as the panel's.
std::string gAnsweredPath;
bool gAnswered = false;

NSString* ChosenPath(NSSavePanel* panel)
{
    if (gAnswered) {
        gAnswered = false;
        return [NSString stringWithUTF8String:gAnsweredPath.c_str()];
    }
    if ([panel isKindOfClass:[NSOpenPanel class]] && [[(NSOpenPanel*)panel filenames] count])
        return [[(NSOpenPanel*)panel filenames] objectAtIndex:0];
    return [panel filename];
}

float SystemFontWidth(const char* name)
{
    NSFont* font = [NSFont systemFontOfSize:[NSFont systemFontSize]];
    NSDictionary* attrs = [NSDictionary dictionaryWithObject:font forKey:NSFontAttributeName];
    NSString* s = [NSString stringWithUTF8String:name];
    return s ? (float)[s sizeWithAttributes:attrs].width : 0;
}

NSString* StringOf(const char* text) { return [NSString stringWithUTF8String:text ? text : ""] ?: @""; }

bool IsPanelFolder(const char* path)
{
    struct stat st;
    return path && path[0] && LFile::_PathFits(path) && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// The view's window object and AppKit window, shown first when disabled or hidden.
NSWindow* OwnerWindowShown(NSView* view)
{
    LWindow* owner = LDialogParentOf(view);
    if (!owner || !owner->IsWindowValid()) return nil;
    if (!owner->IsWindowEnabled() || !owner->IsWindowVisible()) owner->ShowWindow(true);
    return owner->cocoaWindow;
}

unsigned gPanelRunNumber = 0;  // one per panel run: a late answer never reaches the next run

// Ends the running panel from a main-queue block: the stop wakes the modal loop, which would
// otherwise wait for the next X event (none comes under a test display).
void EndPanelFromQueue(NSSavePanel* panel, bool ok)
{
    if (ok) {
        [panel orderOut:nil];
        LPlatformStopModalWithCode(NSOKButton);
    } else {
        [panel cancel:nil];
        if ([NSApp modalWindow] == panel) LPlatformStopModalWithCode(NSCancelButton);
    }
}

// The installed answerer logs the panel's question and fills it in from inside its loop. It
// waits as long as this run lasts; when the panel is not the modal window after 30 s, whatever
// is over it is cancelled (logged to stderr), so that a stuck run ends instead of hanging.
void AnswerWhenRunning(NSSavePanel* panel, LModalAnswerer::Question question, LSavePanelFileTypesControl* types,
                       unsigned run, int tries = 0)
{
    LPlatformMainQueueAfter(20, ^{
        LModalAnswerer* answerer = LModalAnswerer::Current();
        if (!answerer || run != gPanelRunNumber) return;
        NSWindow* modal = [NSApp modalWindow];
        if (modal != panel) {
            if (tries >= 1500 && modal) {
                fprintf(stderr, "LModalAnswerer: the %s never came up over \"%s\"; cancelled\n",
                        question.kind.c_str(), [[modal title] UTF8String] ?: "");
                LPlatformStopModalWithCode(NSCancelButton);
            }
            AnswerWhenRunning(panel, question, types, run, tries + 1);
            return;
        }
        LModalAnswerer::Question q = question;
        if (types) q.group = [types getSelectedGroup];
        answerer->log.push_back(q);
        std::string path;
        int group = 0;
        bool ok = answerer->NextPanelPath(path, group);
        if (types && group >= 1 && group <= (int)[types->naFileGroups count]) {
            [types->popupFormats selectItemAtIndex:group - 1];
            [types handleSelection:types->popupFormats];
        }
        if (ok) {
            gAnsweredPath = path;
            gAnswered = true;
        }
        EndPanelFromQueue(panel, ok);
    });
}

// Runs panel application-modal, attached above owner (nil: free), the main menu greyed.
NSInteger RunPanel(NSSavePanel* panel, NSWindow* owner, const LModalAnswerer::Question& question,
                   LSavePanelFileTypesControl* types, NSInteger (^run)(void))
{
    if (owner) [owner addChildWindow:panel ordered:NSWindowAbove];
    [panel center];
    const unsigned runNumber = ++gPanelRunNumber;
    gAnswered = false;
    if (LModalAnswerer::Current()) AnswerWhenRunning(panel, question, types, runNumber);
    // GNUstep selects the name field's text only the first time the shared panel runs; a typed
    // name must replace it every time.
    LPlatformMainQueueAsync(^{
        if ([NSApp modalWindow] != panel) return;
        id field = [panel firstResponder];
        if ([field isKindOfClass:[NSText class]]) [(NSText*)field selectAll:nil];
    });
    LMainMenu::DisableMenus();
    NSInteger r = run();
    gPanelRunNumber++;  // this run's answer, if still queued, is void
    LMainMenu::EnableMenus();
    if (owner && [panel parentWindow] == owner) [owner removeChildWindow:panel];
    [panel orderOut:nil];
    return r;
}

std::vector<std::string> GroupsOf(NSArray* groups)
{
    std::vector<std::string> out;
    for (NSString* g in groups)
        out.push_back([g UTF8String]);
    return out;
}

}  // namespace

void LParseFileTypes(NSMutableArray* extensions, NSMutableArray* firstIndices, NSMutableArray* groupNames,
                     const char* defaultExtension, int& defaultGroup, float& maxNameWidth, const char* filter)
{
    LFileTypeList list;
    LParseFileTypeList(filter, defaultExtension, defaultGroup, maxNameWidth, SystemFontWidth, list);
    for (const std::string& e : list.extensions)
        [extensions addObject:StringOf(e.c_str())];
    for (int i : list.firstIndices)
        [firstIndices addObject:[NSNumber numberWithInt:i]];
    for (const std::string& g : list.groupNames)
        [groupNames addObject:StringOf(g.c_str())];
}

@implementation LSavePanelFileTypesControl

- (id)initWithSavePanel:(NSSavePanel*)panel
             fileGroups:(NSArray*)groups
              fileTypes:(NSArray*)types
        fileTypeIndices:(NSArray*)indices
      defaultGroupIndex:(int)defaultGroup
      maxGroupNameWidth:(float)width
            isSavePanel:(BOOL)save
{
    if ([groups count] == 0 || [types count] == 0 || [indices count] == 0 || [groups count] != [indices count]) {
        [self release];
        return nil;
    }
    if (!(self = [super init])) return nil;
    pSavePanel = panel;
    naFileGroups = [groups copy];
    naFileTypes = [types copy];
    naFileTypeIndices = [indices copy];
    iDefaultGroupIndex = defaultGroup < 1 ? 1 : defaultGroup;
    if (iDefaultGroupIndex > (int)[groups count]) iDefaultGroupIndex = 1;
    iSelectedGroupIndex = iDefaultGroupIndex;
    fMaxGroupNameWidth = width;
    bSavePanel = save;
    [panel setAllowedFileTypes:naFileTypes];

    staticText = [[NSTextField alloc] initWithFrame:NSMakeRect(8, 10.5, 60, 21)];
    [staticText setEditable:NO];
    [staticText setSelectable:NO];
    [staticText setBordered:NO];
    [staticText setDrawsBackground:NO];
    [staticText setFont:[NSFont systemFontOfSize:[NSFont systemFontSize]]];
    [staticText setStringValue:save ? @"Format:" : @"Enable:"];

    popupFormats = [[NSPopUpButton alloc] initWithFrame:NSMakeRect(60, 9.5, width + 60, 22) pullsDown:NO];
    [popupFormats addItemsWithTitles:naFileGroups];
    [popupFormats setTarget:self];
    [popupFormats setAction:@selector(handleSelection:)];
    [popupFormats selectItemAtIndex:iDefaultGroupIndex - 1];

    accessoryView = [[NSView alloc] initWithFrame:NSMakeRect(0, 0, width + 136, 42)];
    [accessoryView addSubview:staticText];
    [accessoryView addSubview:popupFormats];
    [panel setAccessoryView:accessoryView];
    [self handleSelection:popupFormats];
    return self;
}

- (void)dealloc
{
    if ([pSavePanel accessoryView] == accessoryView) [pSavePanel setAccessoryView:nil];
    [popupFormats setTarget:nil];
    [naFileGroups release];
    [naFileTypes release];
    [naFileTypeIndices release];
    [accessoryView release];
    [staticText release];
    [popupFormats release];
    [super dealloc];
}

- (void)handleSelection:(id)sender
{
    (void)sender;
    NSInteger i = [popupFormats indexOfSelectedItem];
    if (i < 0 || i >= (NSInteger)[naFileTypeIndices count]) i = 0;
    iSelectedGroupIndex = (int)i + 1;
    int first = [[naFileTypeIndices objectAtIndex:i] intValue];
    if (first < 0) {
        [pSavePanel setAllowedFileTypes:nil];
        return;
    }
    // The group's extensions end where the next group with extensions begins.
    NSUInteger end = [naFileTypes count];
    for (NSUInteger g = (NSUInteger)i + 1; g < [naFileTypeIndices count]; g++) {
        int next = [[naFileTypeIndices objectAtIndex:g] intValue];
        if (next >= 0) {
            end = (NSUInteger)next;
            break;
        }
    }
    if ((NSUInteger)first > end) first = (int)end;
    [pSavePanel setAllowedFileTypes:[naFileTypes subarrayWithRange:NSMakeRange(first, end - first)]];
}

- (int)getSelectedGroup
{
    return iSelectedGroupIndex;
}

@end

@implementation LSavePanelDelegate

- (BOOL)panel:(id)sender validateURL:(NSURL*)url error:(NSError**)error
{
    (void)sender, (void)url;
    if (error) *error = nil;
    NSSavePanel* p = panel;
    unsigned run = runNumber;
    LPlatformMainQueueAfter(100, ^{
        // Only the run that installed this delegate; a later run of the shared panel is not ended.
        if (run != gSaveRunNumber || [NSApp modalWindow] != p) return;
        EndPanelFromQueue(p, true);
    });
    return YES;
}

@end

bool LFile::BrowseReadFilePath(NSView* view, char* outPath, const char* title, char* inoutFolder, const char* filter,
                               const char* defaultExtension, const char* prompt, int* inoutGroupIndex, bool last)
{
    (void)last;
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    NSOpenPanel* panel = [NSOpenPanel openPanel];
    [panel setTitle:StringOf(title)];
    if (prompt && prompt[0]) [panel setPrompt:StringOf(prompt)];
    [panel setAllowsMultipleSelection:NO];
    [panel setCanChooseFiles:YES];
    [panel setCanChooseDirectories:NO];
    [panel setAccessoryView:nil];
    [panel setAllowedFileTypes:nil];
    const char* start = LBrowseStartFolder(inoutFolder);

    NSMutableArray *exts = [NSMutableArray array], *firsts = [NSMutableArray array], *groups = [NSMutableArray array];
    int group = inoutGroupIndex ? *inoutGroupIndex : 0;
    float width = 0;
    LParseFileTypes(exts, firsts, groups, defaultExtension, group, width, filter);
    LSavePanelFileTypesControl* types = nil;
    if ([groups count] && [exts count])
        types = [[LSavePanelFileTypesControl alloc] initWithSavePanel:panel
                                                           fileGroups:groups
                                                            fileTypes:exts
                                                      fileTypeIndices:firsts
                                                    defaultGroupIndex:group
                                                    maxGroupNameWidth:width
                                                          isSavePanel:NO];

    LModalAnswerer::Question q;
    q.kind = "open panel";
    q.caption = title ? title : "";
    q.folder = start ? start : "";
    q.groups = GroupsOf(groups);
    q.ownerSet = view != nil;
    NSString* dir = start ? StringOf(start) : nil;
    NSInteger r = RunPanel(panel, OwnerWindowShown(view), q, types, ^NSInteger {
        // An empty name field: GNUstep's would hold the start folder's name, which a typed name joins.
        return [panel runModalForDirectory:dir file:@"" types:[panel allowedFileTypes]];
    });
    bool ok = false;
    if (r == NSOKButton) {
        NSString* chosen = ChosenPath(panel);
        ok = chosen && LBrowseStoreChosenPath([chosen fileSystemRepresentation], outPath, inoutFolder);
        if (ok && inoutGroupIndex && types) *inoutGroupIndex = [types getSelectedGroup];
    }
    [types release];
    [panel setAccessoryView:nil];
    [pool drain];
    return ok;
}

bool LFile::BrowseFolder(NSView* view, char* outPath, const char* title, const LBrowseFolderFlags& flags,
                         const char* prompt, const char* startFolder)
{
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    NSOpenPanel* panel = [NSOpenPanel openPanel];
    [panel setAccessoryView:nil];
    [panel setAllowedFileTypes:nil];
    [panel setCanChooseFiles:NO];
    [panel setCanChooseDirectories:YES];
    [panel setAllowsMultipleSelection:NO];
    [panel setCanCreateDirectories:flags.bCanCreateFolders ? YES : NO];
    [panel setTitle:StringOf(title)];
    [panel setPrompt:prompt && prompt[0] ? StringOf(prompt) : @"Choose"];
    char documents[PathBufferSize] = "";
    const char* start = IsPanelFolder(startFolder) ? startFolder : IsPanelFolder(outPath) ? outPath
                                                                                          : nullptr;
    if (!start && GetUserDocumentsFolder(documents) && IsPanelFolder(documents)) start = documents;

    LModalAnswerer::Question q;
    q.kind = "folder panel";
    q.caption = title ? title : "";
    q.folder = start ? start : "";
    q.ownerSet = view != nil;
    NSWindow* owner = OwnerWindowShown(view);
    [NSApp activateIgnoringOtherApps:NO];
    [panel makeKeyAndOrderFront:nil];
    NSString* dir = start ? StringOf(start) : nil;
    NSInteger r = RunPanel(panel, owner, q, nil, ^NSInteger {
        return [panel runModalForDirectory:dir file:nil types:nil];
    });
    bool ok = false;
    if (r == NSOKButton) {
        NSString* chosen = ChosenPath(panel);
        ok = chosen && LBrowseStoreChosenPath([chosen fileSystemRepresentation], outPath, nullptr);
    }
    [pool drain];
    return ok;
}

bool LFile::BrowseFolder(NSView* view, char* outPath, const char* title, const char* prompt, const char* startFolder)
{
    LBrowseFolderFlags flags;
    flags.bCanCreateFolders = true;
    return BrowseFolder(view, outPath, title, flags, prompt, startFolder);
}

bool LFile::BrowseSaveFilePathOverwrite(NSView* view, char* inoutPath, const char* title, char* inoutFolder,
                                        const char* filter, const char* defaultExtension, int& outGroupIndex)
{
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    NSSavePanel* panel = [NSSavePanel savePanel];
    [panel setAccessoryView:nil];
    [panel setTitle:StringOf(title)];
    char folder[PathBufferSize] = "";
    if (inoutFolder && _PathFits(inoutFolder)) strcpy(folder, inoutFolder);
    if (inoutPath && inoutPath[0] && _PathFits(inoutPath)) {
        char fromPath[PathBufferSize] = "";
        _GetFolderFromPath(fromPath, inoutPath);
        if (fromPath[0]) strcpy(folder, fromPath);
    }
    const char* start = IsPanelFolder(folder) ? folder : nullptr;

    NSMutableArray *exts = [NSMutableArray array], *firsts = [NSMutableArray array], *groups = [NSMutableArray array];
    int group = 0;
    float width = 0;
    LParseFileTypes(exts, firsts, groups, defaultExtension, group, width, filter);
    // The extension questions are ours (below): GNUstep's panel would ask its own first.
    [panel setAllowsOtherFileTypes:YES];
    [panel setExtensionHidden:NO];
    [panel setAllowedFileTypes:nil];
    LSavePanelFileTypesControl* types = nil;
    if ([groups count] && [exts count])
        types = [[LSavePanelFileTypesControl alloc] initWithSavePanel:panel
                                                           fileGroups:groups
                                                            fileTypes:exts
                                                      fileTypeIndices:firsts
                                                    defaultGroupIndex:group
                                                    maxGroupNameWidth:width
                                                          isSavePanel:YES];
    char name[PathBufferSize] = "";
    LSavePanelInitialName(inoutPath, defaultExtension, name);

    LModalAnswerer::Question q;
    q.kind = "save panel";
    q.caption = title ? title : "";
    q.folder = start ? start : "";
    q.name = name;
    q.groups = GroupsOf(groups);
    q.ownerSet = view != nil;
    LSavePanelDelegate* delegate = [[LSavePanelDelegate alloc] init];
    delegate->panel = panel;
    delegate->runNumber = ++gSaveRunNumber;
    [panel setDelegate:delegate];
    NSString* dir = start ? StringOf(start) : nil;
    NSString* file = StringOf(name);
    NSInteger r = RunPanel(panel, OwnerWindowShown(view), q, types, ^NSInteger {
        return [panel runModalForDirectory:dir file:file];
    });
    [panel setDelegate:nil];
    [delegate release];
    outGroupIndex = types ? [types getSelectedGroup] : 0;
    [types release];
    [panel setAccessoryView:nil];

    std::string chosen;
    NSString* chosenName = r == NSOKButton ? ChosenPath(panel) : nil;
    if (chosenName) chosen = [chosenName fileSystemRepresentation];
    const size_t extensionCount = [exts count];
    [pool drain];
    if (r != NSOKButton || chosen.empty()) return false;
    if (!_PathFits(chosen.c_str())) return false;  // refused, never cut

    char ext[PathBufferSize];
    LSaveExtensionQuestion ask = LSaveExtensionDecision(chosen.c_str(), defaultExtension, extensionCount, ext);
    if (ask == kLSaveAskNoExtension) {
        int a = LAlertWithButtonText::DisplayYesNoCancel(
            view,
            "You provided a file without an extension. Would you like to repeat the selection so you could add one?",
            "Selection Has No File Extension", "Repeat Selection", "Proceed Without An Extension", "Cancel");
        if (a == 2) return false;
        if (a == 1)
            return BrowseSaveFilePathOverwrite(view, inoutPath, title, inoutFolder, filter, defaultExtension,
                                               outGroupIndex);
    } else if (ask == kLSaveAskDifferentExtension) {
        char text[1024], use[300];
        snprintf(text, sizeof text,
                 "You provided a file with \"%s\" extension while the default is \"%s\". Would you like to repeat the "
                 "selection?",
                 ext, defaultExtension);
        snprintf(use, sizeof use, "Use %s", ext);
        int a = LAlertWithButtonText::DisplayYesNoCancel(view, text, "Selection Has Different File Extension",
                                                         "Repeat Selection", use, "Cancel");
        if (a == 2) return false;
        if (a == 1)
            return BrowseSaveFilePathOverwrite(view, inoutPath, title, inoutFolder, filter, defaultExtension,
                                               outGroupIndex);
    }
    strcpy(inoutPath, chosen.c_str());
    if (inoutFolder && inoutFolder != inoutPath) _GetFolderFromPath(inoutFolder, inoutPath);
    return true;
}

bool LFile::BrowseSaveFilePath(NSView* view, char* outPath, const char* title, char* inoutFolder, const char* filter,
                               const char* defaultExtension, const char* name)
{
    if (!outPath) return false;
    // Only the name's last part: the start folder is inoutFolder's.
    char path[PathBufferSize] = "";
    if (name && name[0] && (!_PathFits(name) || !_GetFileFromPath(path, name))) return false;
    int group = -1;
    if (!BrowseSaveFilePathOverwrite(view, path, title, inoutFolder, filter, defaultExtension, group)) return false;
    strcpy(outPath, path);
    return true;
}
