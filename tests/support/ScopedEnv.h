// Sets or removes an environment variable for a scope and restores the earlier state when the
// scope ends, also when an assertion leaves the test early.
#pragma once

#include <cstdlib>
#include <string>

class ScopedEnv {
public:
    // value nullptr removes the variable for the scope.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        const char* old = getenv(name);
        hadOld_ = old != nullptr;
        if (old) oldValue_ = old;
        Set(value);
    }
    ~ScopedEnv() { Set(hadOld_ ? oldValue_.c_str() : nullptr); }
    // Changes the value again within the scope.
    void Set(const char* value)
    {
        if (value)
            setenv(name_.c_str(), value, 1);
        else
            unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    bool hadOld_ = false;
    std::string oldValue_;
};
