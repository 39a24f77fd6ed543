/*
 * Checks that saved FTP sites can be written to a text file and read back into the settings store.
 * SaveWork or Put fills the store, the exporter writes one block of lines per record, and the
 * importer turns each block into a record under FTPAccounts/label/server/number. When a record for
 * the same label, server and user exists, the importer asks through LSiteImportQuestions, which
 * Answers implements. The result reports separately whether a label was found, how many records
 * were stored and whether every block was usable.
 */
#include "LFTPAccountSettings.h"
#include "SiteExport.h"
#include "SiteImport.h"

#include "foundation/LSettingsRecord.h"

#include "app/support/AppStoreTest.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <signal.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Answers every overwrite question the same way and remembers the labels asked about.
class Answers : public LSiteImportQuestions {
public:
    bool overwrite;
    std::vector<std::string> asked;
    // Without an argument every question is answered with overwrite, so a test that expects a skip
    // has to pass false.
    explicit Answers(bool answer = true) : overwrite(answer) {}
    bool AskOverwrite(const char* label) override
    {
        asked.push_back(label);
        return overwrite;
    }
};

// The export expected for the site that SaveWork stores. The password line stays empty although
// that site has one, while RemP still says 1.
const char* const kWorkBlock = "Label:Work\r\n"
                               "Server:ftp.example.com:2121\r\n"
                               "Username:bob\r\n"
                               "Password:\r\n"
                               "RemP:1\r\n"
                               "Directory:/pub\r\n"
                               "LocalDirectory:/home/bob\r\n"
                               "UseExplicitSSL:1\r\n"
                               "UseImplicitSSL:0\r\n"
                               "UseSFTP:0\r\n"
                               "UseRecentLocal:1\r\n"
                               "UseRecentRemote:0\r\n";

class SiteExportImportTest : public AppStoreTest {
protected:
    std::string Path(const char* name) const { return home + "/" + name; }

    LSiteImportResult Import(const std::string& text, Answers& answers)
    {
        WriteFile(Path("import.txt"), text);
        return SiteImportFile(Path("import.txt").c_str(), answers);
    }
    // For tests that do not look at the questions: any overwrite is accepted and the record of
    // what was asked is dropped.
    LSiteImportResult Import(const std::string& text)
    {
        Answers answers;
        return Import(text, answers);
    }

    static void SaveWork()
    {
        LFTPAccountSettings site("Work", "bob");
        strcpy(site.label, "Work");
        strcpy(site.server, "ftp.example.com:2121");
        strcpy(site.userName, "bob");
        strcpy(site.password, "never-exported");
        strcpy(site.directory, "/pub");
        strcpy(site.localDirectory, "/home/bob");
        site.rememberPassword = site.secure = site.useRecentLocal = true;
        // A failed ASSERT here leaves only this helper, not the calling test, which would go on
        // with an empty store and report further failures.
        ASSERT_TRUE(site.Save());
    }

    // Reads through the record class because the store holds only an enciphered form, which a test
    // cannot compare directly. No stored password gives the empty default.
    static std::string StoredPassword(const char* recordPath)
    {
        LUserSettingsRecord record(recordPath);
        char out[260];
        record.GetPassword("Password", "", out);
        return out;
    }

    // Exports in a child whose file-size limit the text exceeds; its exit code is 0 on success.
    int ExportWithFileSizeLimit(const std::string& path, const std::vector<std::string>& labels)
    {
        // The limit is set in a child because a lowered hard limit cannot normally be raised again
        // and would hamper later tests. _exit ends the child without running the test program's
        // exit handlers or flushing its inherited buffers a second time.
        pid_t pid = fork();
        if (pid == 0) {
            // Otherwise the signal would end the child at the first oversized write, and the
            // exporter could not report the failure.
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit = {64, 64};
            setrlimit(RLIMIT_FSIZE, &limit);
            _exit(SiteExportWriteFile(path.c_str(), labels) ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // -1 marks a child that did not exit normally, so a crash is not mistaken for the
        // exporter's refusal, which is 1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(SiteExportImportTest, ExportWritesTheGoldenLines)
{
    SaveWork();
    // A record lacking its optional fields gets the writer's defaults.
    Put({{"FTPAccounts/Bare/h.example.com/0/Server", "h.example.com"},
         {"FTPAccounts/Bare/h.example.com/0/UserName", "u"},
         {"FTPAccounts/Skipped/s.example.com/0/UserName", "s"}});
    // The labels are passed as Work, Bare but the expected file has Bare first, so the order of
    // the argument does not decide the order of the blocks. "Skipped" is in the store but not in
    // the list and must not appear.
    ASSERT_TRUE(SiteExportWriteFile(Path("sites.txt").c_str(), {"Work", "Bare"}));
    const std::string expected = std::string("Label:Bare\r\n"
                                             "Server:h.example.com\r\n"
                                             "Username:u\r\n"
                                             "Password:\r\n"
                                             "RemP:0\r\n"
                                             "Directory:/\r\n"
                                             "LocalDirectory:\r\n"
                                             "UseExplicitSSL:0\r\n"
                                             "UseImplicitSSL:0\r\n"
                                             "UseSFTP:0\r\n"
                                             "UseRecentLocal:0\r\n"
                                             "UseRecentRemote:0\r\n") +
                                 kWorkBlock;
    EXPECT_EQ(expected, ReadFile(Path("sites.txt")));
}

TEST_F(SiteExportImportTest, AnExportTheFileSystemRefusesLeavesTheOldFile)
{
    SaveWork();
    WriteFile(Path("sites.txt"), "the old export\r\n");
    EXPECT_EQ(1, ExportWithFileSizeLimit(Path("sites.txt"), {"Work"}));
    EXPECT_EQ("the old export\r\n", ReadFile(Path("sites.txt")));
    // With no labels there is nothing to write, so the same limit is no obstacle. The export
    // succeeds and replaces the old file with an empty one, which also shows that the failure
    // above came from the size of the text.
    EXPECT_EQ(0, ExportWithFileSizeLimit(Path("sites.txt"), {}));
    EXPECT_EQ("", ReadFile(Path("sites.txt")));
}

TEST_F(SiteExportImportTest, ExportThenImportRestoresTheRecords)
{
    SaveWork();
    // A value of 259 characters makes a line longer than 259; it comes back whole.
    std::string longFolder = "/" + std::string(258, 'd');
    // "Directory:" adds 10 characters to the 259 of the value, so the line has 269 before its line
    // end. A reader with a 260-character line buffer would cut it.
    Put({{"FTPAccounts/Long/h.example.com/0/UserName", "u"},
         {"FTPAccounts/Long/h.example.com/0/Server", "h.example.com"},
         {"FTPAccounts/Long/h.example.com/0/Directory", longFolder}});
    ASSERT_TRUE(SiteExportWriteFile(Path("sites.txt").c_str(), {"Work", "Long"}));
    // Emptying the section makes sure that whatever is found afterwards came from the file.
    ASSERT_TRUE(LUserSettingDeleteSection("FTPAccounts"));

    // Both imports share this object. The list checked after the second one holds each label once,
    // so the first import, into an empty section, asked nothing.
    Answers answers;
    LSiteImportResult result = SiteImportFile(Path("sites.txt").c_str(), answers);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(2, result.stored);
    Keys work = Under("FTPAccounts/Work/ftp.example.com:2121/0/");
    EXPECT_EQ("bob", work["UserName"]);
    EXPECT_EQ("1", work["UseExplicitSSL"]);
    EXPECT_EQ("/home/bob", work["LocalDirectory"]);
    EXPECT_EQ("", StoredPassword("FTPAccounts/Work/ftp.example.com:2121/0/"));  // never exported
    EXPECT_EQ(longFolder, Under("FTPAccounts/Long/h.example.com/0/")["Directory"]);

    // Again: the question comes, and "Overwrite" leaves one record.
    result = SiteImportFile(Path("sites.txt").c_str(), answers);
    EXPECT_EQ(2, result.stored);
    EXPECT_EQ((std::vector<std::string>{"Long", "Work"}), answers.asked);
    // Number 1 would exist if the overwrite had added a record beside number 0 instead of
    // replacing it.
    EXPECT_EQ(0u, Under("FTPAccounts/Work/ftp.example.com:2121/1/").size());
    EXPECT_EQ("bob", Under("FTPAccounts/Work/ftp.example.com:2121/0/")["UserName"]);
}

TEST_F(SiteExportImportTest, LineEndsAreAllAlike)
{
    std::string crlf = kWorkBlock;
    std::string lf, cr;
    // Dropping the CRs leaves LF line ends, and dropping the LFs below leaves lone CRs. The text
    // is otherwise the same.
    for (char c : crlf)
        if (c != '\r')
            lf += c;
    for (char c : crlf)
        if (c != '\n')
            cr += c;
    LSiteImportResult result = Import(crlf);
    EXPECT_EQ(1, result.stored);
    // The records from the CRLF text are the reference; the other two forms must produce exactly
    // the same keys and values.
    Keys stored = Under("FTPAccounts/");
    for (const std::string& text : {lf, cr}) {
        ASSERT_TRUE(LUserSettingDeleteSection("FTPAccounts"));
        result = Import(text);
        EXPECT_TRUE(result.complete);
        EXPECT_EQ(1, result.stored);
        EXPECT_EQ(stored, Under("FTPAccounts/"));
    }
}

TEST_F(SiteExportImportTest, RecordRules)
{
    struct Case {
        const char* name;
        std::string text;
        bool complete;
        int stored;
        bool foundLabel;
        Keys record;  // fields expected under FTPAccounts/S/h.example.com/0/ (checked when not empty)
    } cases[] = {
        {"flags stored as 1 only for exactly 1",
         "Label:S\nServer:h.example.com\nUsername:u\nUseRecentRemote:yes\nUseRecentLocal:1\nRemP: 1\n",
         true,
         1,
         true,
         {{"UseRecentRemote", "0"}, {"UseRecentLocal", "1"}, {"RemP", "0"}, {"UseSFTP", "0"}}},
        {"leading blanks kept", "Label:S\nServer:h.example.com\nUsername:  u\nDirectory: /pub\n", true, 1, true, {{"UserName", "  u"}, {"Directory", " /pub"}, {"LocalDirectory", ""}}},
        {"domain", "Label:S\nServer:h.example.com\nDomain:CORP\nUsername:u\n", true, 1, true, {{"UserName", "CORP/u"}}},
        {"keys before the first label are dropped",
         "Username:ghost\nLabel:S\nServer:h.example.com\nUsername:u\nColour:blue\nno colon here\n",
         true,
         1,
         true,
         {{"UserName", "u"}}},
        {"empty label", "Label:\nServer:h.example.com\nUsername:u\n", false, 0, true, {}},
        {"no user", "Label:S\nServer:h.example.com\n", false, 0, true, {}},
        {"one good, one incomplete", "Label:S\nServer:h.example.com\nUsername:u\nLabel:T\nUsername:x\n", false, 1, true, {{"UserName", "u"}}},
        {"foreign file", "[section]\nkey=value\n", true, 0, false, {}},
        {"empty file", "", true, 0, false, {}},
        {"label with /", "Label:a/b\nServer:h.example.com\nUsername:u\n", false, 0, true, {}},
        {"label with \\", "Label:a\\b\nServer:h.example.com\nUsername:u\n", false, 0, true, {}},
        {"server with /", "Label:S\nServer:a/b\nUsername:u\n", false, 0, true, {}},
        {"server with \\", "Label:S\nServer:a\\b\nUsername:u\n", false, 0, true, {}},
    };
    // complete turns false when a block with a label cannot be stored, even if another one was:
    // "one good, one incomplete" stores 1 and still reports false. A file without any label is
    // complete with nothing stored. Slashes and backslashes are refused in label and server
    // because both are parts of the record's path, where a separator would shift the levels below
    // it.
    for (const Case& c : cases) {
        ASSERT_TRUE(LUserSettingDeleteSection("FTPAccounts"));
        // Taken after the section is cleared, so a row that stores nothing can show that it wrote
        // no partial record either.
        Keys before = All();
        LSiteImportResult result = Import(c.text);
        EXPECT_EQ(c.complete, result.complete) << c.name;
        EXPECT_EQ(c.stored, result.stored) << c.name;
        EXPECT_EQ(c.foundLabel, result.foundLabel) << c.name;
        if (c.stored == 0)
            EXPECT_EQ(before, All()) << c.name;
        // Values are kept exactly as they follow the colon. "RemP: 1" is therefore blank-and-1,
        // not 1, and is stored as 0, while a user name keeps its leading blanks. A domain is put
        // before the user, giving "CORP/u".
        Keys stored = Under("FTPAccounts/S/h.example.com/0/");
        for (const auto& kv : c.record)
            EXPECT_EQ(kv.second, stored[kv.first]) << c.name << ": " << kv.first;
    }
}

TEST_F(SiteExportImportTest, AnotherUserTakesTheNextNumberAndCancelSkips)
{
    SaveWork();
    // Label and server match the stored site but the user differs. This is a separate account, so
    // it gets number 1 without replacing bob's number 0.
    std::string alice = "Label:Work\nServer:ftp.example.com:2121\nUsername:alice\nDirectory:/a\n";
    EXPECT_EQ(1, Import(alice).stored);
    EXPECT_EQ("alice", Under("FTPAccounts/Work/ftp.example.com:2121/1/")["UserName"]);
    EXPECT_EQ("bob", Under("FTPAccounts/Work/ftp.example.com:2121/0/")["UserName"]);

    Keys before = All();
    Answers cancel(false);
    // Declining is the user's choice, not a defect in the file: complete stays true, although
    // nothing is stored and the store is unchanged.
    LSiteImportResult result = Import("Label:Work\nServer:ftp.example.com:2121\nUsername:bob\n", cancel);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(0, result.stored);
    EXPECT_EQ(std::vector<std::string>{"Work"}, cancel.asked);
    EXPECT_EQ(before, All());
}

// A label is one site whatever its letter case: "work" joins "Work" as stored.
TEST_F(SiteExportImportTest, ALabelInOtherCaseJoinsTheStoredOne)
{
    SaveWork();
    Answers overwrite(true);
    EXPECT_EQ(1, Import("Label:work\nServer:ftp.example.com:2121\nUsername:carol\n").stored);
    EXPECT_EQ("carol", Under("FTPAccounts/Work/ftp.example.com:2121/1/")["UserName"]);
    EXPECT_TRUE(Under("FTPAccounts/work/").empty());
    // bob already has a record, so this import overwrites it. The question names the label as
    // stored, "Work", not as the file spells it, and no second section "WORK" may appear.
    EXPECT_EQ(1, Import("Label:WORK\nServer:ftp.example.com:2121\nUsername:bob\n", overwrite).stored);
    EXPECT_EQ(std::vector<std::string>{"Work"}, overwrite.asked);
    EXPECT_TRUE(Under("FTPAccounts/WORK/").empty());
}

TEST_F(SiteExportImportTest, APasswordLineIsStoredEnciphered)
{
    EXPECT_EQ(1, Import("Label:S\nServer:h.example.com\nUsername:u\nPassword:from-the-file\nRemP:1\n").stored);
    // Reading the password back through the record shows that it can be recovered. The checks
    // below make sure that it is neither under the plain "Password" key nor readable in the store
    // file itself.
    EXPECT_EQ("from-the-file", StoredPassword("FTPAccounts/S/h.example.com/0/"));
    EXPECT_EQ(0u, Under("FTPAccounts/S/h.example.com/0/").count("Password"));
    EXPECT_EQ(std::string::npos, ReadFile(StoreFile()).find("from-the-file"));
}

TEST_F(SiteExportImportTest, AFileThatCannotBeOpenedReadsAsEmpty)
{
    Answers answers;
    LSiteImportResult result = SiteImportFile(Path("missing.txt").c_str(), answers);
    // A missing file is not reported through complete, which stays true as for an empty file.
    // foundLabel is what tells a caller that there was nothing to import.
    EXPECT_TRUE(result.complete);
    EXPECT_FALSE(result.foundLabel);
    EXPECT_EQ(0, result.stored);
}

TEST_F(SiteExportImportTest, ANamedPipeReadsAsEmptyWithoutWaiting)
{
    ASSERT_EQ(0, mkfifo(Path("pipe.txt").c_str(), 0600));
    Answers answers;
    LSiteImportResult result = SiteImportFile(Path("pipe.txt").c_str(), answers);  // no writer: would block
    EXPECT_FALSE(result.foundLabel);
    EXPECT_EQ(0, result.stored);
}

}  // namespace
