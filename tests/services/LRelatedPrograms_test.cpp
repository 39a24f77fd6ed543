// The related-programs offer: who is offered which row, the command-line bits, the web pages and
// the count of closes behind the reminder.
#include "services/LRelatedPrograms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LPlatformUserFolders.h"
#include "foundation/support/LSettingsTestFolders.h"
#include "services/LTarvoEndpoints.h"
#include "services/support/SignedImageFixtures.h"
#include "support/ScopedEnv.h"

namespace {

// The fakes are plain function pointers and can carry no state, so the user they describe lives in
// these two globals. SetUp resets both before each test.
unsigned gUid = 501;
std::vector<const char*> gGroups;
unsigned FakeUid() { return gUid; }
// Writes at most max names and returns how many it wrote. The pointers are borrowed from gGroups,
// whose entries are string literals, so they stay valid after the vector is replaced.
int FakeGroups(const char** names, int max)
{
    int n = 0;
    for (const char* g : gGroups)
        if (n < max)
            names[n++] = g;
    return n;
}
const LAdministratorSource kFake = {&FakeUid, &FakeGroups};

class RelatedProgramsTest : public LSettingsTestFolders {
protected:
    void SetUp() override
    {
        // The base runs first because root, used below for applications, is ready only after it.
        LSettingsTestFolders::SetUp();
        LIsUserAdministratorSetSource(&kFake);
        gUid = 501;
        gGroups = {"users"};
        applications = root + "/opt";
        // The path is held in a member, so its text stays alive until TearDown passes null.
        LPlatformSetMachineApplicationsDirectory(applications.c_str());
    }
    void TearDown() override
    {
        LIsUserAdministratorSetSource(nullptr);
        LPlatformSetMachineApplicationsDirectory(nullptr);
        LSettingsTestFolders::TearDown();
    }
    // Turns the filled array and the returned count into a vector, so order and length are
    // compared together. The array has room for 8 rows, twice what the table holds.
    std::vector<int> Offered(bool ignoreAdministrator)
    {
        int rows[8];
        int n = LRelatedOfferedRows(rows, ignoreAdministrator);
        return std::vector<int>(rows, rows + n);
    }
    std::string applications;
};

TEST_F(RelatedProgramsTest, Administrators)
{
    struct Case {
        unsigned uid;
        std::vector<const char*> groups;
        bool administrator;
    } cases[] = {{0, {}, true}, {501, {"users"}, false}, {501, {"users", "sudo"}, true}, {501, {"admin"}, true}, {501, {"wheel"}, true}, {501, {"sudoers", "adm"}, false}};
    for (const Case& c : cases) {
        gUid = c.uid;
        gGroups = c.groups;
        EXPECT_EQ(c.administrator, LIsUserAdministrator()) << c.uid << " " << c.groups.size();
    }
}

TEST_F(RelatedProgramsTest, OfferedRows)
{
    // The null title ends the table, so the rows are 0 to 3 and the lists below cover all of them.
    ASSERT_EQ(nullptr, LRelatedProgramsPage::Progs[4].title);
    EXPECT_EQ((std::vector<int>{0, 1, 3}), Offered(false)) << "row 2 needs an administrator";
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), Offered(true)) << "the reminder does not ask";
    EXPECT_EQ(3, LRelatedProgramsPage::NumberRelatedItemsNotInstalled());
    gGroups = {"sudo"};
    EXPECT_EQ(4, LRelatedProgramsPage::NumberRelatedItems(true));

    // An installed program is not offered.
    TestSigningKey key;
    ASSERT_TRUE(MakeTestSigningKey(root, "key", key));
    ASSERT_TRUE(MakeRecordingBundle(home + "/Applications/RavelinSync.app", "RavelinSync",
                                    "com.tarvosoftware.ravelinsync", key));
    EXPECT_TRUE(LIsProgramInstalled("RavelinSync", true));
    // Row 0 has gone because it is installed; row 2 has come in because gGroups still holds
    // "sudo".
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Offered(false));
}

TEST_F(RelatedProgramsTest, InstallBits)
{
    struct Case {
        const char* text;
        bool ok;
        uint32_t bits;
    } cases[] = {{"5", true, 5}, {"a", true, 10}, {"ff", true, 255}, {"FFFFFFFF", true, 0xFFFFFFFFu}, {"", false, 7}, {"xyz", false, 7}, {"-1", false, 7}, {"123456789", false, 7}, {"5 ", false, 7}};
    for (const Case& c : cases) {
        // No accepted case yields 7, so finding 7 afterwards proves that a refused text left the
        // output untouched.
        uint32_t bits = 7;
        EXPECT_EQ(c.ok, LRelatedParseInstallBits(c.text, bits)) << c.text;
        EXPECT_EQ(c.bits, bits) << c.text;
    }
}

TEST_F(RelatedProgramsTest, WebPages)
{
    char page[1200];
    // Rows 0 and 1 hang off different base addresses. The expected text is built from the endpoint
    // getter, so it follows whatever base is in force.
    LRelatedProgramWebPage(LRelatedProgramsPage::Progs[0], page);
    EXPECT_EQ(std::string(LTarvoEndpointGet(kLTarvoWebMain)) + "/ravelinsync/", page);
    LRelatedProgramWebPage(LRelatedProgramsPage::Progs[1], page);
    EXPECT_EQ(std::string(LTarvoEndpointGet(kLTarvoWebSecond)) + "/archiver/", page);
    EXPECT_EQ(0, strncmp(page, "https://", 8));
}

TEST_F(RelatedProgramsTest, TheReminderComesAtTheFourthClose)
{
    // Missing counts as 0; the close that finds 3 shows the reminder, then nothing.
    std::vector<bool> shown;
    for (int close = 0; close < 6; close++)
        shown.push_back(LRelatedRunsCountClose());
    EXPECT_EQ((std::vector<bool>{false, false, false, true, false, false}), shown);
    // Six closes leave 4, not 6: counting stops once the reminder has been shown.
    EXPECT_EQ(4, LRelatedRunsGet());

    LRelatedRunsSet(0);  // "Ask Me Later" or "Skip All"
    for (int close = 0; close < 3; close++)
        EXPECT_FALSE(LRelatedRunsCountClose());
    EXPECT_TRUE(LRelatedRunsCountClose());

    // A negative count is neither shown nor advanced, so it is still -1 after five closes.
    LRelatedRunsSet(-1);  // answered
    for (int close = 0; close < 5; close++)
        EXPECT_FALSE(LRelatedRunsCountClose());
    EXPECT_EQ(-1, LRelatedRunsGet());
}

}  // namespace
