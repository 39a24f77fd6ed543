// tplprintf: the one printf-style engine behind every string type of the library.
//
// A writer is any type with `void Write(T c)` (store one character) and `size_t GetLength() const`.
// The engine writes one character at a time; it never writes a terminator (the owner does).
//
// Format syntax: '%', then any run of digits, '.', 'l', 'L', 'z' (the specifier, at most 257 kept),
// then the conversion character:
//   %%      one '%' (a specifier in between is ignored: "%5%" writes "%").
//   %s      the string argument copied whole; width and precision ignored; null or "" writes nothing.
//   %e %f %g  a double, or a long double when the last specifier character is 'L'.
//   %n      refused: its argument is consumed and nothing is written through it or to the output.
//   any other character: one 64-bit integer-class argument, formatted by the platform's snprintf
//           into a 272-byte buffer (d i u o x X c p, and E F G a A formatted from the integer's value).
//           There are no flags and no '*': '-', '+', ' ', '#', '*' and unknown letters end the
//           specifier, consume one argument and are written as text ("%" + specifier + character).
// A format ending inside a specifier writes nothing for it and stops at the terminator.
// Formats are always literals in our code: never pass outside text as a format.
//
// Integer arguments: every integer conversion reads one 64-bit slot (va_arg of long long) and then
// keeps only the width its length letters name: none = int, 'l' = long, 'll'/'L' = long long,
// 'z' = size_t. On x86-64 an `int` argument fills one such slot, so "%d", "%u", "%x", "%c" with an
// int work and the slot's upper half is ignored. "%ld", "%lu", "%lld", "%zu" read all 64 bits:
// pass a long, long long, size_t or int64_t there (cast an int first), never a plain int.
//
// Returns the writer's length after formatting (for a long-string writer that is the whole string).
#pragma once

#include <cstdarg>
#include <cstddef>

// Size of the buffer that receives one non-%s conversion (at most 271 characters of it are kept).
enum { kLPrintfConversionBufferSize = 272,
       kLPrintfSpecifierMax = 257 };

// Formats one conversion other than '%', 's' and 'n' into buffer (kLPrintfConversionBufferSize bytes),
// consuming its argument from *args. specifier holds the collected specifier characters (specLength of them,
// no '%'), conversion the conversion character. Returns the number of characters placed in buffer
// (terminated, never more than kLPrintfConversionBufferSize - 1).
size_t LPrintfFormatConversion(char* buffer, const char* specifier, size_t specLength, char conversion,
                               va_list* args);

template <class TWriter, class T>
size_t tplprintf(TWriter& writer, const T* format, va_list args)
{
    if (!format)
        return 0;
    va_list ap;
    va_copy(ap, args);
    const T* p = format;
    while (*p) {
        if (*p != '%') {
            writer.Write(*p++);
            continue;
        }
        ++p;
        char specifier[kLPrintfSpecifierMax + 1];
        size_t specLength = 0;
        while (*p == '.' || *p == 'l' || *p == 'L' || *p == 'z' || (*p >= '0' && *p <= '9')) {
            if (specLength < kLPrintfSpecifierMax)
                specifier[specLength++] = (char)*p;
            ++p;
        }
        specifier[specLength] = 0;
        const T conversion = *p;
        if (!conversion)
            break;  // the format ended inside a specifier
        ++p;
        if (conversion == '%') {
            writer.Write((T)'%');
        } else if (conversion == 's') {
            const T* text = va_arg(ap, const T*);
            if (text)
                while (*text)
                    writer.Write(*text++);
        } else if (conversion == 'n') {
            (void)va_arg(ap, void*);  // refused: nothing is written through it
        } else {
            char buffer[kLPrintfConversionBufferSize];
            const size_t n = LPrintfFormatConversion(buffer, specifier, specLength, (char)conversion, &ap);
            for (size_t i = 0; i < n; ++i)
                writer.Write((T)(unsigned char)buffer[i]);
        }
    }
    va_end(ap);
    return writer.GetLength();
}

// tplprintf with the arguments given directly. Does not terminate; returns the writer's length.
template <class TWriter, class T>
size_t tplwprintf(TWriter& writer, const T* format, ...)
{
    va_list args;
    va_start(args, format);
    const size_t n = tplprintf(writer, format, args);
    va_end(args);
    return n;
}

// Copies a terminated string through a writer (an appender) character by character.
// A null text writes nothing. Returns the writer's length.
template <class TWriter, class T>
size_t tplstrcpy(TWriter& writer, const T* text)
{
    if (text)
        while (*text)
            writer.Write(*text++);
    return writer.GetLength();
}
