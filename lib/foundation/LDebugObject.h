// LDebugObject: the empty base of the library's value types (strings, list items).
// Its constructor, destructor and DebugTestObjectExists() do nothing; it adds no size to a derived class.
#pragma once

class LDebugObject {
public:
    LDebugObject() {}
    ~LDebugObject() {}
    void DebugTestObjectExists() const {}
};
