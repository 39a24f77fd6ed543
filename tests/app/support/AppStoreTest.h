// Test fixture for the application's model: a private settings store (temporary HOME and XDG
// folders) with helpers to seed it with raw keys and read all of it back.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "LPreferencesStore.h"
#include "foundation/support/LSettingsTestFolders.h"

class AppStoreTest : public LSettingsTestFolders {
protected:
    typedef std::map<std::string, std::string> Keys;

    static LPreferencesStore* Store() { return LPreferencesStore::Open(LPreferencesStore::kApplicationIdentifier); }

    // Stores raw keys as an earlier version might have left them.
    static void Put(const Keys& keys)
    {
        std::vector<std::pair<std::string, std::string>> values(keys.begin(), keys.end());
        ASSERT_TRUE(Store()->SetValues(values));
    }

    static Keys All()
    {
        std::vector<std::pair<std::string, std::string>> values;
        Store()->CopyAll(values);
        return Keys(values.begin(), values.end());
    }

    // The keys under prefix, with the prefix cut off.
    static Keys Under(const std::string& prefix)
    {
        Keys out;
        for (const auto& kv : All())
            if (kv.first.compare(0, prefix.size(), prefix) == 0 && kv.first.size() > prefix.size())
                out[kv.first.substr(prefix.size())] = kv.second;
        return out;
    }

    static void SetCurrent(const char* label, const char* server, const char* user)
    {
        Put({{"Settings/Current", label}, {"Settings/CurrentServer", server}, {"Settings/CurrentUser", user}});
    }
};
