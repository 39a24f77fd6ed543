#include "RemotePaneTest.h"

#include <dirent.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <ostream>

#import "cocoa/LCocoaListViewImpl.h"
#include "LPlatformMainQueue.h"
#include "gui/support/GuiTestFocus.h"
#include "support/GuiEventPump.h"
#import "LPlatformApplication.h"

void LogRecorder::DisplayStatus(const char*, const char* text, unsigned char)
{
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(text ? text : "");
}

std::vector<std::string> LogRecorder::Lines()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

int LogRecorder::Count(const std::string& text)
{
    std::lock_guard<std::mutex> lock(mutex_);
    return (int)std::count(lines_.begin(), lines_.end(), text);
}

bool LogRecorder::HasPrefix(const std::string& prefix)
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::string& l : lines_)
        if (l.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

void LogRecorder::Clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

bool PaneWindow::Make()
{
    if (!Create(900, 520)) return false;
    InitCommon(kLCocoaDialogCenterScreen, true);
    SetCaption("Remote pane");
    LListFlags flags;
    flags.sortableHeader = true;
    flags.editable = true;
    AddList(kRemoteList, flags, 10, 10, 860, 460);
    pane.InitList(*this, kRemoteList);
    HandleLVDoubleClick(kRemoteList, kRemoteOpen);
    onCommand = [](GuiTestWindow& w, int id) {
        if (id == kRemoteOpen) static_cast<PaneWindow&>(w).OpenCurrent();
    };
    return true;
}

void PaneWindow::OpenCurrent()
{
    LFtpList::LFtpExpListItem* row = pane.GetRow(LVGetCurSel(kRemoteList));
    if (!row) return;
    if (row->type == LFtpList::kFolder)
        pane.CmOpenFolder(row->name);
    else if (row->type == LFtpList::kLink)
        pane.CmOpenSymbolicLink(row->name, false);
}

std::string PaneWindow::Name(int line)
{
    char buf[260];
    return LVGetString(kRemoteList, line, buf);
}

int PaneWindow::Find(const std::string& name)
{
    for (int i = 0; i < LVGetCount(kRemoteList); i++)
        if (Name(i) == name) return i;
    return -1;
}

NSPoint PaneWindow::LinePoint(int line)
{
    LCocoaListViewImpl* list = ListViewImpl(kRemoteList);
    NSRect r = [list frameOfCellAtColumn:0 row:line];
    NSRect s = [[list window] convertRectToScreen:[list convertRect:r toView:nil]];
    return NSMakePoint(NSMinX(s) + 30, [[NSScreen mainScreen] frame].size.height - NSMidY(s));
}

NSPoint PaneWindow::HeaderPoint(int column)
{
    LCocoaListViewImpl* list = ListViewImpl(kRemoteList);
    NSRect h = [[list headerView] headerRectOfColumn:column];
    NSRect s = [[list window] convertRectToScreen:[[list headerView] convertRect:h toView:nil]];
    return NSMakePoint(NSMidX(s), [[NSScreen mainScreen] frame].size.height - NSMidY(s));
}

NSWindow* ModalWindowTitled(const char* title)
{
    NSWindow* w = [NSApp modalWindow];
    if (w && [[w title] isEqualToString:[NSString stringWithUTF8String:title]]) return w;
    return nil;
}

void UiScript::WaitKey(std::function<NSWindow*()> window)
{
    auto asked = std::make_shared<int>(0);
    Add([window, asked] {
        NSWindow* w = window();
        if (!w) return false;
        if ([w isKeyWindow] && GuiWindowHasInputFocus(w)) return true;
        if (++*asked % 40 == 0) GuiActivateWindow(w);
        return false;
    });
}

void UiScript::Xdotool(std::vector<std::string> args)
{
    auto pid = std::make_shared<pid_t>(-1);
    Add([args, pid] {
        if (*pid < 0) {
            std::vector<const char*> argv = {"xdotool"};
            for (const std::string& a : args)
                argv.push_back(a.c_str());
            argv.push_back(nullptr);
            *pid = GuiSpawn(argv.data());
            return false;
        }
        int status = 0;
        return GuiPollProcess(*pid, status);
    });
}

void UiScript::Click(std::function<NSView*()> view)
{
    auto pid = std::make_shared<pid_t>(-1);
    Add([view, pid] {
        if (*pid < 0) {
            NSView* v = view();
            if (!v) return false;
            NSPoint p = GuiScreenCentre(v);
            *pid = GuiStartClick((int)p.x, (int)p.y);
            return false;
        }
        int status = 0;
        return GuiPollProcess(*pid, status);
    });
}

void UiScript::Type(const std::string& text) { Xdotool({"type", "--delay", "40", text}); }

void UiScript::Key(const std::string& key) { Xdotool({"key", key}); }

void UiScript::Start(unsigned timeoutMs)
{
    due = LPlatformMonotonicMilliseconds() + timeoutMs;
    LPlatformMainQueueAfter(30, ^{ Poll(); });
}

void UiScript::Poll()
{
    if (Done()) return;
    if (LPlatformMonotonicMilliseconds() > due) {
        failure = "step " + std::to_string(at) + " did not finish";
        if ([NSApp modalWindow]) LPlatformStopModalWithCode(LFourCC("tout"));
        return;
    }
    if (steps[at]()) at++;
    // No poll after the last step: the script may be gone by then.
    if (!Done()) LPlatformMainQueueAfter(30, ^{ Poll(); });
}

void PrintTo(const ExpectedRow& row, std::ostream* os)
{
    *os << "{" << row.name << " type " << row.type << " size " << row.size << " time " << row.modified << "}";
}

std::vector<ExpectedRow> RowsOfFolder(const std::string& folder, long long at)
{
    std::vector<ExpectedRow> rows;
    DIR* d = opendir(folder.c_str());
    if (!d) return rows;
    while (dirent* e = readdir(d)) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
        std::string path = folder + "/" + e->d_name;
        struct timespec times[2] = {{(time_t)at, 0}, {(time_t)at, 0}};
        utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) continue;
        ExpectedRow row;
        row.name = e->d_name;
        row.type = S_ISLNK(st.st_mode) ? LFtpList::kLink : S_ISDIR(st.st_mode) ? LFtpList::kFolder
                                                                               : LFtpList::kFile;
        row.size = row.type == LFtpList::kFile ? (unsigned long long)st.st_size : 0;
        row.modified = row.type == LFtpList::kLink ? -1 : (long long)st.st_mtime;
        rows.push_back(row);
    }
    closedir(d);
    std::sort(rows.begin(), rows.end(), [](const ExpectedRow& a, const ExpectedRow& b) { return a.name < b.name; });
    return rows;
}

std::vector<ExpectedRow> RowsOfPane(const LFtpList& pane)
{
    std::vector<ExpectedRow> rows;
    for (const LFtpList::LFtpExpListItem* r = pane.rows.head; r; r = r->next)
        rows.push_back({r->name, r->type, r->type == LFtpList::kLink ? 0 : r->size,
                        r->type == LFtpList::kLink ? -1 : (long long)r->modified});
    std::sort(rows.begin(), rows.end(), [](const ExpectedRow& a, const ExpectedRow& b) { return a.name < b.name; });
    return rows;
}
