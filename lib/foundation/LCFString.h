// LCFString: holds one platform string (an NSString*, GNUstep's Foundation) behind the CF-style name.
// The reference may be null; it is released when replaced or destroyed. The header is usable from
// plain C++: there the reference is an opaque pointer; Objective-C++ files get NSString* accessors.
// Not copyable. One thread at a time.
#pragma once

#include "foundation/LStringLongTemplate.h"

#include <cstddef>

#ifdef __OBJC__
@class NSString;
#endif

class LCFString {
public:
    LCFString() {}
    // Builds the platform string of a UTF-8 text (see SetString).
    explicit LCFString(const char* utf8) { SetString(utf8); }
    ~LCFString() { Release(); }
    LCFString(const LCFString&) = delete;
    LCFString& operator=(const LCFString&) = delete;

    // Releases the held string and builds one from the UTF-8 bytes. When the platform refuses them,
    // builds one from the text as a terminated UTF-8 string; when that fails too, converts with
    // LCopyUnicodeFromUTF8 (which keeps the well-formed start) and builds it from the UTF-16 units.
    // A null text leaves the reference null. Returns true when a string is held.
    bool SetString(const char* utf8);

    // The UTF-8 form of the held string in out (grown to 6 * length + 1 bytes); a null reference
    // gives "". False when memory runs out.
    bool GetString(LStringLongTemplate<char>& out) const;
    // The same copied with utf8strlcpy into size bytes (a 260-byte buffer gets at most 259 bytes of
    // whole characters). False when out is null or size is 0.
    bool GetString(char* out, size_t size) const;

    bool IsNull() const { return ref == nullptr; }
    // Releases the held string; the reference becomes null.
    void Release();
    // The held reference (an NSString*), still owned by this object.
    const void* GetRef() const { return ref; }
    // Takes over a reference the caller owns (already retained): the caller's retain becomes ours and
    // the old reference is released.
    void Adopt(const void* retainedString);

#ifdef __OBJC__
    NSString* GetNSString() const
    {
        return (NSString*)ref;
    }
    // Holds s (retained here); nil makes the reference null.
    void SetNSString(NSString* s);
#endif

private:
    const void* ref = nullptr;
};

// Lower-cases a UTF-8 text in place with the platform's Unicode case mapping and writes the result
// back as UTF-8 of at most 259 bytes, and never longer than the text was (the buffer holds at least
// that). Invalid UTF-8 is left unchanged. Returns text.
char* LCharsetsLowerCase(char* text);

#ifdef __OBJC__
// The platform's string of a UTF-8 text (autoreleased). A null text gives the empty string. For text
// that is not valid UTF-8: a copy cut at 259 bytes without its trailing run of bytes from 0x80 up
// (when something is left), then the whole text in Mac OS Roman, then the cut copy in Mac OS Roman,
// then the empty string.
NSString* LMacNSStringFromString(const char* utf8);
#endif
