// The program-suite catalogue: the maker's programs and the tasks they serve, by category, and
// the ordered entries of the suite's areas.
#pragma once

#include <stdint.h>

#include "foundation/LList.h"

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

struct SubTopicData {
    const LSuiteTopic* topic;
    const LSuiteProgram* program;
    SubTopicData* next = nullptr;
};

// A program shown in an area, with its tasks. Programs not installed come first; within each
// group ranked ones, higher rank first, then the others by title (case ignored).
struct TopicData {
    const LSuiteProgram* program;
    bool installed;
    LList<SubTopicData> tasks;
    TopicData* next = nullptr;

    TopicData(const LSuiteProgram* row, bool isInstalled) : program(row), installed(isInstalled) {}
    bool operator<(const TopicData& x) const;
    // Appends the task at the end of the list.
    void AddTask(const LSuiteTopic* topic);
};

// Counts a chosen task: "SuiteUsage" ar (installed) or ai, and the record of (key, tab, task) in
// the list "SuiteUsage/Links" (lk, lt, lf, lc).
void LSuiteUsageAppLinkClickCountIncrement(const char* key, const char* tab, const char* task, bool installed);
