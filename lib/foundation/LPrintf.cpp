// One conversion of the printf engine: the argument is read as a 64-bit slot (or a floating value),
// cut to the width the length letters name, and formatted by snprintf with a specifier rebuilt from
// the validated width and precision, so the platform never sees a length or letter we did not check.
#include "foundation/LPrintf.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace LPrintfImpl {

enum LengthKind { kLengthNone,
                  kLengthLong,
                  kLengthLongLong,
                  kLengthSize,
                  kLengthLongDouble,
                  kLengthBad };

// Splits the collected characters into "width[.precision]" and the length letters behind them.
// Returns the length kind; numericLength receives how many leading characters are width/precision.
LengthKind ParseSpecifier(const char* specifier, size_t specLength, size_t* numericLength)
{
    size_t i = 0;
    bool dot = false;
    while (i < specLength && ((specifier[i] >= '0' && specifier[i] <= '9') || specifier[i] == '.')) {
        if (specifier[i] == '.') {
            if (dot)
                return kLengthBad;
            dot = true;
        }
        ++i;
    }
    *numericLength = i;
    const char* length = specifier + i;
    const size_t n = specLength - i;
    if (n == 0)
        return kLengthNone;
    if (n == 1 && length[0] == 'l')
        return kLengthLong;
    if (n == 2 && length[0] == 'l' && length[1] == 'l')
        return kLengthLongLong;
    if (n == 1 && length[0] == 'z')
        return kLengthSize;
    if (n == 1 && length[0] == 'L')
        return kLengthLongDouble;
    return kLengthBad;
}

// "%" + width/precision + suffix, into out (room for the longest specifier and a suffix).
void BuildSpecifier(char* out, const char* specifier, size_t numericLength, const char* suffix)
{
    out[0] = '%';
    memcpy(out + 1, specifier, numericLength);
    strcpy(out + 1 + numericLength, suffix);
}

size_t Finish(char* buffer, int written)
{
    if (written <= 0) {
        buffer[0] = 0;
        return 0;
    }
    // a %c of 0 leaves an early terminator: stop there, a string never holds a 0
    return strnlen(buffer, kLPrintfConversionBufferSize - 1);
}

size_t WriteLiteral(char* buffer, const char* specifier, size_t specLength, char conversion)
{
    size_t n = 0;
    buffer[n++] = '%';
    for (size_t i = 0; i < specLength && n < kLPrintfConversionBufferSize - 2; ++i)
        buffer[n++] = specifier[i];
    buffer[n++] = conversion;
    buffer[n] = 0;
    return n;
}

}  // namespace LPrintfImpl

size_t LPrintfFormatConversion(char* buffer, const char* specifier, size_t specLength, char conversion,
                               va_list* args)
{
    using namespace LPrintfImpl;
    char format[kLPrintfSpecifierMax + 8];
    size_t numericLength = 0;
    const LengthKind kind = ParseSpecifier(specifier, specLength, &numericLength);
    const size_t size = kLPrintfConversionBufferSize;

    if (conversion == 'e' || conversion == 'f' || conversion == 'g') {
        const bool isLongDouble = specLength > 0 && specifier[specLength - 1] == 'L';
        if (isLongDouble) {
            const long double value = va_arg(*args, long double);
            if (kind != kLengthLongDouble)
                return WriteLiteral(buffer, specifier, specLength, conversion);
            const char suffix[3] = {'L', conversion, 0};
            BuildSpecifier(format, specifier, numericLength, suffix);
            return Finish(buffer, snprintf(buffer, size, format, value));
        }
        const double value = va_arg(*args, double);
        if (kind != kLengthNone && kind != kLengthLong)
            return WriteLiteral(buffer, specifier, specLength, conversion);
        const char suffix[2] = {conversion, 0};
        BuildSpecifier(format, specifier, numericLength, suffix);
        return Finish(buffer, snprintf(buffer, size, format, value));
    }

    // every other conversion takes one 64-bit integer-class argument
    const unsigned long long raw = va_arg(*args, unsigned long long);
    if (kind == kLengthBad)
        return WriteLiteral(buffer, specifier, specLength, conversion);

    switch (conversion) {
    case 'd':
    case 'i': {
        long long value;
        switch (kind) {
        case kLengthNone: value = (int)(unsigned)raw; break;
        case kLengthLong: value = (long)raw; break;
        case kLengthSize: value = (long long)(ptrdiff_t)(size_t)raw; break;
        default: value = (long long)raw; break;
        }
        BuildSpecifier(format, specifier, numericLength, "lld");
        return Finish(buffer, snprintf(buffer, size, format, value));
    }
    case 'u':
    case 'o':
    case 'x':
    case 'X': {
        unsigned long long value;
        switch (kind) {
        case kLengthNone: value = (unsigned)raw; break;
        case kLengthLong: value = (unsigned long)raw; break;
        case kLengthSize: value = (size_t)raw; break;
        default: value = raw; break;
        }
        const char suffix[4] = {'l', 'l', conversion, 0};
        BuildSpecifier(format, specifier, numericLength, suffix);
        return Finish(buffer, snprintf(buffer, size, format, value));
    }
    case 'c':
        BuildSpecifier(format, specifier, numericLength, "c");
        return Finish(buffer, snprintf(buffer, size, format, (int)(unsigned char)raw));
    case 'p':
        BuildSpecifier(format, specifier, numericLength, "p");
        return Finish(buffer, snprintf(buffer, size, format, (void*)(uintptr_t)raw));
    case 'E':
    case 'F':
    case 'G':
    case 'a':
    case 'A': {
        // floating letters outside e/f/g take an integer here: format its value
        const double value = kind == kLengthNone ? (double)(int)(unsigned)raw : (double)(long long)raw;
        const char suffix[2] = {conversion, 0};
        BuildSpecifier(format, specifier, numericLength, suffix);
        return Finish(buffer, snprintf(buffer, size, format, value));
    }
    default:
        // flags, '*', wide-string and unknown letters: written as text, nothing dereferenced
        return WriteLiteral(buffer, specifier, specLength, conversion);
    }
}
