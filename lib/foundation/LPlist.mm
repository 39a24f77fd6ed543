// LPlist over GNUstep Foundation: NSMutableDictionary and NSPropertyListSerialization.
#include "foundation/LPlist.h"

#import <Foundation/Foundation.h>

#include "foundation/LUnicode.h"

static NSString* LPlistKey(const char* key)
{
    return key ? [NSString stringWithUTF8String:key] : nil;
}

LPlist::LPlist() : dictionary([[NSMutableDictionary alloc] init]) {}

LPlist::LPlist(const LPlist& other) : dictionary(nullptr)
{
    @autoreleasepool {
        dictionary = [other.GetNSDictionary() mutableCopy];
        if (!dictionary)
            dictionary = [[NSMutableDictionary alloc] init];
    }
}

LPlist& LPlist::operator=(const LPlist& other)
{
    if (this == &other)
        return *this;
    @autoreleasepool {
        NSMutableDictionary* copy = [other.GetNSDictionary() mutableCopy];
        if (copy) {
            [GetNSDictionary() release];
            dictionary = copy;
        }
    }
    return *this;
}

LPlist::~LPlist()
{
    [GetNSDictionary() release];
}

bool LPlist::CreateFromFile(const char* path)
{
    if (!path || !*path)
        return false;
    @autoreleasepool {
        NSString* file = [NSString stringWithUTF8String:path];
        NSData* data = file ? [NSData dataWithContentsOfFile:file] : nil;
        if (!data)
            return false;
        NSError* error = nil;
        id list = [NSPropertyListSerialization propertyListWithData:data
                                                            options:NSPropertyListMutableContainersAndLeaves
                                                             format:NULL
                                                              error:&error];
        if (![list isKindOfClass:[NSDictionary class]])
            return false;
        NSMutableDictionary* copy = [list mutableCopy];
        if (!copy)
            return false;
        [GetNSDictionary() release];
        dictionary = copy;
        return true;
    }
}

bool LPlist::WriteToFile(const char* path) const
{
    if (!path || !*path)
        return false;
    @autoreleasepool {
        NSString* file = [NSString stringWithUTF8String:path];
        if (!file)
            return false;
        NSError* error = nil;
        NSData* data = [NSPropertyListSerialization dataWithPropertyList:GetNSDictionary()
                                                                  format:NSPropertyListXMLFormat_v1_0
                                                                 options:0
                                                                   error:&error];
        return data && [data writeToFile:file atomically:YES];
    }
}

bool LPlist::TestKeyExists(const char* key) const
{
    @autoreleasepool {
        NSString* k = LPlistKey(key);
        return k && [GetNSDictionary() objectForKey:k] != nil;
    }
}

bool LPlist::GetValue(const char* key, LPlistValue& value) const
{
    @autoreleasepool {
        NSString* k = LPlistKey(key);
        id found = k ? [GetNSDictionary() objectForKey:k] : nil;
        if (!found)
            return false;
        value = (LPlistValue)found;
        return true;
    }
}

bool LPlist::ConvertToValue(const char* text, LPlistValue& value)
{
    if (!text)
        return false;
    NSString* s = [[NSString alloc] initWithUTF8String:text];
    if (!s)
        return false;
    value = (LPlistValue)s;
    return true;
}

bool LPlist::ConvertFromValue(LStringLongTemplate<char>& out, LPlistValue value)
{
    id object = (id)value;
    if (!object || ![object isKindOfClass:[NSString class]])
        return false;
    @autoreleasepool {
        const char* utf8 = [(NSString*)object UTF8String];
        if (!utf8)
            return false;
        out = utf8;
        return out.data != nullptr;
    }
}

bool LPlist::ConvertFromValue(char* out, LPlistValue value)
{
    if (!out)
        return false;
    LStringLongTemplate<char> text;
    if (!ConvertFromValue(text, value))
        return false;
    utf8strlcpy(out, text.c_str(), 260);
    return true;
}

void LPlist::ReleaseValue(LPlistValue value)
{
    [(id)value release];
}

template <>
bool LPlist::SetValue<LStringLongTemplate<char>>(const char* key, const LStringLongTemplate<char>* items, size_t count)
{
    @autoreleasepool {
        NSString* k = LPlistKey(key);
        if (!k || (count > 0 && !items))
            return false;
        NSMutableArray* array = [NSMutableArray arrayWithCapacity:count];
        for (size_t i = 0; i < count; ++i) {
            LPlistValue value = nullptr;
            if (!ConvertToValue(items[i].c_str(), value))
                continue;
            [array addObject:(id)value];
            ReleaseValue(value);
        }
        [GetNSDictionary() setObject:array forKey:k];
        return true;
    }
}

template <>
bool LPlist::SetValue<LPlist>(const char* key, const LPlist* items, size_t count)
{
    @autoreleasepool {
        NSString* k = LPlistKey(key);
        if (!k || (count > 0 && !items))
            return false;
        NSMutableArray* array = [NSMutableArray arrayWithCapacity:count];
        for (size_t i = 0; i < count; ++i) {
            NSMutableDictionary* copy = [items[i].GetNSDictionary() mutableCopy];
            if (!copy)
                continue;
            [array addObject:copy];
            [copy release];
        }
        [GetNSDictionary() setObject:array forKey:k];
        return true;
    }
}
