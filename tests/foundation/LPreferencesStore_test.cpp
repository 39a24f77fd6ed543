/*
 * Exercises a settings store that keeps text values by key in one plist file and writes changes
 * through to disk, together with the codec that reads and writes that file. Store tests change
 * data through the store and then parse the file separately, so memory and disk are checked
 * against each other. Forked children play the part of other processes sharing the file, and
 * messages from the store are collected in a global list. The codec tests at the end call the
 * plist functions directly and need no folders or environment.
 */
#include "LPreferencesPlistCodec.h"
#include "LPreferencesStore.h"

#include "foundation/support/LSettingsTestFolders.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// The handler receives nothing but the message, so the reports have to go to a global. SetUp
// clears it to keep one test's reports from being counted in the next.
std::vector<std::string> g_reports;
void CaptureReport(const char* message) { g_reports.push_back(message); }

// The base class prepares the folders before the handler is installed, and TearDown undoes the two
// in reverse order.
class LPreferencesStoreTest : public LSettingsTestFolders {
protected:
    void SetUp() override
    {
        LSettingsTestFolders::SetUp();
        g_reports.clear();
        LPreferencesStore::SetReportHandler(CaptureReport);
    }
    void TearDown() override
    {
        LPreferencesStore::SetReportHandler(nullptr);
        LSettingsTestFolders::TearDown();
    }

    // No test deletes the returned pointer, and some use it for a single call and drop it.
    LPreferencesStore* Store() { return LPreferencesStore::Open(LPreferencesStore::kApplicationIdentifier); }

    // What the file on disk holds, read independently of any store object.
    LPreferencesValues FileValues()
    {
        LPreferencesValues values;
        std::string error, text = ReadFile(StoreFile());
        // A file that does not parse fails the calling test with the codec's own message, and the
        // caller then goes on with whatever is in values.
        EXPECT_TRUE(LPreferencesPlistRead(text.data(), text.size(), values, error)) << error;
        return values;
    }

    // Names come in readdir's order, which is not sorted, so callers search the list instead of
    // relying on positions. A folder that can't be opened gives an empty list.
    std::vector<std::string> FolderEntries()
    {
        std::vector<std::string> names;
        DIR* dir = opendir((config + "/ravelin-ftp").c_str());
        if (!dir)
            return names;
        while (struct dirent* e = readdir(dir))
            if (e->d_name[0] != '.')
                names.push_back(e->d_name);
        closedir(dir);
        return names;
    }

    // Runs body in a child process; its exit status is body's result.
    template <class Body>
    static int InChild(Body body)
    {
        // The child leaves with _exit, so it never returns into gtest and does not flush output
        // buffers copied from the parent. Failed expectations inside the child would not reach the
        // parent either, which is why bodies return small numbers instead. A child that was killed
        // by a signal gives 100, a value no body here returns.
        pid_t pid = fork();
        if (pid == 0)
            _exit(body());
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
    }
};

TEST_F(LPreferencesStoreTest, LocationFollowsTheEnvironment)
{
    std::string path;
    ASSERT_TRUE(LPreferencesStore::GetFilePath("com.tarvosoftware.ravelinftp", path));
    EXPECT_EQ(StoreFile(), path);

    // Without the variable the path falls back to .config under the home folder, as the XDG
    // convention says.
    unsetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(LPreferencesStore::GetFilePath("x.y", path));
    EXPECT_EQ(home + "/.config/ravelin-ftp/x.y.plist", path);

    setenv("XDG_CONFIG_HOME", "relative/folder", 1);  // not absolute: ignored
    ASSERT_TRUE(LPreferencesStore::GetFilePath("x.y", path));
    EXPECT_EQ(home + "/.config/ravelin-ftp/x.y.plist", path);

    // Identifiers that would reach outside the folder are refused.
    for (const char* bad : {"", "../x", "a/b", ".hidden", "/abs"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(LPreferencesStore::GetFilePath(bad, path));
        EXPECT_EQ(nullptr, LPreferencesStore::Open(bad));
    }
    EXPECT_EQ(nullptr, LPreferencesStore::Open(nullptr));
}

TEST_F(LPreferencesStoreTest, SetGetRemoveWriteThrough)
{
    LPreferencesStore* store = Store();
    ASSERT_NE(nullptr, store);
    std::string value;
    // Looking up a missing key must not create the file. It first appears with the SetValue below.
    EXPECT_FALSE(store->GetValue("Settings/Runs", value));
    EXPECT_FALSE(LPreferencesStore::TestStoreFileExists(LPreferencesStore::kApplicationIdentifier));

    ASSERT_TRUE(store->SetValue("Settings/Runs", "3"));
    // An empty value is a stored value, not a missing key: GetValue succeeds with "", and the key
    // is present in the file too.
    ASSERT_TRUE(store->SetValue("Settings/Empty", ""));
    EXPECT_TRUE(store->GetValue("Settings/Runs", value));
    EXPECT_EQ("3", value);
    EXPECT_TRUE(store->GetValue("Settings/Empty", value));
    EXPECT_EQ("", value);
    EXPECT_TRUE(store->TestKeyExists("Settings/Empty"));
    EXPECT_TRUE(LPreferencesStore::TestStoreFileExists(LPreferencesStore::kApplicationIdentifier));

    // Written through at once.
    LPreferencesValues onDisk = FileValues();
    EXPECT_EQ("3", onDisk["Settings/Runs"]);
    EXPECT_EQ(1u, onDisk.count("Settings/Empty"));

    ASSERT_TRUE(store->RemoveValue("Settings/Runs"));
    // Removing a key that does not exist succeeds, because the wanted state already holds.
    EXPECT_TRUE(store->RemoveValue("Settings/Missing"));
    EXPECT_FALSE(store->TestKeyExists("Settings/Runs"));
    EXPECT_EQ(0u, FileValues().count("Settings/Runs"));

    // No temporary file is left behind.
    for (const std::string& name : FolderEntries())
        EXPECT_TRUE(name == "com.tarvosoftware.ravelinftp.plist" || name == "com.tarvosoftware.ravelinftp.plist.lock")
            << name;
}

TEST_F(LPreferencesStoreTest, FileAndFolderArePrivate)
{
    // Under this umask a file created with the usual 0666 would end up as 0644 and a folder
    // created with 0777 as 0755, so the stricter modes below are not a gift of the environment.
    umask(022);
    ASSERT_TRUE(Store()->SetValue("Settings/__ProxyPassword", "x"));
    struct stat st;
    ASSERT_EQ(0, stat(StoreFile().c_str(), &st));
    // The mask 07777 strips the file type but keeps the setuid, setgid and sticky bits, so those
    // must be clear as well.
    EXPECT_EQ(0600u, st.st_mode & 07777);
    ASSERT_EQ(0, stat((config + "/ravelin-ftp").c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 07777);
}

TEST_F(LPreferencesStoreTest, AnyTextRoundTripsThroughTheFile)
{
    // An ordinary XML reader turns CR LF into LF, and XML 1.0 does not allow the character 01 at
    // all, so the control characters come back only if the store's writer and reader agree on how
    // to keep them. The other rows cover markup in keys and values, a four-byte UTF-8 character,
    // spaces at both ends and a key that ends in a slash.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Plain/key", "value"},
        {"Markup/<&>\"'", "<string>&amp;</string>"},
        {"Controls/\t\r\n", "line1\r\nline2\ttab\x01\x1f"},
        {"Utf8/caf\xC3\xA9 \xF0\x9F\x98\x80", "\xE2\x82\xAC 5"},
        {"Spaces/  lead and trail  ", "   "},
        {"FTPAccounts/My Site/", "My Site"},
    };
    LPreferencesStore* store = Store();
    for (const auto& c : cases)
        ASSERT_TRUE(store->SetValue(c.first.c_str(), c.second.c_str()));
    LPreferencesValues onDisk = FileValues();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // operator[] yields an empty string for a missing key. No value in the table is empty, so
        // a lost key fails here too.
        EXPECT_EQ(c.second, onDisk[c.first]);
    }
    // A second process reads the same.
    int result = InChild([&] {
        LPreferencesStore* s = LPreferencesStore::Open(LPreferencesStore::kApplicationIdentifier);
        s->Synchronize();
        for (const auto& c : cases) {
            std::string v;
            if (!s->GetValue(c.first.c_str(), v) || v != c.second)
                return 1;
        }
        return 0;
    });
    EXPECT_EQ(0, result);
}

TEST_F(LPreferencesStoreTest, ChangesByAnotherProcessAreSeen)
{
    LPreferencesStore* store = Store();
    ASSERT_TRUE(store->SetValue("A/one", "1"));
    std::string value;
    // By now the store has written and read the file itself, so whatever it remembers is older
    // than the child's change.
    ASSERT_TRUE(store->GetValue("A/one", value));

    // Another process changes one key and adds one; sizes stay equal to defeat a size check.
    ASSERT_EQ(0, InChild([] {
                  LPreferencesStore* s = LPreferencesStore::Open(LPreferencesStore::kApplicationIdentifier);
                  return s->SetValue("A/one", "2") && s->SetValue("A/two", "2") ? 0 : 1;
              }));
    // Nothing tells the store to reload; GetValue has to notice the changed file by itself.
    EXPECT_TRUE(store->GetValue("A/one", value));
    EXPECT_EQ("2", value);
    EXPECT_TRUE(store->TestKeyExists("A/two"));

    // Our next write keeps what the other process wrote.
    ASSERT_TRUE(store->SetValue("A/three", "3"));
    // A SetValue that wrote back only what this store had set itself would return A/one to "1" and
    // drop A/two.
    LPreferencesValues onDisk = FileValues();
    EXPECT_EQ("2", onDisk["A/one"]);
    EXPECT_EQ("2", onDisk["A/two"]);
    EXPECT_EQ("3", onDisk["A/three"]);

    // A removed file reads as an empty store.
    ASSERT_EQ(0, unlink(StoreFile().c_str()));
    EXPECT_FALSE(store->TestKeyExists("A/one"));
}

TEST_F(LPreferencesStoreTest, TwoWriterProcessesLoseNoKey)
{
    LPreferencesStore* store = Store();
    // The file exists before the fork, so both writers start from the same content and this key
    // must survive all their writes.
    ASSERT_TRUE(store->SetValue("Start", "1"));
    pid_t pids[2];
    for (int w = 0; w < 2; w++) {
        // Both children are started before either is waited for, so their writes can overlap. If
        // one read the file, the other wrote it and the first then wrote its older copy back, a
        // key would vanish.
        pids[w] = fork();
        if (pids[w] == 0) {
            LPreferencesStore* s = LPreferencesStore::Open(LPreferencesStore::kApplicationIdentifier);
            for (int i = 0; i < 200; i++) {
                std::string key = "Writer" + std::to_string(w) + "/" + std::to_string(i);
                // The value depends on i, for example "21" for i = 3, so a value that ends up
                // under another number is noticed and not just a missing key.
                if (!s->SetValue(key.c_str(), std::to_string(i * 7).c_str()))
                    _exit(1);
            }
            _exit(0);
        }
    }
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    LPreferencesValues onDisk = FileValues();
    // Two writers with 200 keys each, plus Start, make 401.
    EXPECT_EQ(401u, onDisk.size());
    for (int w = 0; w < 2; w++)
        for (int i = 0; i < 200; i++) {
            std::string key = "Writer" + std::to_string(w) + "/" + std::to_string(i), value;
            // The parent's store made none of these writes, so this also checks that it picks up
            // what the children left in the file.
            EXPECT_TRUE(store->GetValue(key.c_str(), value)) << key;
            EXPECT_EQ(std::to_string(i * 7), value);
        }
}

TEST_F(LPreferencesStoreTest, ThreadsWritingAtOnceLoseNoKey)
{
    // Here the threads share one store object, so its own locking is tested as well as the file's.
    LPreferencesStore* store = Store();
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; t++)
        threads.emplace_back([store, t] {
            for (int i = 0; i < 50; i++) {
                std::string key = "Thread" + std::to_string(t) + "/" + std::to_string(i);
                store->SetValue(key.c_str(), "x");
            }
        });
    for (auto& th : threads)
        th.join();
    // Three threads with 50 different keys each make 150. The threads do not check SetValue's
    // result, so a failed call shows up only as a missing key in this count.
    EXPECT_EQ(150u, FileValues().size());
}

TEST_F(LPreferencesStoreTest, DamagedFileIsReportedKeptAsideAndNotHalfRead)
{
    // The store has not run yet, so its folder must be made by hand before the damaged file can be
    // put there.
    MakeFolders(config + "/ravelin-ftp");
    // A file cut off in the middle of its dictionary: its first key is readable, but nothing is taken.
    const std::string damaged = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                                "\t<key>Settings/Runs</key>\n\t<string>5</string>\n\t<key>FTPAcc";
    WriteFile(StoreFile(), damaged);

    LPreferencesStore* store = Store();
    EXPECT_FALSE(store->TestKeyExists("Settings/Runs"));
    // Exactly one report is expected, although both opening the store and looking up a key have
    // happened by now.
    ASSERT_EQ(1u, g_reports.size());
    EXPECT_NE(std::string::npos, g_reports[0].find("damaged")) << g_reports[0];

    // The damaged file was kept, byte for byte, beside the new store.
    std::string aside;
    // The text after "damaged-" is not fixed, so the copy is found by the constant part of its
    // name.
    for (const std::string& name : FolderEntries())
        if (name.find(".plist.damaged-") != std::string::npos)
            aside = name;
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(damaged, ReadFile(config + "/ravelin-ftp/" + aside));

    // New settings go to a fresh file; the kept copy stays.
    ASSERT_TRUE(store->SetValue("Settings/Runs", "1"));
    EXPECT_EQ("1", FileValues()["Settings/Runs"]);
    EXPECT_EQ(damaged, ReadFile(config + "/ravelin-ftp/" + aside));
    // The count is still one: neither the kept copy nor the fresh file causes another report.
    EXPECT_EQ(1u, g_reports.size());
}

TEST_F(LPreferencesStoreTest, UnreadableFileRefusesWrites)
{
    // A folder where the file should be cannot be read, and must not be replaced.
    MakeFolders(StoreFile());
    LPreferencesStore* store = Store();
    EXPECT_FALSE(store->TestKeyExists("x"));
    // Damaged text can be read, set aside and replaced by a fresh file. Here the content is
    // unknown, so starting fresh could destroy settings, and the write has to fail instead.
    EXPECT_FALSE(store->SetValue("Settings/Runs", "1"));
    struct stat st;
    ASSERT_EQ(0, stat(StoreFile().c_str(), &st));
    // The folder must still be in place, neither removed nor renamed away.
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_FALSE(g_reports.empty());
}

TEST_F(LPreferencesStoreTest, FailedWriteLeavesTheFileAndTheStoreAsTheyWere)
{
    LPreferencesStore* store = Store();
    ASSERT_TRUE(store->SetValue("Keep/me", "old"));
    const std::string before = ReadFile(StoreFile());

    // A child whose files may not grow past 4 KB stands in for a full disk.
    int result = InChild([] {
        // Passing the size limit raises SIGXFSZ, which by default ends the process. With the
        // signal ignored, the write call fails with an error, as it would on a full disk, and the
        // store gets to handle it.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {4096, 4096};
        // A lowered hard limit can't normally be raised again, but it applies only to this process
        // and ends with the child.
        setrlimit(RLIMIT_FSIZE, &limit);
        LPreferencesStore* s = LPreferencesStore::Open(LPreferencesStore::kApplicationIdentifier);
        std::string big(10000, 'x');
        // The value alone is 10000 bytes against a limit of 4096, so the write cannot fit. Status
        // 1 means SetValue claimed success anyway; status 2 means the child's store no longer
        // shows the old state after the failure.
        if (s->SetValue("Big/value", big.c_str()))
            return 1;
        std::string v;
        if (s->TestKeyExists("Big/value") || !s->GetValue("Keep/me", v) || v != "old")
            return 2;
        return 0;
    });
    EXPECT_EQ(0, result);
    EXPECT_EQ(before, ReadFile(StoreFile()));
    struct stat st;
    // stat fails when nothing has that name, so a partly written new file must have been removed.
    EXPECT_NE(0, stat((StoreFile() + ".new").c_str(), &st));
}

TEST_F(LPreferencesStoreTest, ChildNamesAndWalk)
{
    LPreferencesStore* store = Store();
    // A child name is the text between the prefix and the next slash. "L/b/" and "L/b/f" give b
    // once, and "L/c/x/y" gives c although there is no key "L/c/". "L/" itself and "L//odd" would
    // give an empty name and are left out, and "LX/other/" does not begin with "L/".
    ASSERT_TRUE(store->SetValues({{"L/", "L"},
                                  {"L/b/", "b"},
                                  {"L/b/f", "1"},
                                  {"L/A/", "A"},
                                  {"L/c/x/y", "1"},
                                  {"L/a/", "a"},
                                  {"L/10/", "10"},
                                  {"L/2/", "2"},
                                  {"L/1/", "1"},
                                  {"L/field", "v"},
                                  {"L//odd", "v"},
                                  {"LX/other/", "other"}}));
    std::vector<std::string> names;
    store->CopyChildNames("L/", names);
    // The order is by character, not by number or alphabet: "10" comes before "2", and capitals
    // come before small letters.
    const std::vector<std::string> expected = {"1", "10", "2", "A", "a", "b", "c", "field"};
    EXPECT_EQ(expected, names);

    std::vector<std::string> walked;
    std::string name, previous;
    // The walk begins with an empty previous name and passes each result back in, so the position
    // is kept by the caller and the loop ends when no later name exists.
    while (store->GetNextChildName("L/", previous.c_str(), name)) {
        walked.push_back(name);
        previous = name;
    }
    EXPECT_EQ(expected, walked);

    // A name added during the walk shows in later steps.
    ASSERT_TRUE(store->GetNextChildName("L/", "b", name));
    EXPECT_EQ("c", name);
    ASSERT_TRUE(store->SetValue("L/bb/", "bb"));
    // The call is the same as before, but "bb" sorts between "b" and "c" and is now the next name.
    // Each step is worked out from the current keys, not from a list made when the walk began.
    ASSERT_TRUE(store->GetNextChildName("L/", "b", name));
    EXPECT_EQ("bb", name);
}

TEST_F(LPreferencesStoreTest, RemoveAndMovePrefixes)
{
    LPreferencesStore* store = Store();
    ASSERT_TRUE(store->SetValues({{"S/5/", "5"}, {"S/5/Server", "a"}, {"S/50/", "50"}, {"S/50/Server", "b"}, {"S/7/", "7"}}));
    // Exact prefixes: record 5 never touches record 50.
    ASSERT_TRUE(store->MoveKeysWithPrefix("S/5/", "S/6/", "6"));
    std::string v;
    // The third argument has become the value of the new record's own key, replacing "5". The
    // fields below it keep their values and change only their prefix.
    EXPECT_TRUE(store->GetValue("S/6/", v));
    EXPECT_EQ("6", v);
    EXPECT_TRUE(store->GetValue("S/6/Server", v));
    EXPECT_EQ("a", v);
    EXPECT_TRUE(store->GetValue("S/50/Server", v));
    EXPECT_EQ("b", v);
    EXPECT_FALSE(store->TestKeyExists("S/5/"));

    // Onto an existing record, into itself, or from nothing: refused, nothing changed.
    const std::string before = ReadFile(StoreFile());
    EXPECT_FALSE(store->MoveKeysWithPrefix("S/6/", "S/7/", "7"));
    EXPECT_FALSE(store->MoveKeysWithPrefix("S/6/", "S/6/x/", "x"));
    EXPECT_FALSE(store->MoveKeysWithPrefix("S/9/", "S/8/", "8"));
    // Comparing the whole file shows that the refused moves did not carry over even part of a
    // record.
    EXPECT_EQ(before, ReadFile(StoreFile()));

    size_t removed = 0;
    ASSERT_TRUE(store->RemoveKeysWithPrefix("S/50/", &removed));
    // The two keys are "S/50/" itself and "S/50/Server".
    EXPECT_EQ(2u, removed);
    EXPECT_TRUE(store->TestKeyExists("S/6/Server"));
    // A prefix that matches nothing is still a success, and the count is set to 0 instead of
    // keeping the 2 from the call before.
    ASSERT_TRUE(store->RemoveKeysWithPrefix("S/none/", &removed));
    EXPECT_EQ(0u, removed);
}

struct CodecCase {
    const char* name;
    const char* text;
};

TEST(LPreferencesPlistCodecTest, DamagedTextsReadAsNothing)
{
    // Being damaged covers more than being cut short. A repeated key is refused instead of letting
    // one value win, &nbsp; is not among the entities XML predefines, and D800 is half of a
    // surrogate pair and no character. In "cut after dict" every entry is complete, but the
    // closing plist tag is missing, so the text may have lost more.
    const CodecCase cases[] = {
        {"empty", ""},
        {"no plist", "<?xml version=\"1.0\"?>\n<dict></dict>\n"},
        {"cut in a key", "<plist version=\"1.0\"><dict><key>a</key><string>1</string><key>b"},
        {"cut after dict", "<plist version=\"1.0\"><dict><key>a</key><string>1</string></dict>"},
        {"duplicate key", "<plist><dict><key>a</key><string>1</string><key>a</key><string>2</string></dict></plist>"},
        {"unknown entity", "<plist><dict><key>a</key><string>&nbsp;</string></dict></plist>"},
        {"bad reference", "<plist><dict><key>a</key><string>&#xD800;</string></dict></plist>"},
        {"zero reference", "<plist><dict><key>a</key><string>&#0;</string></dict></plist>"},
        {"other element", "<plist><dict><key>a</key><integer>1</integer></dict></plist>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"text after end", "<plist><dict/></plist>\ngarbage"},
        {"two dicts", "<plist><dict/><dict/></plist>"},
    };
    for (const CodecCase& c : cases) {
        SCOPED_TRACE(c.name);
        LPreferencesValues values;
        std::string error;
        EXPECT_FALSE(LPreferencesPlistRead(c.text, strlen(c.text), values, error));
        // Several of these texts begin with a complete entry for a; it must not be handed out when
        // a later part fails.
        EXPECT_TRUE(values.empty());
        EXPECT_EQ(0u, error.find("line ")) << error;
    }
    // A NUL byte inside a value.
    const char withNul[] = "<plist><dict><key>a</key><string>x\0y</string></dict></plist>";
    LPreferencesValues values;
    std::string error;
    // The length comes from sizeof, less the terminator of the literal, because strlen would stop
    // at the NUL and the codec would see a merely cut text.
    EXPECT_FALSE(LPreferencesPlistRead(withNul, sizeof(withNul) - 1, values, error));
}

TEST(LPreferencesPlistCodecTest, AcceptedForms)
{
    // The header, the DOCTYPE, comments and line ends of either kind between elements are skipped.
    // An empty string element counts as an empty value, and a bare > inside text is allowed.
    const char* text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<!DOCTYPE plist PUBLIC \"x\" \"y\">\n"
                       "<!-- a comment -->\n"
                       "<plist version=\"1.0\">\r\n<dict>\r\n"
                       "  <key>e</key><string/>\n"
                       "  <key>refs</key><string>&lt;&amp;&gt;&quot;&apos;&#65;&#x42;&#xe9;</string>\n"
                       "  <!-- between entries -->\n"
                       "  <key>raw</key><string>a > b</string>\n"
                       "</dict>\n</plist>\n";
    LPreferencesValues values;
    std::string error;
    ASSERT_TRUE(LPreferencesPlistRead(text, strlen(text), values, error)) << error;
    EXPECT_EQ(3u, values.size());
    EXPECT_EQ("", values["e"]);
    // &#65; is A in decimal, &#x42; is B in hexadecimal, and &#xe9; becomes the two UTF-8 bytes C3
    // A9.
    EXPECT_EQ("<&>\"'AB\xC3\xA9", values["refs"]);
    EXPECT_EQ("a > b", values["raw"]);

    const char* empty = "<plist version=\"1.0\">\n<dict/>\n</plist>\n";
    ASSERT_TRUE(LPreferencesPlistRead(empty, strlen(empty), values, error)) << error;
    // values still held three entries from the read above, so a successful read replaces the old
    // content instead of adding to it.
    EXPECT_TRUE(values.empty());

    // What the writer writes, the reader reads back.
    LPreferencesValues original = {{"a", ""}, {"b&<>", "\x01\t\r\n&;"}, {"c", "\xFF\xFE"}};
    std::string written;
    LPreferencesPlistWrite(original, written);
    ASSERT_TRUE(LPreferencesPlistRead(written.data(), written.size(), values, error)) << error;
    EXPECT_EQ(original, values);
}

}  // namespace
