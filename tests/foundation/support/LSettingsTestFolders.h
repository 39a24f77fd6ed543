// Test fixture: a private temporary home for settings tests. XDG_CONFIG_HOME, XDG_DATA_HOME and
// HOME point into a fresh folder for each test and are restored afterwards.
#pragma once

#include <gtest/gtest.h>

#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

// Redirects the three environment variables to paths under a new temporary folder, so settings
// code that reads them works there and not in the user's own home. SetUp remembers the old values
// before it replaces them, and TearDown puts them back before deleting the folder. The environment
// belongs to the whole process, so code that read a variable before SetUp does not see the change.
// The static helpers take full paths, usually built from config, data, home or StoreFile.
class LSettingsTestFolders : public ::testing::Test {
protected:
    std::string root, config, data, home;

    void SetUp() override
    {
        char pattern[] = "/tmp/ravelin-settings-test-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        root = pattern;
        config = root + "/config";
        data = root + "/data";
        home = root + "/home";
        // Only home is created. The config and data paths do not exist yet when a test begins.
        mkdir(home.c_str(), 0700);
        Save("XDG_CONFIG_HOME", savedConfig, hadConfig);
        Save("XDG_DATA_HOME", savedData, hadData);
        Save("HOME", savedHome, hadHome);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        setenv("HOME", home.c_str(), 1);
    }

    void TearDown() override
    {
        Restore("XDG_CONFIG_HOME", savedConfig, hadConfig);
        Restore("XDG_DATA_HOME", savedData, hadData);
        Restore("HOME", savedHome, hadHome);
        if (!root.empty())
            nftw(root.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
    }

    // The program's own store file under this test's folders.
    std::string StoreFile(const char* identifier = "com.tarvosoftware.ravelinftp") const
    {
        // This only builds the path. The folders in it must be made before WriteFile can create
        // the file.
        return config + "/ravelin-ftp/" + identifier + ".plist";
    }

    static std::string ReadFile(const std::string& path)
    {
        std::string text;
        FILE* f = fopen(path.c_str(), "rb");
        // A file that cannot be opened gives the same empty text as an empty file.
        if (!f)
            return text;
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0)
            text.append(buffer, n);
        fclose(f);
        return text;
    }

    static void WriteFile(const std::string& path, const std::string& text)
    {
        // An existing file is emptied first. A missing parent folder makes the open fail, so call
        // MakeFolders for it beforehand.
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(nullptr, f) << path;
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }

    static void MakeFolders(const std::string& path)
    {
        // Makes each parent before its child: for "/a/b" it stops at i = 2 for "/a" and at i = 4
        // for "/a/b". Starting at 1 skips the leading slash. For a folder that exists already
        // mkdir just fails, and the loop goes on.
        for (size_t i = 1; i <= path.size(); i++)
            if (i == path.size() || path[i] == '/')
                mkdir(path.substr(0, i).c_str(), 0700);
    }

private:
    std::string savedConfig, savedData, savedHome;
    // These tell a variable that was unset from one that was set to an empty string, since both
    // are saved as "".
    bool hadConfig = false, hadData = false, hadHome = false;

    static void Save(const char* name, std::string& value, bool& had)
    {
        const char* v = getenv(name);
        had = v != nullptr;
        // The text is copied because the pointer from getenv may stop being valid once setenv
        // changes the variable.
        value = v ? v : "";
    }
    static void Restore(const char* name, const std::string& value, bool had)
    {
        if (had)
            setenv(name, value.c_str(), 1);
        else
            unsetenv(name);
    }
    static int RemoveOne(const char* path, const struct stat*, int, struct FTW*)
    {
        chmod(path, 0700);
        remove(path);
        return 0;
    }
};
