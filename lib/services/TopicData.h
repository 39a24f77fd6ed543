// A topic of the program-suite window: the fields the library's ordered insert reads, and its
// chain of sub-topics, freed with it.
// Interim: a plain type until the program-suite window of the services issues.
#pragma once

struct TopicData {
    TopicData() {}
    ~TopicData()
    {
        delete pSubTopics;
        delete pNext;
    }
    TopicData(const TopicData&) = delete;
    TopicData& operator=(const TopicData&) = delete;
    unsigned char bGroup = 0;  // the group flag
    int iRank = 0;             // 0: none
    char szName[260] = {0};
    TopicData* pSubTopics = nullptr;  // owned chain
    TopicData* pNext = nullptr;       // the next sub-topic in its owner's chain (sub-topics only)
};
