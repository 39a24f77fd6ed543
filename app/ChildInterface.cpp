/*
 * Passes one item's waits, stop checks and reports on to the parent job, rescaling progress and
 * filtering status lines.
 */
#include "ChildInterface.h"

bool ChildInterface::IsToStop()
{
    return parent->IsToStop() || stop;
}

int ChildInterface::ProcessWait(unsigned ms)
{
    return parent->ProcessWait(ms);
}

int ChildInterface::ProcessWaitSignal(LSignalObjectRef ref, unsigned ms)
{
    return parent->ProcessWaitSignal(ref, ms);
}

int ChildInterface::ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms)
{
    return parent->ProcessWaitSignalObjectGroup(group, ms);
}

void ChildInterface::SetStatus(const char* text, int line)
{
    if (line > 0)
        parent->SetStatus(text, line);
}

void ChildInterface::SetProgress(double fraction)
{
    // With count 4 and index 1, half of the item reaches the parent as (1 + 0.5) / 4 = 0.375.
    if (count > 0)
        parent->SetProgress((index + fraction) / count);
}
