// Test support for the remote folder browser under Xvfb: the browser opened through
// LFtpBrowseDirectory (or directly in the viewing mode) over a real or scripted server, with a
// step that runs once the first listing is done and drives the open browser's commands.
#pragma once

#import <AppKit/AppKit.h>

#include <functional>
#include <string>
#include <vector>

#include "LFtpExplorer.h"
#include "app/remote/support/RemotePaneTest.h"

class BrowserTest : public AppStoreTest {
public:
    using Kind = FtpTestServer::Kind;
    typedef std::function<void(LFtpExplorer&)> Body;
    // The browser has finished what it was doing: no timer 1, not busy, no other modal window.
    static bool Ready(LFtpExplorer& e);

protected:
    static void SetUpTestSuite()
    {
        setenv("TZ", "UTC", 1);
        tzset();
        GuiTestStartApplication();
    }
    void SetUp() override;
    void TearDown() override;
    void Start(Kind kind, FtpTestServer::Tls tls = FtpTestServer::Tls::None);

    // Opens the folder-picking browser over address with path as start folder; body runs once the
    // first listing is done (it ends the browser itself, else Cancel follows). The browser's answer.
    bool Browse(const std::string& where, const std::string& user, const std::string& password, char path[260],
                Body body, bool secure = false, bool implicitTLS = false);
    bool Browse(char path[260], Body body) { return Browse(address, server.User(), server.Password(), path, body); }
    // The viewing mode, opened directly.
    bool View(const std::string& where, char path[260], Body body);

    static std::vector<std::string> Names(LFtpExplorer& e);
    static std::string Cell(LFtpExplorer& e, int line, int column);
    static int Find(LFtpExplorer& e, const std::string& name);
    static std::string Status(LFtpExplorer& e, int part) { return e.statusBar.parts[part].text; }
    // Selects exactly these names.
    static void Select(LFtpExplorer& e, const std::vector<std::string>& names);
    // Alerts with this text.
    int AlertsWith(const std::string& text);
    std::string Root(const std::string& relative) { return server.Root() + "/" + relative; }
    void MakeFolder(const std::string& relative);
    void MakeFile(const std::string& relative, const std::string& content = "x");

    NSAutoreleasePool* pool = nil;
    FtpTestServer server;
    std::string address;
    LogRecorder log;
    LModalAnswerer answerer;
    UiScript script;
};
