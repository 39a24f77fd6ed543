#import "app/main/support/MainDialogDriver.h"

#import "cocoa/LCocoaToolbarImpl.h"
#include "LFtpSiteList.h"
#include "MainDialogIds.h"
#include "SitePropertiesDlg.h"
#include "gui/LCommandCodes.h"
#include "support/GuiEventPump.h"
#include "support/GuiTestSupport.h"

namespace {

// The menu view of the pop-up menu on screen, nil when none is up.
NSMenuView* VisibleMenuView()
{
    for (NSWindow* w in [NSApp windows]) {
        if (![w isVisible]) continue;
        NSView* content = [w contentView];
        if ([content isKindOfClass:[NSMenuView class]]) return (NSMenuView*)content;
        for (NSView* v in [content subviews])
            if ([v isKindOfClass:[NSMenuView class]]) return (NSMenuView*)v;
    }
    return nil;
}

// The control tagged tag (a control's id) in the view tree of view, nil when there is none.
NSView* ControlTagged(NSView* view, int tag)
{
    if ([view isKindOfClass:[NSControl class]] && [view tag] == tag) return view;
    for (NSView* sub in [view subviews])
        if (NSView* found = ControlTagged(sub, tag)) return found;
    return nil;
}

// A release off the menu ends its loop with no choice.
void CloseMenu(NSMenuView* view)
{
    for (NSEventType type : {NSLeftMouseUp, NSRightMouseUp})
        [NSApp postEvent:[NSEvent mouseEventWithType:type
                                            location:NSMakePoint(-10, -10)
                                       modifierFlags:0
                                           timestamp:0
                                        windowNumber:[[view window] windowNumber]
                                             context:nil
                                         eventNumber:0
                                          clickCount:1
                                            pressure:0]
                 atStart:NO];
}

bool Contains(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

}  // namespace

MainDialogDriver::MainDialogDriver() {}

LWindow* MainDialogDriver::DialogTitled(const char* title)
{
    NSWindow* w = ModalWindowTitled(title);
    return w ? LWindow::GetWindowFromView([w contentView]) : nullptr;
}

MainDialogDriver::~MainDialogDriver() { Close(); }

bool MainDialogDriver::Open(std::string* why)
{
    auto fail = [why](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    window.reset(new MainDialog);
    bool wizard = LFtpSiteCount() == 0;
    if (wizard) {
        script.Add([this] {
            LSitePropertySheet* sheet = LSitePropertySheet::pOpen;
            if (!sheet || !ModalWindowTitled("Add New Site")) return false;
            wizardsShown++;
            [(NSButton*)sheet->GetControlHandle(kCmdCancel) performClick:nil];
            return true;
        });
        script.Start(20000);
    }
    if (beforeInit) beforeInit();
    window->MainWindowInitCommon();
    if (!GuiPumpUntil([&] { return window->IsWindowVisible(); }, 5000)) return fail("the window did not show");
    // Timer 1 runs the start-up step.
    if (!GuiPumpUntil([&] { return Contains(Log(), "Click the Connect button") || Contains(Log(), "Connected OK."); },
                      wizard ? 20000 : 15000))
        return fail("the start-up step did not run: " + Log());
    if (wizard && !GuiPumpUntil([&] { return script.Done(); }, 20000)) return fail("new-site sheet: " + script.failure);
    GuiPumpEvents(200);
    return true;
}

void MainDialogDriver::Close()
{
    script.at = script.steps.size();  // a script left behind by a failed step polls no more
    if (window && window->contentView) window->MainWindowDestroy();
    window.reset();
    answerer.reset();
    GuiPumpEvents(100);
}

bool MainDialogDriver::Run(int id, unsigned ms)
{
    bool stepped = !script.Done();
    failure.clear();
    if (stepped) script.Start(ms);
    Command(id);
    if (stepped && !GuiPumpUntil([&] { return script.Done(); }, ms)) {
        failure = script.failure.empty() ? "the steps did not finish" : script.failure;
        return false;
    }
    GuiPumpEvents(100);
    if (failure.empty()) failure = script.failure;
    return failure.empty();
}

LWindow& MainDialogDriver::Owner(int id)
{
    if (window->local.GetControlHandle(id) && !window->GetControlHandle(id)) return window->local;
    return *window;
}

std::string MainDialogDriver::Text(int id)
{
    char buf[260];
    buf[0] = 0;
    Owner(id).GetText(id, buf);
    return buf;
}

bool MainDialogDriver::Enabled(int id)
{
    NSView* v = Owner(id).GetControlHandle(id);
    return v && (![v respondsToSelector:@selector(isEnabled)] || [(NSControl*)v isEnabled]);
}

bool MainDialogDriver::Visible(int id)
{
    NSView* v = Owner(id).GetControlHandle(id);
    return v && ![v isHiddenOrHasHiddenAncestor];
}

MainDialogFrame MainDialogDriver::Frame(int id)
{
    MainDialogFrame f;
    Owner(id).GetControlPixels(id, f.x, f.y, f.w, f.h);
    return f;
}

std::string MainDialogDriver::BoxItems(int id)
{
    std::string out;
    char buf[260];
    for (int i = 0; i < window->CBGetCount(id); i++)
        out += std::string(i ? "|" : "") + window->CBGetItemText(id, i, buf);
    return out;
}

std::vector<std::string> MainDialogDriver::LocalRows()
{
    std::vector<std::string> names;
    char buf[260];
    for (int i = 0; i < window->local.LVGetCount(kIdLocalList); i++)
        names.push_back(window->local.LVGetString(kIdLocalList, i, buf));
    return names;
}

std::vector<std::string> MainDialogDriver::RemoteRows()
{
    std::vector<std::string> names;
    char buf[260];
    for (int i = 0; i < window->LVGetCount(kIdRemoteList); i++)
        names.push_back(window->LVGetString(kIdRemoteList, i, buf));
    return names;
}

int MainDialogDriver::LocalRow(const std::string& name)
{
    std::vector<std::string> rows = LocalRows();
    for (size_t i = 0; i < rows.size(); i++)
        if (rows[i] == name) return (int)i;
    return -1;
}

int MainDialogDriver::RemoteRow(const std::string& name)
{
    std::vector<std::string> rows = RemoteRows();
    for (size_t i = 0; i < rows.size(); i++)
        if (rows[i] == name) return (int)i;
    return -1;
}

std::string MainDialogDriver::Status(int part)
{
    if (part < 0 || part >= (int)(sizeof window->statusBar.parts / sizeof window->statusBar.parts[0])) return "";
    return window->statusBar.parts[part].text;
}

std::string MainDialogDriver::Log()
{
    NSScrollView* pane = (NSScrollView*)window->GetControlHandle(kIdLogPane);
    id text = [pane documentView];
    return [text respondsToSelector:@selector(string)] ? [[text string] UTF8String] : "";
}

int MainDialogDriver::LogCount(const std::string& what)
{
    std::string text = Log();
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

bool MainDialogDriver::ToolBarEnabled(int id) { return [window->nativeToolbar isItemEnabled:id]; }

void MainDialogDriver::AnswerDialog(const char* title, std::vector<std::pair<int, std::string>> fills, bool ok,
                                    std::vector<std::pair<int, bool>> checks)
{
    std::string name = title;
    script.Add([this, name, fills, ok, checks] {
        NSWindow* w = ModalWindowTitled(name.c_str());
        NSButton* button = w ? (NSButton*)ControlTagged([w contentView], ok ? kCmdOk : kCmdCancel) : nil;
        if (!button) return false;
        LWindow* d = LWindow::GetWindowFromView([w contentView]);
        // Every control to fill or set must be there: a fill that went nowhere would pass unseen.
        for (const auto& fill : fills)
            if (!(d && d->GetControlHandle(fill.first)) && !ControlTagged([w contentView], fill.first)) return false;
        for (const auto& check : checks)
            if (!(d && d->GetControlHandle(check.first)) && !ControlTagged([w contentView], check.first)) return false;
        for (const auto& fill : fills) {
            NSView* control = d ? d->GetControlHandle(fill.first) : nil;
            if (control && [control isKindOfClass:[NSSecureTextField class]])
                d->SetPasswordText(fill.first, fill.second.c_str());
            else if (control)
                d->SetText(fill.first, fill.second.c_str());
            else
                [(NSControl*)ControlTagged([w contentView], fill.first) setStringValue:[NSString stringWithUTF8String:fill.second.c_str()]];
        }
        for (const auto& check : checks) {
            if (d && d->GetControlHandle(check.first))
                d->SetCheck(check.first, check.second);
            else
                [(NSButton*)ControlTagged([w contentView], check.first) setState:check.second ? NSOnState : NSOffState];
        }
        dialogs.push_back(name + (ok ? ": OK" : ": Cancel"));
        [button performClick:nil];
        return true;
    });
}

void MainDialogDriver::ReadMenu()
{
    auto released = std::make_shared<bool>(false);
    script.Add([this, released] {
        NSMenuView* view = VisibleMenuView();
        if (*released) return view == nil;
        if (!view) return false;
        NSMenu* menu = [view menu];
        menuItems.clear();
        for (NSInteger i = 0; i < [menu numberOfItems]; i++) {
            NSMenuItem* item = [menu itemAtIndex:i];
            if (![item isSeparatorItem]) menuItems.push_back([[item title] UTF8String]);
        }
        dialogs.push_back("menu");
        CloseMenu(view);
        *released = true;
        return false;
    });
}

void MainDialogDriver::ChooseMenu(const std::string& title, const char* screenshot)
{
    auto pid = std::make_shared<pid_t>(-1);
    std::string shot = screenshot ? screenshot : "";
    script.Add([this, title, pid, shot] {
        if (*pid >= 0) {
            int status = 0;
            return (*pid == 0 || GuiPollProcess(*pid, status)) && VisibleMenuView() == nil;
        }
        NSMenuView* view = VisibleMenuView();
        if (!view) return false;
        NSMenu* menu = [view menu];
        menuItems.clear();
        NSInteger at = -1;
        for (NSInteger i = 0; i < [menu numberOfItems]; i++) {
            NSMenuItem* item = [menu itemAtIndex:i];
            if ([item isSeparatorItem]) continue;
            menuItems.push_back([[item title] UTF8String]);
            if (menuItems.back() == title) at = i;
        }
        if (at < 0) {
            dialogs.push_back("menu without " + title);
            CloseMenu(view);
            *pid = 0;  // then waits for the menu to go
            return false;
        }
        dialogs.push_back("menu: " + title);
        if (!shot.empty()) TakeScreenshot(shot.c_str());
        NSRect r = [view rectOfItemAtIndex:at];
        NSRect s = [[view window] convertRectToScreen:[view convertRect:r toView:nil]];
        int x = (int)NSMinX(s) + 20, y = (int)([[NSScreen mainScreen] frame].size.height - NSMidY(s));
        *pid = GuiStartClick(x, y);
        return false;
    });
}

void MainDialogDriver::CancelProgressWhen(const char* title, std::function<bool()> condition)
{
    std::string name = title;
    script.Add([this, name, condition] {
        LWindow* d = DialogTitled(name.c_str());
        NSView* cancel = d ? d->GetControlHandle(kCmdCancel) : nil;
        if (!cancel || !condition()) return false;
        dialogs.push_back(name + ": Cancel");
        [(NSButton*)cancel performClick:nil];
        return true;
    });
}

LModalAnswerer& MainDialogDriver::Answerer()
{
    if (!answerer) answerer.emplace();
    return *answerer;
}

std::vector<std::string> MainDialogDriver::BubbleTips()
{
    std::vector<std::string> tips;
    if (answerer)
        for (const LModalAnswerer::Question& q : answerer->log)
            if (q.kind == "bubble tip") tips.push_back(q.text);
    return tips;
}
