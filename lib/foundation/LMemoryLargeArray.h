// Allocation of large arrays that refuses blocks the process cannot afford.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <new>

#include "foundation/LSystemMemory.h"

// Blocks up to this many bytes are never refused by the free-memory test.
static const size_t kLMemoryLargeArrayThreshold = 1000000;

// A new T[n] (default-initialised), or null when the block of n * sizeof(T) bytes is above
// kLMemoryLargeArrayThreshold and more than half of freeBytes, when the byte count overflows, or
// when the allocation fails. Never throws or aborts. The caller frees the array with delete[].
template <class T>
T* _LMemoryLargeArrayNew(size_t n, size_t freeBytes)
{
    if (n > SIZE_MAX / sizeof(T))
        return nullptr;
    size_t bytes = n * sizeof(T);
    if (bytes > kLMemoryLargeArrayThreshold && bytes > freeBytes / 2)
        return nullptr;
    return new (std::nothrow) T[n];
}

// As _LMemoryLargeArrayNew, measured against LMemoryGetFreeHeapSize() (read only for blocks
// above the threshold).
template <class T>
T* LMemoryLargeArrayNew(size_t n)
{
    if (n <= SIZE_MAX / sizeof(T) && n * sizeof(T) <= kLMemoryLargeArrayThreshold)
        return new (std::nothrow) T[n];
    return _LMemoryLargeArrayNew<T>(n, LMemoryGetFreeHeapSize());
}
