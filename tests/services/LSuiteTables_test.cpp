// The suite's catalogue: the tables, the order of an area's entries and the usage counting.
#include "services/LSuiteTables.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/LSettings.h"
#include "foundation/support/LSettingsTestFolders.h"

namespace {

TEST(SuiteTables, CatalogueAndTasks)
{
    std::set<std::string> keys;
    size_t programs = 0;
    // A null key ends the table. The insertion fails on a repeated key, so this loop proves the
    // keys unique while it counts them.
    for (const LSuiteProgram* p = arProgTable; p->key; p++, programs++)
        EXPECT_TRUE(keys.insert(p->key).second) << p->key;
    EXPECT_EQ(34u, programs);
    // The key is asked for in lower case, while a topic row spells it RavelinFTP and is looked up
    // as well; both spellings have to be found.
    const LSuiteProgram* own = LSuiteGetProgramByKey("ravelinftp");
    ASSERT_NE(nullptr, own);
    EXPECT_STREQ("Ravelin FTP - FTP Client Software", own->title);
    EXPECT_STREQ("rftpsetup", own->setupKey);
    EXPECT_EQ(81, own->rank);
    EXPECT_EQ(nullptr, LSuiteGetProgramByKey("NoSuchProgram"));

    std::vector<std::pair<std::string, int>> categories;
    size_t tasks = 0;
    for (const LSuiteTopic* t = arTopicTable; t->category; t++, tasks++) {
        EXPECT_NE(nullptr, LSuiteGetProgramByKey(t->programKey)) << t->task;
        // A new entry starts whenever the category differs from the row before. A category split
        // into two runs would therefore appear twice and fail, so the comparison checks grouping
        // and order as well as the counts, which add up to 62.
        if (categories.empty() || categories.back().first != t->category)
            categories.push_back({t->category, 0});
        categories.back().second++;
    }
    EXPECT_EQ(62u, tasks);
    const std::vector<std::pair<std::string, int>> expected = {{"Popular", 10}, {"Audio", 21}, {"Dictation", 5}, {"Business", 5}, {"Video", 5}, {"Graphics", 7}, {"Utilities", 4}, {"Converters", 5}};
    EXPECT_EQ(expected, categories);
    bool ownTask = false;
    for (const LSuiteTopic* t = arTopicTable; t->category; t++)
        ownTask |= std::string(t->category) == "Utilities" && std::string(t->programKey) == "RavelinFTP" &&
                   std::string(t->task) == "FTP file transfers";
    EXPECT_TRUE(ownTask);
}

TEST(SuiteTables, AreaOrder)
{
    // Static, so the rows outlive the list entries that point at them.
    static const LSuiteProgram rows[] = {
        {"a", "beta", "", "", 0, ""},
        {"b", "Alpha", "", "", 0, ""},
        {"c", "zulu", "", "", 10, ""},
        {"d", "echo", "", "", 90, ""},
        {"e", "gamma", "", "", 0, ""},
        {"f", "ALPHA", "", "", 0, ""},
    };
    struct Entry {
        int row;
        bool installed;
    } arrivals[] = {{0, false}, {1, true}, {2, false}, {3, false}, {4, true}, {5, false}, {1, false}};
    LList<TopicData> area;
    for (const Entry& e : arrivals)
        area.AddOrdered(new TopicData(&rows[e.row], e.installed));
    std::vector<std::string> order;
    for (TopicData* t = area.head; t; t = t->next)
        order.push_back(std::string(t->program->title) + (t->installed ? "+" : ""));
    // Not installed first; ranked by rank; then by title, equal titles in their order of arrival.
    EXPECT_EQ((std::vector<std::string>{"echo", "zulu", "ALPHA", "Alpha", "beta", "Alpha+", "gamma+"}), order);
}

class SuiteUsageTest : public LSettingsTestFolders {};

TEST_F(SuiteUsageTest, ChoicesAreCountedPerTask)
{
    // The last argument picks the total: one false call gives "ai" 1, and two true calls give "ar"
    // 2. Both totals run across categories.
    LSuiteUsageAppLinkClickCountIncrement("TarvoSoundDeck", "Audio", "Record audio", false);
    LSuiteUsageAppLinkClickCountIncrement("TarvoSoundDeck", "Audio", "Record audio", true);
    LSuiteUsageAppLinkClickCountIncrement("TarvoSoundDeck", "Popular", "Record audio", true);
    EXPECT_EQ(2, LUserSettingGet<int>("SuiteUsage", "ar", 0));
    EXPECT_EQ(1, LUserSettingGet<int>("SuiteUsage", "ai", 0));
    std::map<std::string, std::string> counts;
    // The test does not assume which number a record received: it tries 1 to 3 and skips those
    // without an "lt". The map then compares by category, whatever the order. The same task chosen
    // under Audio and Popular makes two records, and both flags count towards Audio's 2.
    for (int n = 1; n <= 3; n++) {
        char lt[260], lc[260];
        std::string record = "SuiteUsage\\Links/" + std::to_string(n);
        if (!LUserSettingGetString(record.c_str(), "lt", "", lt))
            continue;
        LUserSettingGetString(record.c_str(), "lc", "", lc);
        counts[lt] = lc;
    }
    EXPECT_EQ((std::map<std::string, std::string>{{"Audio", "2"}, {"Popular", "1"}}), counts);
    char none[260];
    EXPECT_FALSE(LUserSettingGetString("SuiteUsage/Links/1", "lt", "", none)) << "one form: the backslash is kept";
}

}  // namespace
