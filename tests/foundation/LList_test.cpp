/*
 * Checks LList, which links items through their own next pointer and orders them by their
 * operator<. Entry serves the tests of sorting, adding and detaching; its live counter shows
 * whether the list has deleted what it owns. Topic has a ranking with ties and serves the test of
 * ordered insertion. Fill and Names turn a comma-separated pattern into a list and back, so a
 * table row can state input and result as text.
 */
#include "foundation/LList.h"

#include <gtest/gtest.h>

#include <string.h>
#include <strings.h>

#include <string>
#include <vector>

namespace {

// A file entry: folders first, then by name with strcmp.
struct Entry {
    Entry* next = nullptr;
    bool folder;
    std::string name;
    int arrival;
    // Constructors add one and the destructor takes one away, so 0 after a test means that no item
    // leaked. Each test must leave it at 0, since the next one builds on it.
    static int live;

    Entry(bool f, const char* n, int a = 0) : folder(f), name(n), arrival(a) { live++; }
    ~Entry() { live--; }
    // When the kinds differ, the folder is the smaller one. Otherwise strcmp compares bytes, so
    // "Beta" comes before "alpha" because 'B' is 66 and 'a' is 97.
    bool operator<(const Entry& x) const
    {
        if (folder != x.folder)
            return folder;
        return strcmp(name.c_str(), x.name.c_str()) < 0;
    }
};
int Entry::live = 0;

std::string Names(const LList<Entry>& list)
{
    std::string out;
    for (Entry* e = list.head; e; e = e->next) {
        if (!out.empty())
            out += ",";
        out += (e->folder ? "/" : "") + e->name;
    }
    return out;
}

void Fill(LList<Entry>& list, const char* pattern)
{
    // "/a,b,c": appended in order; '/' marks a folder.
    std::string s(pattern);
    size_t start = 0;
    int arrival = 0;
    // The test for an empty pattern keeps "" from adding one nameless entry. For "/a,b,c" the
    // items start at 0, 3 and 5; the last search finds no comma and ends the loop.
    while (start <= s.size() && !s.empty()) {
        size_t end = s.find(',', start);
        std::string item = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
        bool folder = !item.empty() && item[0] == '/';
        list.AddTail(new Entry(folder, folder ? item.c_str() + 1 : item.c_str(), arrival++));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

TEST(LListTest, SortTable)
{
    struct Case {
        const char* input;
        bool result;
        const char* sorted;
    } cases[] = {
        {"", false, ""},
        {"a", false, "a"},
        {"b,a", true, "a,b"},
        {"a,b", true, "a,b"},
        {"zeta,/src,alpha,/bin,Beta", true, "/bin,/src,Beta,alpha,zeta"},
        {"b,/b,a,/a", true, "/a,/b,a,b"},
        // duplicate names, as a server listing can send them
        {"x,a,x,/d,a,x,/d", true, "/d,/d,a,a,x,x,x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        LList<Entry> list;
        Fill(list, c.input);
        // The result tells whether there was anything to sort: false for no item or one, true from
        // two items on, even if they were already in order.
        EXPECT_EQ(c.result, list.Sort());
        EXPECT_EQ(c.sorted, Names(list));
    }
    // Each list went out of scope in the loop, so this checks that its destructor deleted the
    // entries.
    EXPECT_EQ(0, Entry::live);
}

TEST(LListTest, ComparatorIsConsistentOrdering)
{
    Entry a(false, "same"), b(false, "same"), c(true, "z");
    Entry *pa = &a, *pb = &b, *pc = &c;
    // The comparator gets pointers to array elements that are pointers themselves, as qsort passes
    // them. Equal items must give 0 in both directions; a sort given contradictory answers may
    // misplace items.
    EXPECT_EQ(0, (LListArrayComparePtr<Entry*, Entry>(&pa, &pb)));
    EXPECT_EQ(0, (LListArrayComparePtr<Entry*, Entry>(&pb, &pa)));
    EXPECT_EQ(1, (LListArrayComparePtr<Entry*, Entry>(&pa, &pc)));
    EXPECT_EQ(-1, (LListArrayComparePtr<Entry*, Entry>(&pc, &pa)));
}

TEST(LListTest, SortManyDuplicatesKeepsEveryItem)
{
    LList<Entry> list;
    const char* names[] = {"m", "a", "m", "z", "a"};
    // Since 31 leaves 1 when divided by 5, the name index is simply i % 5. Five slots with three
    // distinct names give 800 "m", 800 "a" and 400 "z", with every seventh item a folder, so long
    // runs of equal items occur.
    for (int i = 0; i < 2000; i++)
        list.Add(new Entry(i % 7 == 0, names[(i * 31) % 5], i));
    ASSERT_TRUE(list.Sort());
    EXPECT_EQ(2000u, list.Count());
    // Neighbours may be equal but not reversed; together with the count this shows a complete,
    // ordered list.
    for (Entry* e = list.head; e && e->next; e = e->next)
        EXPECT_FALSE(*e->next < *e) << e->name << " before " << e->next->name;
    list.Clear();
    EXPECT_EQ(nullptr, list.head);
    EXPECT_EQ(0, Entry::live);
}

// A topic: group flag clear first; then ranked (highest first) before unranked; unranked by
// name without case.
struct Topic {
    Topic* next = nullptr;
    bool group;
    int rank;
    std::string name;

    Topic(bool g, int r, const char* n) : group(g), rank(r), name(n) {}
    // A rank of 0 means unranked. Rank 9 precedes 3 because 3 < 9, while 3 against 3 is false both
    // ways, which makes them equal. An unranked item is never smaller than a ranked one of the
    // same group.
    bool operator<(const Topic& x) const
    {
        if (group != x.group)
            return !group && x.group;
        if (rank)
            return !x.rank || x.rank < rank;
        if (!x.rank)
            return strcasecmp(name.c_str(), x.name.c_str()) < 0;
        return false;
    }
};

TEST(LListTest, AddOrderedTable)
{
    struct Add {
        bool group;
        int rank;
        const char* name;
    } adds[] = {
        {false, 0, "delta"},
        {true, 0, "grouped"},
        {false, 3, "three"},
        {false, 0, "Alpha"},
        {false, 9, "nine"},
        {false, 3, "three-again"},
        {false, 0, "alpha"},
        {true, 5, "g5"},
        {false, 0, "charlie"},
    };
    LList<Topic> list;
    // Each item goes behind those that are smaller or equal. "g5" ends up ahead of "grouped" by
    // its rank, yet behind "delta", because the group flag is compared first.
    for (const Add& a : adds)
        list.AddOrdered(new Topic(a.group, a.rank, a.name));
    std::string order;
    for (Topic* t = list.head; t; t = t->next)
        order += t->name + " ";
    // Equal items ('three'/'three-again', 'Alpha'/'alpha') keep their order of arrival.
    EXPECT_EQ("nine three three-again Alpha alpha charlie delta g5 grouped ", order);
}

TEST(LListTest, AddAddTailDetach)
{
    LList<Entry> list;
    Entry* b = new Entry(false, "b");
    list.Add(b);
    list.Add(new Entry(false, "a"));
    list.AddTail(new Entry(false, "c"));
    EXPECT_EQ("a,b,c", Names(list));
    // Detach unlinks the item without deleting it, so the test owns b from here on and deletes it
    // itself. A second call no longer finds it and returns false.
    EXPECT_TRUE(list.Detach(b));
    EXPECT_FALSE(list.Detach(b));
    EXPECT_EQ("a,c", Names(list));
    delete b;
    EXPECT_EQ(2, Entry::live);
    list.Clear();
    EXPECT_EQ(0, Entry::live);
}

}  // namespace
