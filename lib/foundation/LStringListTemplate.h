// LStringListTemplate<T>: an owned list of owned terminated strings.
//
// Fields: items (owned array of owned strings, always ended by a null entry), count, capacity
// (strings that fit; the array has capacity + 1 slots, the extra one holding the null).
// A new list has 256 slots (capacity 255). When an Add finds count == capacity, the array is
// replaced by one of count * 8 + 8 slots. The list is not copyable. One thread at a time.
// A failed allocation adds nothing (Add returns null or false; the list stays as it was).
#pragma once

#include "foundation/LDebugObject.h"
#include "foundation/LStringLongTemplate.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

template <class T>
class LStringListTemplate : public LDebugObject {
public:
    T** items = nullptr;
    size_t count = 0;
    size_t capacity = 0;

    LStringListTemplate()
    {
        items = (T**)calloc(256, sizeof(T*));
        if (items)
            capacity = 255;
    }
    LStringListTemplate(const LStringListTemplate&) = delete;
    LStringListTemplate& operator=(const LStringListTemplate&) = delete;
    ~LStringListTemplate()
    {
        FreeItems();
        free(items);
    }

    size_t GetCount() const { return count; }
    // The string at index i (i < count); the list keeps owning it.
    T* operator[](size_t i) const { return items[i]; }
    T* Get(size_t i) const { return i < count ? items[i] : nullptr; }

    // Appends an n-element buffer (n >= 1) whose first element is 0 and returns it for the caller to
    // fill (at most n - 1 characters and a terminator). Null when memory runs out.
    T* Add(size_t n)
    {
        if (n == 0)
            n = 1;
        if (!items || count == capacity) {
            const size_t slots = count * 8 + 8;
            T** grown = (T**)calloc(slots, sizeof(T*));
            if (!grown)
                return nullptr;
            if (items)
                memcpy(grown, items, count * sizeof(T*));
            free(items);
            items = grown;
            capacity = slots - 1;
        }
        T* s = (T*)malloc(n * sizeof(T));
        if (!s)
            return nullptr;
        s[0] = 0;
        items[count++] = s;
        items[count] = nullptr;
        return s;
    }
    // Stores a copy; null is stored as "". False when memory runs out.
    bool Add(const T* text)
    {
        size_t n = 0;
        if (text)
            while (text[n])
                ++n;
        T* s = Add(n + 1);
        if (!s)
            return false;
        if (n)
            memcpy(s, text, n * sizeof(T));
        s[n] = 0;
        return true;
    }
    bool Add(const LStringLongTemplate<T>& text) { return Add(text.data); }

    // Index of the first entry equal to text (exact, case-sensitive), or -1.
    long Find(const T* text) const
    {
        if (!text)
            return -1;
        for (size_t i = 0; i < count; ++i) {
            const T* a = items[i];
            const T* b = text;
            while (*a && *a == *b) {
                ++a;
                ++b;
            }
            if (*a == *b)
                return (long)i;
        }
        return -1;
    }

    // Frees every string and keeps the array.
    void Clear()
    {
        FreeItems();
        count = 0;
        if (items)
            items[0] = nullptr;
    }

private:
    void FreeItems()
    {
        for (size_t i = 0; i < count; ++i)
            free(items[i]);
    }
};
