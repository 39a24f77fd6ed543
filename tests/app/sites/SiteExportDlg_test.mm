// Under Xvfb: the site export dialog and the import, with their panels answered as a user would:
// the golden lines written, "Overwrite?" before a file is replaced, a refused write that keeps
// the old bytes, and imports of good, repeated, incomplete and foreign files.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DlgGendlgSITEMANAGER.h"
#include "LFtpSiteList.h"
#include "SiteExportDlg.h"
#include "app/remote/support/RemotePaneTest.h"
#include "support/TestFileTree.h"

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// An answerer that can make the process's file-size limit small while a question is up: the
// write that follows the answer is then refused, as a full disk would refuse it.
class LimitingAnswerer : public LModalAnswerer {
public:
    int limitOnQuestion = -1;  // the question (0-based) whose answer sets the limit
    int Answer(const Question& q) override
    {
        const int index = (int)log.size() - 1;
        if (limited) Restore();
        if (index == limitOnQuestion) {
            signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &saved);
            struct rlimit small = {16, saved.rlim_max};
            setrlimit(RLIMIT_FSIZE, &small);
            limited = true;
        }
        return LModalAnswerer::Answer(q);
    }
    void Restore()
    {
        if (!limited) return;
        setrlimit(RLIMIT_FSIZE, &saved);
        limited = false;
    }
    ~LimitingAnswerer() { Restore(); }
    bool limited = false;
    struct rlimit saved = {};
};

const std::map<std::string, std::string> kSeed = {
    {"FTPAccounts/Shop/a.example.invalid/0/Server", "a.example.invalid"},
    {"FTPAccounts/Shop/a.example.invalid/0/UserName", "ann"},
    {"FTPAccounts/Shop/a.example.invalid/0/__Password", ""},
    {"FTPAccounts/Shop/a.example.invalid/0/RemP", "1"},
    {"FTPAccounts/Shop/a.example.invalid/0/Directory", "/www"},
    {"FTPAccounts/Shop/a.example.invalid/0/UseRecentRemote", "0"},
    {"FTPAccounts/Shop/a.example.invalid/0/UseExplicitSSL", "1"},
    {"FTPAccounts/Other/o.example.invalid/0/Server", "o.example.invalid"},
    {"FTPAccounts/Other/o.example.invalid/0/UserName", "otto"},
};

const char kShopBlock[] = "Label:Shop\r\nServer:a.example.invalid\r\nUsername:ann\r\nPassword:\r\nRemP:1\r\n"
                          "Directory:/www\r\nLocalDirectory:\r\nUseExplicitSSL:1\r\nUseImplicitSSL:0\r\nUseSFTP:0\r\n"
                          "UseRecentLocal:0\r\nUseRecentRemote:0\r\n";

class SiteExportTest : public AppStoreTest {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        AppStoreTest::SetUp();
        pool = [[NSAutoreleasePool alloc] init];
        char tmpl[] = "/tmp/ravelin-site-export-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        folder = tmpl;
    }
    void TearDown() override
    {
        EXPECT_TRUE(TestRemoveTree(folder)) << folder;
        GuiPumpEvents(30);
        [pool drain];
        AppStoreTest::TearDown();
    }
    // One run of the export dialog: rows selected by steps, then Export... and Close when it stays.
    bool Export(SiteExportDlg& d, const std::function<bool()>& select, bool closeAfter)
    {
        UiScript script;
        script.WaitKey([&d] { return d.IsWindowValid() ? d.cocoaWindow : nil; });
        script.Add(select);
        script.Click([&d]() -> NSView* { return d.IsWindowValid() ? d.GetControlHandle(kCmdOk) : (NSView*)nullptr; });
        if (closeAfter) {
            script.Add([&] { return answerer.log.size() >= answersExpected; });
            script.Click(
                [&d]() -> NSView* { return d.IsWindowValid() ? d.GetControlHandle(kCmdCancel) : (NSView*)nullptr; });
        }
        script.Start(40000);
        bool ok = d.Open(nil, SiteExportDlg::GenData());
        GuiPumpUntil([&] { return script.Done(); }, 10000);
        EXPECT_TRUE(script.Done()) << script.failure;
        return ok;
    }

    NSAutoreleasePool* pool = nil;
    std::string folder;
    LimitingAnswerer answerer;
    size_t answersExpected = 0;
};

}  // namespace

// Scenario 12's export: the chosen row's label only, in the golden lines without a password; then
// onto the same file "Overwrite?" (Cancel keeps the dialog and the file); then a write the file
// system refuses, which is reported and keeps the old bytes.
TEST_F(SiteExportTest, ExportWritesTheChosenLabelAndNeverLosesTheOldFile)
{
    Put(kSeed);
    const std::string path = folder + "/sites.txt";
    std::vector<std::string> rows;
    bool selectAllOn = false;
    {
        SiteExportDlg d;
        answerer.panelPaths = {path};
        EXPECT_TRUE(Export(
            d,
            [&] {
                for (int i = 0; i < d.LVGetCount(kIdSiteList); ++i) {
                    char a[260], b[260], c[260], e[260];
                    rows.push_back(std::string(d.LVGetColumnString(kIdSiteList, i, 0, a)) + "|" +
                                   d.LVGetColumnString(kIdSiteList, i, 1, b) + "|" +
                                   d.LVGetColumnString(kIdSiteList, i, 2, c) + "|" +
                                   d.LVGetColumnString(kIdSiteList, i, 3, e));
                }
                selectAllOn = [(NSControl*)d.GetControlHandle(kIdSiteExportSelectAll) isEnabled];
                d.LVSetCurSel(kIdSiteList, 1);
                TakeScreenshot("site-export");
                return true;
            },
            false));
        EXPECT_TRUE(d.exported);
    }
    EXPECT_EQ((std::vector<std::string>{"Other|o.example.invalid|otto|/", "Shop|a.example.invalid|ann|/www"}), rows);
    EXPECT_TRUE(selectAllOn);
    EXPECT_EQ(kShopBlock, FileText(path));
    EXPECT_EQ(folder, Under("Settings/")["ExportImportFolder"]);
    ASSERT_FALSE(answerer.log.empty());
    EXPECT_EQ("save panel", answerer.log[0].kind);
    EXPECT_EQ("Export Sites to File...", answerer.log[0].caption);

    // Onto the existing file: Cancel keeps the dialog open and the file as it was.
    answerer.log.clear();
    answerer.panelPaths = {path};
    answerer.answers = {2};
    answersExpected = 2;
    {
        SiteExportDlg d;
        EXPECT_FALSE(Export(
            d,
            [&] {
                d.LVSelectAll(kIdSiteList);
                return true;
            },
            true));
        EXPECT_FALSE(d.exported);
    }
    ASSERT_EQ(2u, answerer.log.size());
    EXPECT_EQ("Overwrite?", answerer.log[1].caption);
    EXPECT_EQ("File \"" + path + "\" already exists. Do you wish to overwrite it?", answerer.log[1].text);
    EXPECT_EQ((std::vector<std::string>{"Overwrite", "Cancel"}), answerer.log[1].buttons);
    EXPECT_EQ(kShopBlock, FileText(path));

    // Overwrite, but the file system refuses the write: the failure is reported, the dialog stays
    // and the old file keeps every byte.
    answerer.log.clear();
    answerer.panelPaths = {path};
    answerer.answers = {1, 1};
    answerer.limitOnQuestion = 1;
    answersExpected = 3;
    {
        SiteExportDlg d;
        EXPECT_FALSE(Export(
            d,
            [&] {
                d.LVSelectAll(kIdSiteList);
                return true;
            },
            true));
        EXPECT_FALSE(d.exported);
    }
    answerer.Restore();
    ASSERT_EQ(3u, answerer.log.size());
    EXPECT_EQ("Export Failed", answerer.log[2].caption);
    EXPECT_EQ("The sites could not be written to the file \"" + path + "\".", answerer.log[2].text);
    EXPECT_EQ(kShopBlock, FileText(path));
}

// Scenario 12's import on a fresh store, then again ("Overwrite?"), and the files it refuses.
TEST_F(SiteExportTest, ImportAddsTheSitesAndReportsWhatItCannotRead)
{
    const std::string good = folder + "/sites.txt";
    WriteFile(good, kShopBlock);
    answerer.panelPaths = {good};
    EXPECT_TRUE(SiteImportDlg(nil));
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("open panel", answerer.log[0].kind);
    EXPECT_EQ("Open file to import...", answerer.log[0].caption);
    std::vector<LFtpSiteEntry> sites;
    LFtpSiteListAll(sites);
    ASSERT_EQ(1u, sites.size()) << "the site manager lists it";
    EXPECT_STREQ("FTPAccounts/Shop/a.example.invalid/0/", sites[0].recordPath);
    EXPECT_STREQ("ann", sites[0].userName);
    EXPECT_EQ(folder, Under("Settings/")["ExportImportFolder"]);

    answerer.log.clear();
    answerer.panelPaths = {good};
    answerer.answers = {1};
    EXPECT_TRUE(SiteImportDlg(nil));
    ASSERT_EQ(2u, answerer.log.size());
    EXPECT_EQ("Overwrite?", answerer.log[1].caption);
    EXPECT_EQ("Record \"Shop\" already exists. Do you wish to overwrite it?", answerer.log[1].text);
    sites.clear();
    LFtpSiteListAll(sites);
    EXPECT_EQ(1u, sites.size()) << "one record after Overwrite";

    GuiTestWindow main;
    ASSERT_TRUE(main.Create());
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> captions;  // the alerts after the panel
    } cases[] = {
        {"an empty label", "Label:\r\nServer:h.example.invalid\r\nUsername:u\r\n", {"Import Error"}},
        {"a foreign file", "[section]\r\nkey=value\r\n", {"Bad Format"}},
        {"a label with a slash", "Label:a/b\r\nServer:h.example.invalid\r\nUsername:u\r\n", {"Import Error"}},
        {"a server with a backslash", "Label:T\r\nServer:h\\x.example.invalid\r\nUsername:u\r\n", {"Import Error"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Keys before = All();
        const std::string path = folder + "/bad.txt";
        WriteFile(path, c.text);
        answerer.log.clear();
        answerer.panelPaths = {path};
        SiteImportRun(main.contentView);
        std::vector<std::string> captions;
        for (size_t i = 1; i < answerer.log.size(); ++i)
            captions.push_back(answerer.log[i].caption);
        EXPECT_EQ(c.captions, captions);
        if (answerer.log.size() > 1 && captions[0] == "Import Error")
            EXPECT_EQ("One or more records could not be read!", answerer.log[1].text);
        if (answerer.log.size() > 1 && captions[0] == "Bad Format")
            EXPECT_EQ("No Ftp sites were found in the file.", answerer.log[1].text);
        Keys after = All();
        after.erase("Settings/ExportImportFolder");
        Keys was = before;
        was.erase("Settings/ExportImportFolder");
        EXPECT_EQ(was, after) << "nothing of the file was stored";
    }
    main.DestroyCommon();

    // A cancelled panel: nothing read, no message.
    answerer.log.clear();
    answerer.panelPaths = {""};
    EXPECT_TRUE(SiteImportDlg(nil));
    EXPECT_EQ(1u, answerer.log.size());
}
