// The library's containers in one include.
#pragma once

#include "foundation/LHashTableTemplate.h"
#include "foundation/LList.h"
#include "foundation/LMap.h"
#include "foundation/LMemoryLargeArray.h"
#include "foundation/LRBTree.h"
#include "foundation/LVector.h"
