#include "BrowserTest.h"

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "gui/LCommandCodes.h"
#include "support/GuiEventPump.h"

void BrowserTest::SetUp()
{
    AppStoreTest::SetUp();
    pool = [[NSAutoreleasePool alloc] init];
}

void BrowserTest::TearDown()
{
    // A step still waiting polls once more and ends.
    script.at = script.steps.size();
    GuiPumpEvents(100);
    [pool drain];
    AppStoreTest::TearDown();
}

void BrowserTest::Start(Kind kind, FtpTestServer::Tls tls)
{
    FtpTestServer::Options options;
    options.kind = kind;
    options.tls = tls;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    address = server.Host() + ":" + std::to_string(server.Port());
}

bool BrowserTest::Ready(LFtpExplorer& e)
{
    return e.bModalRunning && !e.TimerExists(1) && !e.busy && e.cocoaWindow && [NSApp modalWindow] == e.cocoaWindow;
}

namespace {

void AddBody(UiScript& script, BrowserTest::Body body)
{
    script.Add([body] {
        LFtpExplorer* e = LFtpExplorer::pOpen;
        if (!e || !BrowserTest::Ready(*e)) return false;
        body(*e);
        // Still open: Cancel.
        if (LFtpExplorer::pOpen == e && e->contentView) e->Command(kCmdCancel, 0);
        return true;
    });
}

}  // namespace

bool BrowserTest::Browse(const std::string& where, const std::string& user, const std::string& password,
                         char path[260], Body body, bool secure, bool implicitTLS)
{
    script.steps.clear();
    script.at = 0;
    AddBody(script, body);
    script.Start(90000);
    bool ok = LFtpBrowseDirectory(nil, where.c_str(), user.c_str(), password.c_str(), path, secure, implicitTLS);
    EXPECT_EQ("", script.failure);
    EXPECT_EQ(nullptr, LFtpExplorer::pOpen);
    return ok;
}

bool BrowserTest::View(const std::string& where, char path[260], Body body)
{
    script.steps.clear();
    script.at = 0;
    AddBody(script, body);
    script.Start(90000);
    bool ok;
    {
        LFtpExplorer explorer(where.c_str(), server.User().c_str(), server.Password().c_str(), path,
                              kLFTPExplorerView, false, false);
        ok = explorer.Open(nil, "FtpExplorer", 100, 50, 75, 25);
    }
    EXPECT_EQ("", script.failure);
    return ok;
}

std::vector<std::string> BrowserTest::Names(LFtpExplorer& e)
{
    std::vector<std::string> names;
    for (int i = 0; i < e.LVGetCount(kLFtpExplorerList); i++)
        names.push_back(Cell(e, i, 0));
    return names;
}

std::string BrowserTest::Cell(LFtpExplorer& e, int line, int column)
{
    char buf[260];
    return e.LVGetColumnString(kLFtpExplorerList, line, column, buf);
}

int BrowserTest::Find(LFtpExplorer& e, const std::string& name)
{
    for (int i = 0; i < e.LVGetCount(kLFtpExplorerList); i++)
        if (Cell(e, i, 0) == name) return i;
    return -1;
}

void BrowserTest::Select(LFtpExplorer& e, const std::vector<std::string>& names)
{
    e.LVSelectNone(kLFtpExplorerList);
    bool first = true;
    for (const std::string& n : names) {
        int line = Find(e, n);
        EXPECT_GE(line, 0) << n;
        if (line < 0) continue;
        if (first)
            e.LVSetCurSel(kLFtpExplorerList, line);
        else
            e.LVSetSel(kLFtpExplorerList, line, true);
        first = false;
    }
    EXPECT_EQ((int)names.size(), e.LVGetSelCount(kLFtpExplorerList));
}

int BrowserTest::AlertsWith(const std::string& text)
{
    int n = 0;
    for (const LModalAnswerer::Question& q : answerer.log)
        if (q.text == text) n++;
    return n;
}

void BrowserTest::MakeFolder(const std::string& relative)
{
    std::string p = Root(relative);
    mkdir(p.c_str(), 0777);
    chmod(p.c_str(), 0777);
}

void BrowserTest::MakeFile(const std::string& relative, const std::string& content)
{
    std::string p = Root(relative);
    int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return;
    ssize_t w = write(fd, content.data(), content.size());
    (void)w;
    close(fd);
    chmod(p.c_str(), 0666);
}
