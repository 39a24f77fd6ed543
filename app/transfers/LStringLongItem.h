// One text in a singly linked LList (the folders a transfer created, newest first).
#pragma once

#include "foundation/LStringLongTemplate.h"

struct LStringLongItem {
    LStringLongItem* next = nullptr;
    LStringLongTemplate<char> text;
};
