// LPlist: an editable property-list dictionary with string keys, read from and written to
// property-list files. The values are platform objects (GNUstep Foundation: strings, numbers,
// dates, data, arrays, dictionaries) as the file holds them, seen from plain C++ as opaque
// LPlistValue references. The header is usable from plain C++ and from Objective-C++.
// One thread at a time.
#pragma once

#include <stddef.h>

#include "foundation/LStringLongTemplate.h"

#ifdef __OBJC__
@class NSMutableDictionary;
#endif

// A platform object reference (an NSObject*).
typedef const void* LPlistValue;

class LPlist {
public:
    // An empty dictionary.
    LPlist();
    // A mutable copy of other's dictionary.
    LPlist(const LPlist& other);
    LPlist& operator=(const LPlist& other);
    ~LPlist();

    // Reads a property-list file (XML or binary) whose top level is a dictionary and holds a
    // mutable copy of it. False, with the held dictionary unchanged, when the file is missing,
    // unreadable or not a dictionary.
    bool CreateFromFile(const char* path);
    // Writes the dictionary as an XML property list, replacing path in one step (a temporary
    // file renamed over it). True when written.
    bool WriteToFile(const char* path) const;

    bool TestKeyExists(const char* key) const;
    // The value of key, borrowed from the dictionary (valid until the key is changed). False,
    // with value untouched, when key is absent.
    bool GetValue(const char* key, LPlistValue& value) const;

    // A new platform string of the UTF-8 text, owned by the caller (ReleaseValue). False when
    // the text is null or not UTF-8.
    static bool ConvertToValue(const char* text, LPlistValue& value);
    // The UTF-8 text of a string value. False (out unchanged) for a value of another type.
    static bool ConvertFromValue(LStringLongTemplate<char>& out, LPlistValue value);
    // The same into a 260-byte buffer, cut at 259 bytes between characters.
    static bool ConvertFromValue(char* out, LPlistValue value);
    // Releases a value made by ConvertToValue (null does nothing).
    static void ReleaseValue(LPlistValue value);

    // Stores under key an array: for LStringLongTemplate<char> one string per item made by
    // ConvertToValue (an item that cannot be converted is left out); for LPlist a mutable copy
    // of each item's dictionary. True when stored.
    template <class T>
    bool SetValue(const char* key, const T* items, size_t count);

    // The held dictionary (an NSMutableDictionary*), owned by this object.
    const void* GetDictionaryRef() const { return dictionary; }
#ifdef __OBJC__
    NSMutableDictionary* GetNSDictionary() const
    {
        return (NSMutableDictionary*)dictionary;
    }
#endif

private:
    void* dictionary;
};

template <>
bool LPlist::SetValue<LStringLongTemplate<char>>(const char* key, const LStringLongTemplate<char>* items, size_t count);
template <>
bool LPlist::SetValue<LPlist>(const char* key, const LPlist* items, size_t count);
