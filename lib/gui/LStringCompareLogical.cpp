/*
 * Gives two string orders in which digit runs compare by value, so "a2" comes before "a10". Both
 * walk the strings in step and pass facing digit runs to CompareDigitRuns; other text compares by
 * folded signed byte in one and by code point in the other. They also treat leading zeros
 * differently once the values are equal.
 */
#include "gui/LStringCompareLogical.h"

#include <string.h>

namespace {

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// Compares the digit runs at p and q by value and moves both past their runs; *runDiff gets the
// difference of the runs' lengths (for the leading-zero tie).
int CompareDigitRuns(const char*& p, const char*& q, long* runDiff)
{
    const char* ps = p;
    const char* qs = q;
    while (*p == '0')
        p++;
    while (*q == '0')
        q++;
    const char* pv = p;
    const char* qv = q;
    while (IsDecimalDigit(*p))
        p++;
    while (IsDecimalDigit(*q))
        q++;
    long plen = p - pv, qlen = q - qv;
    *runDiff = (p - ps) - (q - qs);
    // With leading zeros gone, the longer run is the larger number, and equal lengths compare as
    // bytes. Nothing is converted to an integer, so long runs cannot overflow.
    if (plen != qlen) return plen < qlen ? -1 : 1;
    int c = memcmp(pv, qv, (size_t)plen);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

char FoldByte(char c) { return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c; }

// The code point at p (one byte for ASCII and for bytes that start no valid sequence), moving p on.
unsigned long NextCodePoint(const unsigned char*& p)
{
    unsigned char c = *p;
    int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2
                                        : c >= 0xC0   ? 1
                                                      : 0;
    // Bytes from 0xF8 up got an extra of 2 above, so they need their own test here.
    if (c < 0x80 || extra == 0 || c >= 0xF8) {
        p++;
        return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
    }
    unsigned long cp = c & (0x3F >> extra);
    for (int i = 1; i <= extra; i++) {
        // The terminating NUL is no continuation byte either, so a sequence cut short stops here
        // before reading past the end.
        if ((p[i] & 0xC0) != 0x80) {
            p++;
            return c;
        }
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    p += extra + 1;
    return cp;
}

}  // namespace

int LStringCompareLogical(const char* p, const char* q)
{
    if (!p) p = "";
    if (!q) q = "";
    for (;;) {
        if (!*p) return *q ? -1 : 0;
        if (!*q) return 1;
        if (IsDecimalDigit(*p) && IsDecimalDigit(*q)) {
            long runDiff = 0;
            int c = CompareDigitRuns(p, q, &runDiff);
            if (c) return c;
            // Leading zeros count only when both strings end here: "a01" follows "a1", but "a01b"
            // equals "a1b".
            if (!*p && !*q) return runDiff < 0 ? -1 : (runDiff > 0 ? 1 : 0);
            continue;
        }
        // Signed bytes put everything from 0x80 up before ASCII.
        signed char a = (signed char)FoldByte(*p), b = (signed char)FoldByte(*q);
        if (a != b) return a < b ? -1 : 1;
        p++;
        q++;
    }
}

int LStringCompareCaselessNumeric(const char* p, const char* q)
{
    const unsigned char* a = (const unsigned char*)(p ? p : "");
    const unsigned char* b = (const unsigned char*)(q ? q : "");
    long zerosTie = 0;
    for (;;) {
        if (!*a || !*b) {
            if (*a || *b) return *a ? 1 : -1;
            return zerosTie < 0 ? -1 : (zerosTie > 0 ? 1 : 0);
        }
        if (IsDecimalDigit((char)*a) && IsDecimalDigit((char)*b)) {
            const char* pa = (const char*)a;
            const char* pb = (const char*)b;
            long runDiff = 0;
            int c = CompareDigitRuns(pa, pb, &runDiff);
            if (c) return c;
            // The first difference in zeros is kept and decides only if all else is equal, so
            // "a01b" follows "a1b" here.
            if (!zerosTie) zerosTie = runDiff;
            a = (const unsigned char*)pa;
            b = (const unsigned char*)pb;
            continue;
        }
        unsigned long ca = NextCodePoint(a), cb = NextCodePoint(b);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
}
