// A private home for one web-services test: HOME, the settings store (XDG_CONFIG_HOME), the
// caches folder (XDG_CACHE_HOME) and the Downloads folder in a temporary folder removed after
// the test; a fixed clock and fixed random sources while it lives.
#pragma once

#include "services/LServicesSources.h"
#include "services/LSVariant.h"
#include "support/ScopedEnv.h"

#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

// Fixed sources of time and randomness that a test can steer. The service hooks take plain
// function pointers, so the state lives in statics. Each accessor returns a reference, so a test
// can write Seconds() += 60, and being inside inline functions the values are shared by all source
// files.
struct WebTestSources {
    static int64_t& Seconds()
    {
        static int64_t s = 1766102400;
        return s;
    }  // 2025-12-19 00:00 UTC
    static long& Microseconds()
    {
        static long us = 250000;
        return us;
    }
    static int& RandomValue()
    {
        static int v = 7;
        return v;
    }
    static int& RandomCalls()
    {
        static int n = 0;
        return n;
    }
    static unsigned char& ByteSeed()
    {
        static unsigned char b = 1;
        return b;
    }
    static void Clock(int64_t& s, long& us)
    {
        s = Seconds();
        us = Microseconds();
    }
    // Gives the same value until a test changes it, and counts the calls so that a test can check
    // how often it was asked.
    static int Random()
    {
        ++RandomCalls();
        return RandomValue();
    }
    static bool Bytes(void* out, size_t n)
    {
        // Every call starts again from the seed. With seed 1 the bytes are 1, 38, 75, 112 and so
        // on; the cast wraps at 256, so the eighth is 260 - 256 = 4.
        for (size_t i = 0; i < n; i++)
            ((unsigned char*)out)[i] = (unsigned char)(ByteSeed() + i * 37);
        return true;
    }
};

class WebTestHome {
public:
    // The variables are first set up with null because the folder's name is known only once
    // mkdtemp has run.
    WebTestHome() : home_("HOME", nullptr), config_("XDG_CONFIG_HOME", nullptr), cache_("XDG_CACHE_HOME", nullptr), data_("XDG_DATA_HOME", nullptr)
    {
        char pattern[] = "/tmp/ravelin-web-XXXXXX";
        path = mkdtemp(pattern) ? pattern : "";
        home_.Set(path.c_str());
        config_.Set((path + "/config").c_str());
        cache_.Set((path + "/cache").c_str());
        data_.Set((path + "/data").c_str());
        // Only Downloads is created; the config, cache and data folders are just named.
        mkdir((path + "/Downloads").c_str(), 0700);
        // The statics outlive each test, so values changed by an earlier test are set back here.
        WebTestSources::Seconds() = 1766102400;
        WebTestSources::Microseconds() = 250000;
        WebTestSources::RandomValue() = 7;
        WebTestSources::RandomCalls() = 0;
        LServicesSetClock(&WebTestSources::Clock);
        LServicesSetRandom(&WebTestSources::Random);
        LServicesSetRandomBytes(&WebTestSources::Bytes);
        LSVariantResetRandomBits();
    }
    ~WebTestHome()
    {
        LServicesSetClock(nullptr);
        LServicesSetRandom(nullptr);
        LServicesSetRandomBytes(nullptr);
        LSVariantResetRandomBits();
        // FTW_DEPTH visits contents before their folder, which remove needs to find empty.
        // FTW_PHYS does not follow links, so files outside the folder stay.
        nftw(
            path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    std::string path;

private:
    // Members are destroyed after the destructor's body, so these still exist while the folder is
    // being removed.
    ScopedEnv home_, config_, cache_, data_;
};
