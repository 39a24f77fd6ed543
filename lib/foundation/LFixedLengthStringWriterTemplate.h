// LFixedLengthStringWriterTemplate<T>: formats into a buffer the caller owns.
//
// Fields: buffer (borrowed), length (characters written so far), capacity (the most characters that
// may be written: the owner sets it to the buffer size minus 1, e.g. 259 for a 260-byte buffer).
// The writer never writes past capacity and never writes a terminator: once length has reached
// capacity every further character is dropped (the format and its arguments are still consumed).
// The owner puts the 0 at buffer[length] when it has finished writing.
#pragma once

#include "foundation/LPrintf.h"
#include "foundation/LStringLongTemplate.h"  // LPRINTF_FORMAT_CHECK

#include <cstdarg>
#include <cstddef>

template <class T>
class LFixedLengthStringWriterTemplate {
public:
    T* buffer;
    size_t length;
    size_t capacity;

    LFixedLengthStringWriterTemplate(T* buffer_, size_t capacity_, size_t length_ = 0)
        : buffer(buffer_), length(length_), capacity(capacity_)
    {
    }

    void Write(T c)
    {
        if (length < capacity)
            buffer[length++] = c;
    }
    size_t GetLength() const { return length; }
    // Puts the 0 at buffer[length] (the buffer has capacity + 1 bytes).
    void Terminate() { buffer[length] = 0; }
};

// Formats at the writer's current length (calls append one after another). No terminator.
// Returns the writer's length.
inline size_t sprintf(LFixedLengthStringWriterTemplate<char>& writer, const char* format, ...)
    LPRINTF_FORMAT_CHECK(2, 3);
inline size_t sprintf(LFixedLengthStringWriterTemplate<char>& writer, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const size_t n = tplprintf(writer, format, args);
    va_end(args);
    return n;
}
