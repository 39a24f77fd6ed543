// The job interface of one item of a transfer list inside its parent job: progress x of the item
// reaches the parent as (index + x) / count, status line 0 stays the parent's own, and errors
// reported through the child are not shown (the list reports them itself). The stop flag stops the
// item alone (power suspend).
#pragma once

#include "foundation/LProcessInterface.h"

class ChildInterface : public LProcessInterface {
public:
    LProcessInterface* parent;  // borrowed
    int count;                  // items in the list
    int index;                  // the current item, from 0
    bool stop = false;

    ChildInterface(LProcessInterface& parentJob, int count_, int index_)
        : parent(&parentJob), count(count_), index(index_) {}

    bool IsToStop() override;
    int ProcessWait(unsigned ms) override;
    int ProcessWaitSignal(LSignalObjectRef ref, unsigned ms) override;
    int ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms) override;
    void SetStatus(const char* text, int line) override;
    void SetProgress(double fraction) override;
};
