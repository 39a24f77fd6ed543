// LCommaSeparatedListIteratorTemplate<T>: reads the items of a comma-separated text one by one.
//
// An item that begins with '"' runs to the next lone '"'; each doubled "" inside gives one '"', and
// anything after the closing quote up to the next ',' is skipped. Any other item is the text up to
// the next ',' or the end, with trailing bytes up to 32 removed. After an item the ',' and the bytes
// up to 32 after it are skipped. The text is borrowed and must outlive the iterator.
#pragma once

#include "foundation/LStringLongTemplate.h"

#include <cstddef>

template <class T>
class LCommaSeparatedListIteratorTemplate {
public:
    const T* position;
    LStringLongTemplate<T> item;
    bool ended = false;

    explicit LCommaSeparatedListIteratorTemplate(const T* text)
    {
        static const T empty[1] = {0};
        position = text ? text : empty;
    }

    // Reads the next item into item and returns true. At the end, sets item to "" and ended to
    // true and returns false.
    bool Next()
    {
        item.Clear();
        if (!*position) {
            ended = true;
            return false;
        }
        if (*position == '"') {
            ++position;
            while (*position) {
                if (*position == '"') {
                    if (position[1] == '"') {
                        item.Append((T)'"');
                        position += 2;
                        continue;
                    }
                    ++position;  // the closing quote
                    break;
                }
                item.Append(*position++);
            }
            while (*position && *position != ',')
                ++position;
        } else {
            const T* start = position;
            while (*position && *position != ',')
                ++position;
            const T* end = position;
            while (end > start && IsBlank(end[-1]))
                --end;
            item.Append(start, (size_t)(end - start));
        }
        if (*position == ',') {
            ++position;
            while (IsBlank(*position))
                ++position;
        }
        if (!item.data)
            item.GrowToSize(1);  // an empty item still reads as ""
        return true;
    }

    const T* GetItem() const { return item.c_str(); }
    bool IsEnded() const { return ended; }

private:
    static bool IsBlank(T c) { return c >= 1 && c <= 32; }
};
