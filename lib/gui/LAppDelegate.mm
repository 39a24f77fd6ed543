#import <AppKit/AppKit.h>

#include "gui/LAppDelegate.h"

#include <objc/runtime.h>
#include <stdio.h>
#include <string.h>

#include "LPlatformAppleEvents.h"
#include "LPlatformApplication.h"
#include "LPlatformMainQueue.h"
#include "LPlatformOSVersion.h"
#include "foundation/LSettings.h"
#include "gui/LCommandCodes.h"
#include "gui/LMacWindow.h"
#include "gui/LMainWindow.h"
#include "gui/LMainWindowRules.h"
#include "services/LDebugCurrentCommand.h"
#include "services/LInstaller.h"
#include "services/LLaunchAtLogin.h"

static BOOL isAttributeSettableIMP(id, SEL, id) { return NO; }

@implementation LAppDelegate

- (id)initWithFactory:(LMainWindowFactory)f
{
    if ((self = [super init])) factory = f;
    return self;
}

// The Apple events go to handleAppleEvent:withReplyEvent:.
- (void)registerEventHandlers
{
    LPlatformAppleEventManager* manager = [LPlatformAppleEventManager sharedManager];
    const uint32_t events[4] = {kLAppleEventOpenApplication, kLAppleEventReopenApplication, kLAppleEventOpenDocuments,
                                kLAppleEventQuitApplication};
    for (uint32_t e : events)
        [manager setEventHandler:self
                     andSelector:@selector(handleAppleEvent:withReplyEvent:)
                   forEventClass:kLAppleEventClassCore
                      andEventID:e];
    [manager setEventHandler:self
                 andSelector:@selector(handleAppleEvent:withReplyEvent:)
               forEventClass:kLAppleEventClassURL
                  andEventID:kLAppleEventGetURL];
}

- (void)applicationWillFinishLaunching:(NSNotification*)notification
{
    // The quit signals are ours before the installer step's wizard may run.
    [self registerEventHandlers];
    LPlatformAppleEventsCatchSignals();
    if (!Install() || bQuitBeforeWindow) {
        [NSApp terminate:nil];
        return;
    }
    if (factory) pMainDialog = factory();
    [[NSUserDefaults standardUserDefaults] setBool:NO forKey:@"NSApplicationCrashOnExceptions"];
    unsigned char major = 0, minor = 0, patch = 0;
    LGetOSVersion(major, minor, patch);
    if (major > 10 || (major == 10 && minor > 10))
        class_addMethod([NSMenuItem class], @selector(accessibilityIsAttributeSettable:), (IMP)isAttributeSettableIMP,
                        "c@:@");
    // The other sources of the events: the reopen socket, and 'oapp' once the run loop runs.
    LPlatformAppleEventsStart();
}

- (void)applicationDidFinishLaunching:(NSNotification*)notification
{
    if (!pMainDialog) return;
    pMainDialog->pAppDelegate = self;
    if (!pMainDialog->InitApplication()) {
        [NSApp terminate:nil];
        return;
    }
    pMainDialog->MainWindowInitCommon();
    gwDebugCurrentCommand = 0;
}

- (BOOL)applicationShouldTerminateAfterLastWindowClosed:(NSApplication*)application
{
    if (!pMainDialog) return YES;
    NSView* view = pMainDialog->contentView;
    if (!view || ![view window]) return YES;
    return pMainDialog->IsClosing() ? YES : NO;
}

- (void)applicationWillTerminate:(NSNotification*)notification
{
    char value[260];
    LUserSettingGetString("Settings", "ContinueInstallAtExit", "", value);
    if (LMainWindowFlagSet(value)) {
        LInstaller::AddToDock(LInstaller::szBundlePath);
        LUserSettingSetString("Settings", "ContinueInstallAtExit", "0");
    }
    delete pMainDialog;
    pMainDialog = nullptr;
    LLaunchAtLoginRemoveAtTerminate();
    LPlatformAppleEventsStop();
}

- (void)applicationWillHide:(NSNotification*)notification
{
    if (!pMainDialog) return;
    pMainDialog->BubbleTipHide(pMainDialog->bubbleTip);
    pMainDialog->EvHide();
}

- (void)applicationWillUnhide:(NSNotification*)notification
{
    if (pMainDialog) pMainDialog->EvShow();
}

- (void)handleAppleEvent:(id)event withReplyEvent:(id)reply
{
    if (![event isKindOfClass:[LPlatformAppleEventDescriptor class]]) return;
    if (pMainDialog) {
        pMainDialog->EvAppleEvent((LPlatformAppleEventDescriptor*)event, reply);
        return;
    }
    // A quit while the installer step runs (its wizard): the wizard is cancelled and the start
    // ends after the step.
    uint32_t eventID = 0;
    if (![(LPlatformAppleEventDescriptor*)event getAttribute:kLAppleEventKeywordEventID type:nullptr value:&eventID] ||
        eventID != kLAppleEventQuitApplication || bQuitBeforeWindow)
        return;
    bQuitBeforeWindow = YES;
    NSWindow* modal = [NSApp modalWindow];
    if (!modal) return;
    LWindow* window = LMacWindow::GetWindowFromView([modal contentView]);
    if (window)
        window->PostCommand(kCmdCancel);
    else
        LPlatformStopModalWithCode(NSCancelButton);
    // A page may answer the cancel with a question of its own: the start ends anyway once the
    // wait is over.
    LAppDelegate* delegate = self;
    LPlatformMainQueueAfter(LMainWindow::uSystemQuitWaitMs, ^{
        if (delegate->pMainDialog) return;
        fprintf(stderr, "Ravelin FTP: the installer's window did not close for the quit; the program ends anyway\n");
        [NSApp terminate:nil];
    });
}

@end
