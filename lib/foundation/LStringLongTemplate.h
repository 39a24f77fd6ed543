// LStringLongTemplate<T>: the growable heap string (UTF-8 in char), with its two writers.
//
// Fields: data (owned, may be null: null is the empty string), length (characters before the
// terminator), capacity (bytes allocated). Whenever data is non-null, data[length] is 0 and
// length < capacity. A default-constructed string is all zero; the destructor frees data.
//
// Growth: Append grows to capacity + needed bytes (at least 260) when needed > capacity.
// Formatting (sprintf, tsprintfappend) first makes capacity at least 260, then the writer grows the
// string four-fold whenever it fills up, up to a capacity of 512 MiB; past that the text is cut
// silently at capacity - 1 characters. Every string formatted into has capacity >= 260.
// A failed allocation leaves the string as it was (GrowToSize returns false, the writer cuts).
//
// Formatting goes through tplprintf (LPrintf.h): read its notes on %s, %n and 64-bit integers.
// Formats are literals in our code.
#pragma once

#include "foundation/LDebugObject.h"
#include "foundation/LPrintf.h"

#include <cstdarg>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#if defined(__clang__) || defined(__GNUC__)
#define LPRINTF_FORMAT_CHECK(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define LPRINTF_FORMAT_CHECK(fmt, first)
#endif

enum : size_t {
    kLStringFormatMinimum = 260,           // capacity reserved before formatting and on first append
    kLStringWriterGrowLimit = 0x20000000,  // 512 MiB: no four-fold growth above this capacity
};

template <class T>
class LStringLongTemplate : public LDebugObject {
public:
    T* data = nullptr;
    size_t length = 0;
    size_t capacity = 0;

    LStringLongTemplate() {}
    LStringLongTemplate(const T* text) { Assign(text); }
    LStringLongTemplate(const LStringLongTemplate& other) { *this = other; }
    ~LStringLongTemplate() { free(data); }

    // Allocates exactly strlen + 1 and copies, then frees the old buffer (self-assignment is safe).
    // A null text makes the string all zero.
    LStringLongTemplate& operator=(const T* text)
    {
        Assign(text);
        return *this;
    }
    // A source with null data makes this string all zero; otherwise an exact copy (length + 1 bytes).
    LStringLongTemplate& operator=(const LStringLongTemplate& other)
    {
        if (this == &other)
            return *this;
        if (!other.data) {
            Free();
            return *this;
        }
        T* copy = (T*)malloc((other.length + 1) * sizeof(T));
        if (!copy)
            return *this;
        memcpy(copy, other.data, other.length * sizeof(T));
        copy[other.length] = 0;
        free(data);
        data = copy;
        length = other.length;
        capacity = other.length + 1;
        return *this;
    }

    // The text, never null ("" for a string with null data).
    const T* c_str() const { return data ? data : EmptyText(); }
    const T* GetData() const { return c_str(); }
    size_t GetLength() const { return length; }
    bool IsEmpty() const { return length == 0; }

    // Frees the buffer; the string becomes all zero.
    void Free()
    {
        free(data);
        data = nullptr;
        length = 0;
        capacity = 0;
    }
    // Keeps the buffer and makes the text empty.
    void Clear()
    {
        length = 0;
        if (data)
            data[0] = 0;
    }

    // Makes capacity at least n bytes (exactly n when it grows). False when the allocation failed.
    bool GrowToSize(size_t n)
    {
        if (capacity >= n)
            return true;
        T* grown = (T*)malloc(n * sizeof(T));
        if (!grown)
            return false;
        if (data)
            memcpy(grown, data, length * sizeof(T));
        grown[length] = 0;
        free(data);
        data = grown;
        capacity = n;
        return true;
    }

    // Appends n characters of text (which may point into this string). False when out of memory.
    bool Append(const T* text, size_t n)
    {
        if (!text || n == 0)
            return true;
        const size_t needed = length + n + 1;
        if (needed > capacity) {
            size_t target = capacity + needed;
            if (target < kLStringFormatMinimum)
                target = kLStringFormatMinimum;
            const T* old = data;
            if (text >= old && text < old + capacity) {
                // text lies inside our own buffer: keep its offset across the move
                const size_t offset = (size_t)(text - old);
                if (!GrowToSize(target))
                    return false;
                text = data + offset;
            } else if (!GrowToSize(target)) {
                return false;
            }
        }
        memmove(data + length, text, n * sizeof(T));
        length += n;
        data[length] = 0;
        return true;
    }
    bool Append(const T* text) { return text ? Append(text, Length(text)) : true; }
    bool Append(T c)
    {
        T one[1] = {c};
        return c ? Append(one, 1) : true;
    }
    bool Append(const LStringLongTemplate& other)
    {
        return other.length ? Append(other.data, other.length) : true;
    }

    // Formats into the string from its start. Returns the engine's result (the new length).
    size_t sprintf(const T* format, ...);
    size_t vsprintf(const T* format, va_list args);
    // Formats after the current text. Returns the whole string's new length.
    size_t tsprintfappend(const T* format, ...);
    size_t vtsprintfappend(const T* format, va_list args);

private:
    static const T* EmptyText()
    {
        static const T empty[1] = {0};
        return empty;
    }
    static size_t Length(const T* text)
    {
        size_t n = 0;
        while (text[n])
            ++n;
        return n;
    }
    void Assign(const T* text)
    {
        if (!text) {
            Free();
            return;
        }
        const size_t n = Length(text);
        T* copy = (T*)malloc((n + 1) * sizeof(T));
        if (!copy)
            return;
        memcpy(copy, text, (n + 1) * sizeof(T));
        free(data);
        data = copy;
        length = n;
        capacity = n + 1;
    }
};

// Writes at data[length] and grows the string by the writer rule: four-fold whenever the length
// reaches the capacity, while the capacity is at most growLimit; above it (or when memory runs out)
// the last character is taken back, so the text is cut silently. A string with no buffer is first
// given 260 bytes. Writes no terminator; the user terminates when done.
template <class T>
class LStringLongTemplateWriter {
public:
    LStringLongTemplate<T>* string;
    size_t growLimit = kLStringWriterGrowLimit;  // tests lower it to reach the cut without 512 MiB

    explicit LStringLongTemplateWriter(LStringLongTemplate<T>& target) : string(&target) {}

    void Write(T c)
    {
        LStringLongTemplate<T>& s = *string;
        if (!s.data && !s.GrowToSize(kLStringFormatMinimum))
            return;
        s.data[s.length++] = c;
        if (s.length >= s.capacity) {
            if (s.capacity > growLimit || !s.GrowToSize(s.capacity * 4))
                --s.length;
        }
    }
    size_t GetLength() const { return string->length; }
};

// The same writer, used where text is appended to what the string holds (tsprintfappend).
template <class T>
class LStringLongTemplateAppender : public LStringLongTemplateWriter<T> {
public:
    explicit LStringLongTemplateAppender(LStringLongTemplate<T>& target)
        : LStringLongTemplateWriter<T>(target)
    {
    }
};

template <class T>
size_t LStringLongTemplate<T>::vsprintf(const T* format, va_list args)
{
    GrowToSize(kLStringFormatMinimum);
    length = 0;
    LStringLongTemplateWriter<T> writer(*this);
    const size_t n = tplprintf(writer, format, args);
    if (data)
        data[length] = 0;
    return n;
}

template <class T>
size_t LStringLongTemplate<T>::sprintf(const T* format, ...)
{
    va_list args;
    va_start(args, format);
    const size_t n = vsprintf(format, args);
    va_end(args);
    return n;
}

template <class T>
size_t LStringLongTemplate<T>::vtsprintfappend(const T* format, va_list args)
{
    GrowToSize(kLStringFormatMinimum);
    LStringLongTemplateAppender<T> writer(*this);
    const size_t n = tplprintf(writer, format, args);
    if (data)
        data[length] = 0;
    return n;
}

template <class T>
size_t LStringLongTemplate<T>::tsprintfappend(const T* format, ...)
{
    va_list args;
    va_start(args, format);
    const size_t n = vtsprintfappend(format, args);
    va_end(args);
    return n;
}

// Free forms of the two formatting members.
inline size_t sprintf(LStringLongTemplate<char>& s, const char* format, ...) LPRINTF_FORMAT_CHECK(2, 3);
inline size_t sprintf(LStringLongTemplate<char>& s, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const size_t n = s.vsprintf(format, args);
    va_end(args);
    return n;
}

inline size_t tsprintfappend(LStringLongTemplate<char>& s, const char* format, ...) LPRINTF_FORMAT_CHECK(2, 3);
inline size_t tsprintfappend(LStringLongTemplate<char>& s, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const size_t n = s.vtsprintfappend(format, args);
    va_end(args);
    return n;
}
