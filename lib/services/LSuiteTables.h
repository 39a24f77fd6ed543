// The program-suite catalogue: the maker's programs and the tasks they serve, by category, and
// the ordered entries of the suite's areas.
#pragma once

#include <stdint.h>

#include "foundation/LList.h"
#include "services/LPaintControlButton.h"

struct LSuiteProgram {
    const char* key;  // the build key of the sibling programs
    const char* title;
    const char* setupKey;
    const char* webTag;  // '+' first: a path on the maker's web host, else on its second
    int rank;            // 0: unranked
    const char* description;
};

struct LSuiteTopic {
    const char* category;
    const char* programKey;
    const char* task;
    uint64_t reserved;
};

// 34 programs and 62 tasks, each table ended by an all-zero row.
extern const LSuiteProgram arProgTable[35];
extern const LSuiteTopic arTopicTable[63];

// The catalogue row of key (case ignored); null when there is none.
const LSuiteProgram* LSuiteGetProgramByKey(const char* key);

// Where an entry lies in its area (pixels of the area's content; right and bottom exclusive).
struct LTopicRect {
    int top = 0, bottom = 0, left = 0, right = 0;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct SubTopicData {
    const LSuiteTopic* topic;
    const LSuiteProgram* program;
    SubTopicData* next = nullptr;
    LTopicRect hit;  // its line in the popular-tasks area
};

// A program shown in an area, with its tasks. Programs not installed come first; within each
// group ranked ones, higher rank first, then the others by title (case ignored).
struct TopicData {
    const LSuiteProgram* program;
    bool installed;
    LList<SubTopicData> tasks;
    TopicData* next = nullptr;
    LTopicRect hit;              // title, description and the gap after them
    LPaintControlButton button;  // the products area's button

    TopicData(const LSuiteProgram* row, bool isInstalled) : program(row), installed(isInstalled) {}
    bool operator<(const TopicData& x) const;
    // Appends the task at the end of the list.
    void AddTask(const LSuiteTopic* topic);
};

// The list of the chosen tasks' records: one section name with a backslash, as stored.
extern const char kLSuiteUsageLinks[];
// Counts a chosen task: "SuiteUsage" ar (installed) or ai, and the record of (key, tab, task) in
// the list kLSuiteUsageLinks (lk, lt, lf, lc).
void LSuiteUsageAppLinkClickCountIncrement(const char* key, const char* tab, const char* task, bool installed);
