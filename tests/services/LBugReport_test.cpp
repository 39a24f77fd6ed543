// The bug page address and the crash report upload against the local HTTPS test server.
#include <gtest/gtest.h>

#include <time.h>

#include <string>
#include <vector>

#include "support/HttpTestServer.h"
#include "foundation/LSettings.h"
#include "net/LHTTPClient.h"
#include "services/LBugReport.h"
#include "services/LCrashReportFinder.h"
#include "services/LExecutablePath.h"
#include "services/LMachineData.h"
#include "services/LServicesAlerts.h"
#include "services/LServicesEndpoints.h"
#include "services/support/LaunchctlTestFolders.h"

namespace {

// Runs the bug page and crash upload code with its page opener replaced by a recorder and its
// upload address pointed at a local server. A test writes a report for the running executable,
// starts one of the reporting entry points, then looks at the recorded addresses, at what the
// server received and at whether the report file is still there. gOpened, the endpoint buffers and
// the function pointers are shared by the whole process, so SetUp prepares them before each test
// and empties this list.
std::vector<std::string> gOpened;
void Record(const char* address) { gOpened.push_back(address); }

class LBugReportTest : public LaunchctlTestFolders {
protected:
    std::string reports, report;
    HttpTestServer* server = nullptr;
    char savedHost[260], savedUpload[260];

    void SetUp() override
    {
        LaunchctlTestFolders::SetUp();
        server = HttpTestServer::Shared();
        ASSERT_NE(nullptr, server);
        // The endpoints are character arrays changed in place, so their whole contents are saved
        // here and copied back in TearDown.
        memcpy(savedHost, LServicesEndpoints::szSecondWebHost, 260);
        memcpy(savedUpload, LServicesEndpoints::szCrashUploadURL, 260);
        // Names under .invalid never resolve, so an address built from this host cannot reach a
        // real site.
        snprintf(LServicesEndpoints::szSecondWebHost, 260, "bugs.test.invalid");
        gOpened.clear();
        pfnLBugReportOpenWebPage = Record;
        // Calls the upload directly instead of the progress window version that TearDown installs,
        // so the outcome returns straight to the caller.
        pfnLDebugUploadCrashDump = [](const char* path, const char* name, NSView*) {
            return LDebugUploadCrashReport(path, name);
        };
        reports = home + "/Library/Logs/DiagnosticReports";
        MakeFolders(reports);
        report = reports + "/RavelinFTP_2026-12-19-050000.crash";
    }
    void TearDown() override
    {
        memcpy(LServicesEndpoints::szSecondWebHost, savedHost, 260);
        memcpy(LServicesEndpoints::szCrashUploadURL, savedUpload, 260);
        pfnLDebugUploadCrashDump = LDebugUploadCrashReportInProgressWindow;
        LaunchctlTestFolders::TearDown();
    }
    // A fresh report of this program.
    void WriteReport()
    {
        // The path and the Date/Time line come from the running process and the clock, so the
        // report fits this executable whenever the test runs. The date in the file name stays
        // fixed.
        char exe[4096], date[32];
        ASSERT_TRUE(LGetExecutablePath(exe, sizeof exe));
        time_t now = time(nullptr);
        struct tm t;
        localtime_r(&now, &t);
        strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &t);
        WriteFile(report, std::string("Process:  RavelinFTP [1]\nPath:  ") + exe +
                              "\nIdentifier:  com.tarvosoftware.ravelinftp\nVersion:  5.00\nDate/Time:  " + date +
                              " +0000\nSignal:  SIGSEGV (11)\n");
    }
    void SetUploadURL(const std::string& url) { snprintf(LServicesEndpoints::szCrashUploadURL, 260, "%s", url.c_str()); }
};

TEST_F(LBugReportTest, PageAddress)
{
    // The plus sign and the space below are there to test the encoding: a bare plus in a query can
    // be read as a space, so it must become %2B.
    LUserSettingSetString("Software", "IID", "Ab0+x");
    LUserSettingSetString("RDF", "Time", "5");
    LUserSettingSetString("RDF", "ID", "a b");
    LUserSettingSetString("RDF", "Thread", "7");
    char rdf[260];
    LRDFaultGetLatest(rdf);
    // The cs value is the preceding text encoded a second time: the space in "a b" becomes %20,
    // and its percent sign then becomes %25, giving %2520.
    EXPECT_STREQ("id=a%20b&th=7&cs=id%3Da%2520b%26th%3D7", rdf);

    std::string url = LDebugBugReportURL("Mac_RavelinFTP_2026-12-19-05-00-00-0042.crash");
    // The data value is itself a list of pairs encoded as one parameter, which is why its equals
    // signs and ampersands appear as %3D and %26.
    const std::string head =
        "https://bugs.test.invalid/software/bug.html?software=RavelinFTP&version=5.00&xi=AbTermOrHang-Mac1100"
        "&iid=Ab0%2Bx&data=dump%3DMac_RavelinFTP_2026-12-19-05-00-00-0042.crash%26memfrhp%3D";
    // The start and the end are compared exactly. The value following memfrhp is left open, as it
    // is not fixed by this test.
    EXPECT_EQ(head, url.substr(0, head.size()));
    std::string general;
    // The machine data is gathered a second time here, so the comparison needs both calls to give
    // the same text.
    LDebugGetMachineDataForBugReport(general);
    const std::string tail = LDebugPercentEncode(general, 8192) + "&rdf=" + rdf;
    // Without this check a short address would make the unsigned subtraction below wrap round, and
    // substr would throw.
    ASSERT_GT(url.size(), tail.size());
    EXPECT_EQ(tail, url.substr(url.size() - tail.size()));
    EXPECT_NE(std::string::npos, url.find("%26memfrlg%3D"));

    // A Time of 0 switches the whole rdf text off even though ID and Thread are still set.
    LUserSettingSetString("RDF", "Time", "0");
    LRDFaultGetLatest(rdf);
    EXPECT_STREQ("", rdf);
    EXPECT_EQ(std::string::npos, LDebugBugReportURL(nullptr).find("dump"));
}

TEST_F(LBugReportTest, UploadDeletesTheReportOnlyOn2xx)
{
    const char* name = "Mac_RavelinFTP_2026-12-19-05-00-00-0042.crash";
    struct Case {
        const char* what;
        std::string url;
        bool deleted;
    } cases[] = {
        {"201", server->Https("/upload?file=" + report + "&name=" + name + "&type=application/octet-stream"), true},
        {"500", server->Https("/status/500"), false},
        {"stopped server", "https://127.0.0.1:1/minidumpupload", false},
        {"plain http is not used", server->Http("/upload?file=" + report + "&name=" + name), false},
    };
    for (const Case& c : cases) {
        // A successful upload deletes the file, so each case needs a new one.
        WriteReport();
        SetUploadURL(c.url);
        // The return value and the file must agree: true goes with a deleted report, false with
        // one that is still there for another try.
        EXPECT_EQ(c.deleted, LDebugUploadCrashReport(report.c_str(), name)) << c.what;
        EXPECT_EQ(c.deleted, !Exists(report)) << c.what;
    }
}

TEST_F(LBugReportTest, ReportBugAfterACrashOpensThePageAndUploads)
{
    WriteReport();
    // Read before the upload, because the report is gone once it succeeds.
    const std::string body = ReadFile(report);
    SetUploadURL(server->Https("/record/bugreport"));
    LDebugHangDetectorBugReport(true, nullptr);
    ASSERT_EQ(1u, gOpened.size());
    EXPECT_NE(std::string::npos, gOpened[0].find("&data=dump%3DMac_RavelinFTP_"));
    EXPECT_FALSE(Exists(report));
    char answer[65536];
    LProcessInterfaceVoid job;
    // The server hands back the last request it recorded under this name, so the upload can be
    // checked as it was sent.
    ASSERT_EQ(0, ProcessHTTPSGet(job, server->Https("/last/bugreport").c_str(), answer, sizeof answer, 10000));
    std::string raw = answer;
    EXPECT_NE(std::string::npos, raw.find("POST /record/bugreport"));
    EXPECT_NE(std::string::npos, raw.find("name=\"file\"; filename=\"Mac_RavelinFTP_"));
    EXPECT_NE(std::string::npos, raw.find("Content-Type: application/octet-stream"));
    EXPECT_NE(std::string::npos, raw.find(body));

    // Without a crash, or without a report: the page without "dump=" and no upload.
    gOpened.clear();
    // A new record name keeps the earlier upload from answering for this part; the 404 at the end
    // then shows that nothing was posted under it.
    SetUploadURL(server->Https("/record/none"));
    // The first upload deleted the report, so this crash has none. The next call has a report but
    // no crash.
    LDebugHangDetectorBugReport(true, nullptr);
    WriteReport();
    LDebugHangDetectorBugReport(false, nullptr);
    ASSERT_EQ(2u, gOpened.size());
    for (const std::string& page : gOpened)
        EXPECT_EQ(std::string::npos, page.find("dump")) << page;
    EXPECT_TRUE(Exists(report));
    ASSERT_EQ(0, ProcessHTTPSGet(job, server->Https("/last/none").c_str(), answer, sizeof answer, 10000));
    EXPECT_NE(std::string::npos, std::string(answer).find(" 404 "));
}

std::string gAskedText;
// Joins the message and the first button so that one string shows both. Returning true counts as
// choosing that button, and the reporting goes on.
bool AnswerReportBug(NSView*, const char* text, const char*, const char* first, const char*)
{
    gAskedText = std::string(text) + "|" + first;
    return true;
}

TEST_F(LBugReportTest, CrashHandlerProcessAsksThenReports)
{
    // One poll keeps the handler's wait short.
    LCrashHandlerWait::uPolls = 1;
    WriteReport();
    SetUploadURL(server->Https("/record/crashhandler"));
    auto* const framework = pfnLAlertDisplayTopMostDialog;
    pfnLAlertDisplayTopMostDialog = nullptr;
    LDebugCrashHandlerBugReport();  // nothing to ask with: nothing opened or sent
    EXPECT_TRUE(gOpened.empty());
    EXPECT_TRUE(Exists(report));
    pfnLAlertDisplayTopMostDialog = AnswerReportBug;
    LDebugCrashHandlerBugReport();
    pfnLAlertDisplayTopMostDialog = framework;
    EXPECT_EQ(0u, gAskedText.find("Oops! Ravelin FTP had an abnormal termination."));
    EXPECT_NE(std::string::npos, gAskedText.find("|Report Bug"));
    // Put back before the ASSERT below, which would leave the test at once on a failure.
    LCrashHandlerWait::uPolls = 12;
    ASSERT_EQ(1u, gOpened.size());
    EXPECT_NE(std::string::npos, gOpened[0].find("&data=dump%3D"));
    EXPECT_FALSE(Exists(report));
}

}  // namespace
