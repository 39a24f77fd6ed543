// Test support for the remote pane under Xvfb: a window holding the pane's list, a recorder of
// the log's lines, a step script that drives modal dialogs from the run loop (xdotool clicks and
// keys, as a user), and the expected rows of a server's tree.
#pragma once

#import <AppKit/AppKit.h>

#include <sys/types.h>

#include <time.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "LFtpList.h"
#include "app/support/AppStoreTest.h"
#include "foundation/LLog.h"
#include "gui/LModalAnswerer.h"
#include "gui/support/GuiTestFocus.h"
#include "gui/support/GuiTestWindow.h"
#include "support/FtpTestServer.h"
#include "support/GuiEventPump.h"

// The list id of the main window's remote pane and the command of a double click.
constexpr int kRemoteList = 150;
constexpr int kRemoteOpen = 4002;

// The log's lines while it is alive.
class LogRecorder : public LLogWindow {
public:
    LogRecorder() { LogWindowRegister(); }
    ~LogRecorder() override { LogWindowUnregister(); }
    void DisplayStatus(const char*, const char* text, unsigned char level) override;
    std::vector<std::string> Lines();
    int Count(const std::string& text);  // lines equal to text
    bool Has(const std::string& text) { return Count(text) > 0; }
    bool HasPrefix(const std::string& prefix);
    void Clear();

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// A window with the remote pane's list; a double click opens a folder or a link as the main
// window does.
class PaneWindow : public GuiTestWindow {
public:
    LFtpList pane;
    bool Make();
    void OpenCurrent();
    std::string Name(int line);
    int Find(const std::string& name);
    // X screen point of a line's name cell, and of a column's header.
    NSPoint LinePoint(int line);
    NSPoint HeaderPoint(int column);
};

// Steps run one after the other from the run loop (so also inside modal loops), each polled
// every 30 ms until it answers true; a script that does not finish within its time ends the modal
// loop it runs in and records why.
class UiScript {
public:
    typedef std::function<bool()> Step;
    void Add(Step step) { steps.push_back(std::move(step)); }
    // Waits for window() to be the key window with the keyboard (asks the window manager to
    // activate it when it is slow).
    void WaitKey(std::function<NSWindow*()> window);
    // Runs xdotool with args and waits for it.
    void Xdotool(std::vector<std::string> args);
    void Click(std::function<NSView*()> view);
    void Type(const std::string& text);
    void Key(const std::string& key);
    void Start(unsigned timeoutMs = 30000);
    bool Done() const { return at >= steps.size(); }

    std::vector<Step> steps;
    size_t at = 0;
    std::string failure;

private:
    void Poll();
    uint64_t due = 0;
};

// The modal window with this title, nil when none is up.
NSWindow* ModalWindowTitled(const char* title);

struct ExpectedRow {
    std::string name;
    int type;
    unsigned long long size;
    long long modified;  // -1: not compared
    bool operator==(const ExpectedRow& o) const
    {
        return name == o.name && type == o.type && size == o.size && (modified < 0 || o.modified < 0 || modified == o.modified);
    }
};
void PrintTo(const ExpectedRow& row, std::ostream* os);

// The rows of folder (a local path) as the pane should show them, sorted by name; the times of
// its entries are first set to at (a link's own time is not compared).
std::vector<ExpectedRow> RowsOfFolder(const std::string& folder, long long at);
// The pane's rows, sorted by name.
std::vector<ExpectedRow> RowsOfPane(const LFtpList& pane);

// A private store, the pane's window, a server, the log and an answerer for the alerts.
class RemotePaneTest : public AppStoreTest {
protected:
    using Kind = FtpTestServer::Kind;

    static void SetUpTestSuite()
    {
        setenv("TZ", "UTC", 1);
        tzset();
        GuiTestStartApplication();
    }
    void SetUp() override
    {
        AppStoreTest::SetUp();
        pool = [[NSAutoreleasePool alloc] init];
        ASSERT_TRUE(window.Make());
        GuiPumpEvents(200);
    }
    void TearDown() override
    {
        window.pane.CmDisconnect();
        window.BubbleTipHide(window.bubbleTip);
        window.pane.ExitList();
        window.LVDestroy(kRemoteList);
        if (window.contentView) window.DestroyCommon();
        GuiPumpEvents(30);
        [pool drain];
        AppStoreTest::TearDown();
    }
    void Start(Kind kind, FtpTestServer::Tls tls = FtpTestServer::Tls::None, const char* certificate = "good")
    {
        FtpTestServer::Options options;
        options.kind = kind;
        options.tls = tls;
        options.certificate = certificate;
        std::string error;
        ASSERT_TRUE(server.Start(options, &error)) << error;
        address = server.Host() + ":" + std::to_string(server.Port());
    }
    bool Connect(const char* password = nullptr, const char* folder = "", bool secure = false, bool implicit = false)
    {
        return window.pane.CmConnect(address.c_str(), server.User().c_str(),
                                     password ? password : server.Password().c_str(), folder, secure, implicit, true);
    }
    // Times of the root's entries: a whole minute an hour ago, so that LIST shows it to the second.
    static long long Minute() { return (long long)(time(nullptr) / 60 * 60 - 3600); }
    // A real double click on a line, once the window has the keyboard again (the progress
    // window had it).
    bool DoubleClick(int line)
    {
        if (!GuiPumpUntil([&] { return [window.cocoaWindow isKeyWindow] && GuiWindowHasInputFocus(window.cocoaWindow); },
                          2000)) {
            GuiActivateWindow(window.cocoaWindow);
            GuiWaitKeyFocus(window.cocoaWindow, 5000);
        }
        NSPoint p = window.LinePoint(line);
        char xs[16], ys[16];
        snprintf(xs, sizeof xs, "%d", (int)p.x);
        snprintf(ys, sizeof ys, "%d", (int)p.y);
        const char* argv[] = {"xdotool", "mousemove", xs, ys, "sleep", "0.2", "mousedown", "1", "sleep", "0.05",
                              "mouseup", "1", "sleep", "0.08", "mousedown", "1", "sleep", "0.05", "mouseup", "1",
                              "sleep", "0.08", nullptr};
        bool ok = GuiWaitProcessPumping(GuiSpawn(argv)) == 0;
        GuiPumpEvents(300);
        return ok;
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int i = 0; i < window.LVGetCount(kRemoteList); i++)
            names.push_back(window.Name(i));
        return names;
    }
    std::string Cell(int line, int column)
    {
        char buf[260];
        return window.LVGetColumnString(kRemoteList, line, column, buf);
    }

    NSAutoreleasePool* pool = nil;
    PaneWindow window;
    FtpTestServer server;
    std::string address;
    LogRecorder log;
    LModalAnswerer answerer;
};
