// The platform preferences store: string values under string keys, one store per application
// identifier for the current user, kept in
//   $XDG_CONFIG_HOME (else ~/.config) + "/ravelin-ftp/" + identifier + ".plist"
// (folder 0700, file 0600; format: LPreferencesPlistCodec.h).
//
// Every change is written through at once: under an exclusive flock on "<file>.lock" the store
// re-reads the file when another process replaced it, applies the change, writes "<file>.new",
// fsyncs it, renames it over the file and fsyncs the folder. A crash or a full disk leaves either
// the old or the new file, never a part; two processes writing at once never lose a key.
// Reads re-read the file when another process replaced it since the last look.
//
// A file that cannot be parsed is never half-read and never overwritten: it is renamed to
// "<file>.damaged-YYYYMMDD-HHMMSS[-n]", reported through the report handler, and the store starts
// empty. A file that exists but cannot be read (or set aside) leaves the store empty and
// refuses every change, so that nothing replaces it.
//
// Thread-safe; objects returned by Open live until the process ends.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

class LPreferencesStore {
public:
    // The identifier of the program's own store.
    static const char* const kApplicationIdentifier;  // "com.tarvosoftware.ravelinftp"

    // The store of identifier under the current environment's configuration folder. Null for an
    // identifier that cannot name a file there (empty, containing '/', beginning with '.', or
    // longer than 200 bytes).
    static LPreferencesStore* Open(const char* identifier);

    // "$XDG_CONFIG_HOME/ravelin-ftp" (an absolute XDG_CONFIG_HOME only), else "$HOME/.config/ravelin-ftp".
    static bool GetFolderPath(std::string& out);
    // The file of identifier; false as for Open.
    static bool GetFilePath(const char* identifier, std::string& out);
    // True when identifier's store file exists (whether or not it has been opened).
    static bool TestStoreFileExists(const char* identifier);

    // Receives one line of text per problem (damaged or unreadable file, failed write). Never
    // given keys or values. Default (null): the text goes to stderr.
    typedef void (*ReportHandler)(const char* message);
    static void SetReportHandler(ReportHandler handler);

    const std::string& GetPath() const { return path; }

    // Reading. Each call first looks whether another process replaced the file.
    bool GetValue(const char* key, std::string& out);
    bool TestKeyExists(const char* key);
    // Every key, in byte order.
    void CopyKeyList(std::vector<std::string>& out);
    // Every key that begins with prefix (compared exactly), in byte order.
    void CopyKeysWithPrefix(const char* prefix, std::vector<std::string>& out);
    // True when some key begins with prefix (compared exactly).
    bool TestKeyWithPrefixExists(const char* prefix);
    // Every key and value.
    void CopyAll(std::vector<std::pair<std::string, std::string>>& out);
    // The distinct non-empty first components (up to the next '/') of the keys that begin with
    // prefix, in ChildNameLess order.
    void CopyChildNames(const char* prefix, std::vector<std::string>& out);
    // The first child name of prefix after previous in ChildNameLess order (the first of all for
    // an empty previous); false when there is none. Cached per store version, so a walk over n
    // names costs n binary searches.
    bool GetNextChildName(const char* prefix, const char* previous, std::string& out);
    // ASCII letters compared without case; names equal that way are ordered by their bytes, so
    // that names differing only in case are distinct and keep a fixed order.
    static bool ChildNameLess(const std::string& a, const std::string& b);

    // Changes; each is one atomic write. False when nothing could be written (the store then
    // still holds what the file holds).
    bool SetValue(const char* key, const char* value);
    bool SetValues(const std::vector<std::pair<std::string, std::string>>& values);
    // Stores set and removes remove (missing keys are no error) in one write.
    bool Update(const std::vector<std::pair<std::string, std::string>>& set, const std::vector<std::string>& remove);
    // True also when the key was missing.
    bool RemoveValue(const char* key);
    // Removes every key that begins with prefix (exactly); removed = how many (may be null).
    // Nothing is written when nothing matched.
    bool RemoveKeysWithPrefix(const char* prefix, size_t* removed);
    // Moves every key K that begins with fromPrefix to toPrefix + the rest of K. The key equal
    // to fromPrefix itself (a marker) gets the value markerValue when that is not null. Refused
    // (false, nothing changed) when any key begins with toPrefix, when either prefix begins with
    // the other, or when nothing begins with fromPrefix.
    bool MoveKeysWithPrefix(const char* fromPrefix, const char* toPrefix, const char* markerValue);

    // Re-reads the file when another process replaced it.
    void Synchronize();

    // Counts content changes seen by this object (own writes and re-reads).
    uint64_t GetVersion();

    struct Impl;  // internal

private:
    explicit LPreferencesStore(const std::string& filePath);
    ~LPreferencesStore();
    friend struct LPreferencesStoreRegistry;

    Impl* impl;
    std::string path;

    LPreferencesStore(const LPreferencesStore&) = delete;
    LPreferencesStore& operator=(const LPreferencesStore&) = delete;
};
