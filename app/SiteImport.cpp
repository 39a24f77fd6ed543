/*
 * Reads "Key:value" lines into one reusable record and stores that record when the next "Label"
 * line or the end of the input shows that it is finished. SiteImportFile opens, checks and locks
 * the file, SiteImportRead splits the lines, and SiteImportStoreRecord validates, asks about
 * duplicates and writes. A record that fails marks the import incomplete but does not stop the
 * ones after it, while one the user declines to overwrite leaves the result unchanged.
 */
#include "SiteImport.h"

#include <fcntl.h>
#include <stddef.h>
#include <string.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "LFtpAccountStore.h"
#include "foundation/LReadFileBuffered.h"
#include "foundation/LSettingsRecord.h"
#include "foundation/LUnicode.h"

namespace {

// A key and a value of 259 characters each fit in one line.
const size_t kLineSize = 520;

// Label and server become components of the store path, where a separator would add a level.
bool HoldsSeparator(const char* text)
{
    return strchr(text, '/') || strchr(text, '\\');
}

// Only an exact "1" switches a flag on; an empty or missing value, or a text such as "yes", is
// stored as "0".
const char* StoredFlag(const char* text)
{
    return strcmp(text, "1") == 0 ? "1" : "0";
}

}  // namespace

void LSiteImportRecord::Clear()
{
    // Zeroing the whole object is valid because it holds nothing but char arrays, and it makes
    // each of them an empty string.
    memset(this, 0, sizeof(*this));
}

void LSiteImportRecord::Take(const char* key, const char* value)
{
    static const struct {
        const char* key;
        size_t offset;
    } known[] = {
        {"Label", offsetof(LSiteImportRecord, label)},
        {"Server", offsetof(LSiteImportRecord, server)},
        {"Username", offsetof(LSiteImportRecord, userName)},
        {"Password", offsetof(LSiteImportRecord, password)},
        {"RemP", offsetof(LSiteImportRecord, remP)},
        {"Directory", offsetof(LSiteImportRecord, directory)},
        {"LocalDirectory", offsetof(LSiteImportRecord, localDirectory)},
        {"UseExplicitSSL", offsetof(LSiteImportRecord, useExplicitSSL)},
        {"UseImplicitSSL", offsetof(LSiteImportRecord, useImplicitSSL)},
        {"UseSFTP", offsetof(LSiteImportRecord, useSFTP)},
        {"UseRecentLocal", offsetof(LSiteImportRecord, useRecentLocal)},
        {"UseRecentRemote", offsetof(LSiteImportRecord, useRecentRemote)},
        {"Domain", offsetof(LSiteImportRecord, domain)},
    };
    for (const auto& k : known)
        if (strcmp(key, k.key) == 0) {
            // One bound serves all the fields because each array is 260 bytes; a new field must
            // keep that size. A longer value is cut, and a repeated key overwrites the earlier
            // value.
            utf8strlcpy(reinterpret_cast<char*>(this) + k.offset, value, 260);
            return;
        }
}

bool LSiteImportRecord::IsComplete() const
{
    return label[0] && server[0] && userName[0] && !HoldsSeparator(label) && !HoldsSeparator(server);
}

int SiteImportStoreRecord(const LSiteImportRecord& r, LSiteImportQuestions& questions)
{
    if (!r.IsComplete())
        return -1;
    // Domain "OFFICE" with user "anna" becomes "OFFICE/anna", and this joined name is also the one
    // used to look for an existing record.
    std::string user = r.domain[0] ? std::string(r.domain) + "/" + r.userName : std::string(r.userName);
    // Labels are one site whatever their letter case: a record joins the label as stored.
    std::string label = r.label;
    std::vector<std::string> labels;
    LFtpAccountSubRecords(LFTPACCOUNTS_PATH, labels);
    for (const std::string& stored : labels)
        if (strcasecmp(stored.c_str(), r.label) == 0) {
            // With "Work" stored, an imported "work" goes under "Work", so the lookup and the new
            // path both use the stored spelling.
            label = stored;
            break;
        }
    char serverPath[LSETTINGS_VALUE_SIZE], number[LSETTINGS_VALUE_SIZE];
    if (user.size() >= LSETTINGS_VALUE_SIZE || !LFtpAccountServerPath(serverPath, label.c_str(), r.server))
        return -1;
    char oldNumber[LSETTINGS_VALUE_SIZE] = "";
    // The question comes before anything is written, so declining leaves the store as it was. A
    // filled oldNumber later means that there is a record to replace.
    if (GetUserKey(label.c_str(), r.server, user.c_str(), oldNumber) && !questions.AskOverwrite(label.c_str()))
        return 0;
    // The new record is written beside the old one and takes its number only once complete, so a
    // failed write never costs the record it was to replace.
    LUserSettingsRecord record;
    if (!LFtpAccountFreeNumber(serverPath, number) || !record.SetKeyPath(serverPath, number))
        return -1;
    // The chain stops at the first write that fails, and the clean-up below then removes the
    // partial record.
    bool ok = record.SetString("Server", r.server);
    ok = ok && record.SetString("UserName", user.c_str());
    ok = ok && record.SetPassword("Password", r.password);
    ok = ok && record.SetString("UseRecentRemote", StoredFlag(r.useRecentRemote));
    ok = ok && record.SetString("Directory", r.directory);
    ok = ok && record.SetString("UseRecentLocal", StoredFlag(r.useRecentLocal));
    ok = ok && record.SetString("LocalDirectory", r.localDirectory);
    ok = ok && record.SetString("UseExplicitSSL", StoredFlag(r.useExplicitSSL));
    ok = ok && record.SetString("UseImplicitSSL", StoredFlag(r.useImplicitSSL));
    ok = ok && record.SetString("UseSFTP", StoredFlag(r.useSFTP));
    ok = ok && record.SetString("RemP", StoredFlag(r.remP));
    if (ok && oldNumber[0]) {
        LUserSettingsRecord old;
        // The old record must go first, since the new one is to take over its number. If it cannot
        // be deleted, the new record is dropped instead.
        ok = old.SetKeyPath(serverPath, oldNumber) && old.DeleteRecord();
        if (ok)
            record.SetPrimaryKey(oldNumber);  // when refused, the record stays under its new number
    }
    if (!ok) {
        record.DeleteRecord();
        return -1;
    }
    return 1;
}

LSiteImportResult SiteImportRead(int fd, LSiteImportQuestions& questions)
{
    LSiteImportResult result;
    LSiteImportRecord record;
    record.Clear();
    bool pending = false;
    auto store = [&]() {
        int stored = SiteImportStoreRecord(record, questions);
        if (stored > 0)
            result.stored++;
        else if (stored < 0)
            result.complete = false;
    };
    LReadFileBuffered reader(fd);
    char line[kLineSize];
    while (reader.ReadLine(line, sizeof(line))) {
        // Only the first colon splits the line, so "Server:ftp.example.com:2121" keeps its port in
        // the value. A line without a colon is a key with an empty value.
        char* colon = strchr(line, ':');
        const char* value = "";
        if (colon) {
            *colon = 0;
            value = colon + 1;
        }
        char key[LSETTINGS_VALUE_SIZE];
        utf8strlcpy(key, line, sizeof(key));
        if (strcmp(key, "Label") == 0) {
            if (pending)
                store();
            // Clearing keeps fields of the previous site out of this one, and also drops lines
            // that came before the first label. It has to precede Take, which then fills in the
            // new label.
            record.Clear();
            pending = true;
            result.foundLabel = true;
        }
        record.Take(key, value);
    }
    // The last record has no following "Label" line to trigger its storing.
    if (pending)
        store();
    memset(&record, 0, sizeof(record));
    return result;
}

LSiteImportResult SiteImportFile(const char* path, LSiteImportQuestions& questions)
{
    // Not waiting on a named pipe or device either: only a regular file is read.
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // The default result has no label found and nothing stored, which the caller sees as a file
    // without sites.
    if (fd < 0)
        return LSiteImportResult();
    struct stat st;
    // The check is made on the open descriptor, so it applies to the very file that will be read.
    // A conflicting lock held elsewhere fails at once instead of waiting.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flock(fd, LOCK_SH | LOCK_NB) != 0) {
        close(fd);
        return LSiteImportResult();
    }
    LSiteImportResult result = SiteImportRead(fd, questions);
    // SiteImportRead leaves the descriptor open; closing it here also releases the shared lock.
    close(fd);
    return result;
}
