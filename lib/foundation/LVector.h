// Growable arrays: LVector (owned, doubling), LSizedArray (one large owned block),
// LVectorRef (owned fixed-count array, zero-filled) and LArrayRef (borrowed pointer).
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <new>

#include "foundation/LMemoryLargeArray.h"

// An owned array of capacity elements of which the first size are in use. Elements are built
// with new T[] (class types constructed, plain types uninitialised) and copied with T's
// assignment when the array moves; freeing the array destroys every element. An empty vector
// has data null and both counts 0. Not copyable: the vector is the only owner of its array.
template <class T>
class LVector {
public:
    T* data = nullptr;
    size_t size = 0;
    size_t capacity = 0;

    LVector() = default;
    ~LVector() { delete[] data; }
    LVector(const LVector&) = delete;
    LVector& operator=(const LVector&) = delete;

    T& operator[](size_t i) { return data[i]; }
    const T& operator[](size_t i) const { return data[i]; }

    // Sets size to n, first growing the array to max(2 x capacity, n) when it is too small.
    // New elements keep whatever the allocation gave them. false (nothing changed) when the
    // array could not be grown.
    bool SetSize(size_t n) { return _SetSize(n, false); }

    // Replaces the array by one of c elements (none when c is 0), keeping the first
    // min(size, c) elements; size becomes min(size, c). false (nothing changed) when the
    // allocation failed.
    bool SetArrayCapacity(size_t c) { return _SetArrayCapacity(c, false); }

    // As SetArrayCapacity, but copies nothing: the new array is zero-filled (value-initialised)
    // and size becomes 0.
    bool SetArrayCapacityNoCopy(size_t c)
    {
        if (c == capacity)
            return true;
        T* array = nullptr;
        if (c) {
            if (c > SIZE_MAX / sizeof(T))
                return false;
            array = new (std::nothrow) T[c]();
            if (!array)
                return false;
        }
        delete[] data;
        data = array;
        capacity = c;
        size = 0;
        return true;
    }

    // The same as SetSize and SetArrayCapacity, with the array from LMemoryLargeArrayNew. When
    // that refuses, the old array is freed and the vector ends empty (capacity 0, size 0):
    // callers test size afterwards.
    bool SetSizeLarge(size_t n) { return _SetSize(n, true); }
    bool SetArrayCapacityLarge(size_t c) { return _SetArrayCapacity(c, true); }

private:
    bool _SetSize(size_t n, bool large)
    {
        if (n == size)
            return true;
        if (capacity < n) {
            size_t grown = capacity <= SIZE_MAX / 2 ? 2 * capacity : SIZE_MAX;
            if (!_SetArrayCapacity(grown > n ? grown : n, large) || capacity < n)
                return false;
        }
        size = n;
        return true;
    }

    bool _SetArrayCapacity(size_t c, bool large)
    {
        if (c == capacity)
            return true;
        T* array = nullptr;
        if (c) {
            if (large) {
                array = LMemoryLargeArrayNew<T>(c);
                if (!array) {
                    delete[] data;
                    data = nullptr;
                    capacity = 0;
                    size = 0;
                    return false;
                }
            } else {
                if (c > SIZE_MAX / sizeof(T))
                    return false;
                array = new (std::nothrow) T[c];
                if (!array)
                    return false;
            }
        }
        size_t keep = size < c ? size : c;
        for (size_t i = 0; i < keep; i++)
            array[i] = data[i];
        delete[] data;
        data = array;
        capacity = c;
        size = keep;
        return true;
    }
};

// One owned large block (such as a decoded file): data and the number of valid bytes. It is
// never grown in place.
template <class T>
class LSizedArray {
public:
    T* data = nullptr;
    size_t size = 0;

    LSizedArray() = default;
    ~LSizedArray() { delete[] data; }
    LSizedArray(const LSizedArray&) = delete;
    LSizedArray& operator=(const LSizedArray&) = delete;

    // Frees the old block and takes a new one of n elements from LMemoryLargeArrayNew; nothing
    // is copied and size is left to the caller. When the block is refused data is null and
    // size is set to 0 (no stale count over a missing block); returns whether data is set.
    bool SetArrayCapacityLarge(size_t n)
    {
        delete[] data;
        data = LMemoryLargeArrayNew<T>(n);
        if (!data)
            size = 0;
        return data != nullptr;
    }
};

// An owned array of count elements, value-initialised (zero for plain types) when built.
// count is 0 when the allocation failed.
template <class T>
class LVectorRef {
public:
    T* data = nullptr;
    size_t count = 0;

    explicit LVectorRef(size_t n)
    {
        if (n && n <= SIZE_MAX / sizeof(T))
            data = new (std::nothrow) T[n]();
        count = data ? n : 0;
    }
    ~LVectorRef() { delete[] data; }
    LVectorRef(const LVectorRef&) = delete;
    LVectorRef& operator=(const LVectorRef&) = delete;

    T& operator[](size_t i) { return data[i]; }
    const T& operator[](size_t i) const { return data[i]; }
};

// A borrowed pointer to elements that another object owns; the count travels beside it.
template <class T>
class LArrayRef {
public:
    T* data = nullptr;

    LArrayRef() = default;
    LArrayRef(T* elements) : data(elements) {}

    T& operator[](size_t i) const { return data[i]; }
};
