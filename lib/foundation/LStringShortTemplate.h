// LStringShortTemplate<T>: a fixed 260-element inline string (a terminated text of at most 259).
// It is built by a printf-style constructor whose first argument is an LStringPrintFormatTemplate,
// or from a plain text (cut at 259). It allocates nothing.
#pragma once

#include "foundation/LDebugObject.h"
#include "foundation/LFixedLengthStringWriterTemplate.h"
#include "foundation/LPrintf.h"

#include <cstdarg>
#include <cstddef>

enum : size_t { kLStringShortSize = 260 };

// Wraps the format pointer that the printf-style constructor takes first, so that a format is never
// mistaken for a plain text (and the reverse).
template <class T>
class LStringPrintFormatTemplate {
public:
    const T* format;
    explicit LStringPrintFormatTemplate(const T* format_) : format(format_) {}
};

template <class T>
class LStringShortTemplate : public LDebugObject {
public:
    T data[kLStringShortSize];

    LStringShortTemplate() { data[0] = 0; }
    // A copy of text cut at 259 characters; null gives "".
    explicit LStringShortTemplate(const T* text)
    {
        size_t n = 0;
        if (text)
            while (n < kLStringShortSize - 1 && text[n]) {
                data[n] = text[n];
                ++n;
            }
        data[n] = 0;
    }
    // Formats through a fixed writer of capacity 259, then terminates.
    LStringShortTemplate(LStringPrintFormatTemplate<T> format, ...)
    {
        va_list args;
        va_start(args, format);
        LFixedLengthStringWriterTemplate<T> writer(data, kLStringShortSize - 1);
        tplprintf(writer, format.format, args);
        va_end(args);
        data[writer.length] = 0;
    }

    const T* c_str() const { return data; }
    T* GetData() { return data; }
    size_t GetLength() const
    {
        size_t n = 0;
        while (data[n])
            ++n;
        return n;
    }
};
