// The platform-string bridge over GNUstep's NSString, plus locale lower-casing and the tolerant
// UTF-8 to NSString conversion. Manual retain/release: LCFString owns one retain of its string.
#include "foundation/LCFString.h"

#include "foundation/LUnicode.h"

#import <Foundation/Foundation.h>

#include <cstdlib>
#include <cstring>

namespace LCFStringImpl {

// Whether text (n bytes) is well-formed UTF-8, checked by our own decoder's table.
bool IsWellFormedUTF8(const char* text)
{
    unsigned char lead;
    const unsigned char* p = (const unsigned char*)text;
    while ((lead = *p)) {
        char32_t one[2];
        char piece[5] = {0};
        size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2
                                 : lead < 0xF0   ? 3
                                                 : 4;
        for (size_t i = 0; i < n; ++i) {
            piece[i] = (char)p[i];
            if (!p[i])
                return false;
        }
        if (LCopyUTF32FromUTF8Native(one, piece, 2) != kLUnicodeOK)
            return false;
        p += n;
    }
    return true;
}

NSString* NewStringFromUTF8(const char* utf8)
{
    const size_t length = strlen(utf8);
    if (IsWellFormedUTF8(utf8)) {
        NSString* s = [[NSString alloc] initWithBytes:utf8 length:length encoding:NSUTF8StringEncoding];
        if (s)
            return s;
        s = [[NSString alloc] initWithUTF8String:utf8];
        if (s)
            return s;
    }
    // keep what decodes: the well-formed start of the text
    char16_t* units = (char16_t*)malloc((length + 1) * sizeof(char16_t));
    if (!units)
        return nil;
    LCopyUnicodeFromUTF8(units, utf8, length + 1);
    NSString* s = [[NSString alloc] initWithCharacters:(const unichar*)units length:lstrlen(units)];
    free(units);
    return s;
}

}  // namespace LCFStringImpl

bool LCFString::SetString(const char* utf8)
{
    Release();
    if (!utf8)
        return false;
    ref = (const void*)LCFStringImpl::NewStringFromUTF8(utf8);
    return ref != nullptr;
}

void LCFString::Release()
{
    if (ref)
        [(NSString*)ref release];
    ref = nullptr;
}

void LCFString::Adopt(const void* retainedString)
{
    if (retainedString && retainedString == ref) {
        [(NSString*)retainedString release];  // the caller's retain; ours stays
        return;
    }
    Release();
    ref = retainedString;
}

void LCFString::SetNSString(NSString* s)
{
    [s retain];
    Release();
    ref = (const void*)s;
}

bool LCFString::GetString(LStringLongTemplate<char>& out) const
{
    NSString* s = (NSString*)ref;
    const size_t units = s ? (size_t)[s length] : 0;
    if (!out.GrowToSize(6 * units + 1))
        return false;
    out.data[0] = 0;
    out.length = 0;
    if (!s)
        return true;
    if (![s getCString:out.data maxLength:out.capacity encoding:NSUTF8StringEncoding]) {
        // lone surrogates have no UTF-8 form: convert unit by unit (they become U+FFFD)
        char16_t* buffer = (char16_t*)malloc((units + 1) * sizeof(char16_t));
        if (!buffer)
            return false;
        [s getCharacters:(unichar*)buffer range:NSMakeRange(0, units)];
        buffer[units] = 0;
        LCopyUTF8FromUnicode(out.data, buffer, out.capacity);
        free(buffer);
    }
    out.length = strlen(out.data);
    return true;
}

bool LCFString::GetString(char* out, size_t size) const
{
    if (!out || size == 0)
        return false;
    LStringLongTemplate<char> text;
    if (!GetString(text)) {
        out[0] = 0;
        return false;
    }
    utf8strlcpy(out, text.c_str(), size);
    return true;
}

char* LCharsetsLowerCase(char* text)
{
    if (!text || !*text)
        return text;
    const size_t room = strlen(text) + 1;  // never write past the text we were given
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    LCFString source(text);
    if (!source.IsNull() && LCFStringImpl::IsWellFormedUTF8(text)) {
        NSMutableString* lower = [[source.GetNSString() lowercaseString] mutableCopy];
        LCFString result;
        result.Adopt((const void*)lower);
        LStringLongTemplate<char> utf8;
        if (result.GetString(utf8))
            utf8strlcpy(text, utf8.c_str(), room < 260 ? room : 260);
    }
    [pool release];
    return text;
}

NSString* LMacNSStringFromString(const char* utf8)
{
    if (!utf8)
        return @"";
    if (LCFStringImpl::IsWellFormedUTF8(utf8)) {
        NSString* s = [NSString stringWithUTF8String:utf8];
        if (s)
            return s;
    }
    // 1. the text cut at 259 bytes without its trailing run of bytes from 0x80 up
    char cut[260];
    size_t n = strlen(utf8);
    if (n > 259)
        n = 259;
    memcpy(cut, utf8, n);
    cut[n] = 0;
    size_t kept = n;
    while (kept > 0 && (unsigned char)cut[kept - 1] >= 0x80)
        --kept;
    cut[kept] = 0;
    if (kept > 0 && LCFStringImpl::IsWellFormedUTF8(cut)) {
        NSString* s = [NSString stringWithUTF8String:cut];
        if (s)
            return s;
    }
    // 2. the whole text read as Mac OS Roman, 3. the cut copy read so
    NSString* s = [[[NSString alloc] initWithBytes:utf8
                                            length:strlen(utf8)
                                          encoding:NSMacOSRomanStringEncoding] autorelease];
    if (s)
        return s;
    cut[n] = 0;
    memcpy(cut, utf8, n);
    s = [[[NSString alloc] initWithBytes:cut length:n encoding:NSMacOSRomanStringEncoding] autorelease];
    if (s)
        return s;
    return @"";
}
