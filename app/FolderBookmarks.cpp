/*
 * Keeps bookmarks as numbered fields of a settings record that is looked up from the stored
 * current label, server and user. Adding appends one field, while removing reads the list, filters
 * it in memory and writes it back. Reading stops at the first absent number, so removal has to
 * re-pack the survivors: a hole would hide everything after it.
 */
#include "FolderBookmarks.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "LFTPAccountSettings.h"
#include "LFtpAccountStore.h"

namespace {

void FieldName(char* out, size_t n)
{
    snprintf(out, 16, "%zu", n);
}

}  // namespace

bool GetBookmarkRecord(LUserSettingsRecord& out, const char* label, const char* server, const char* userKey,
                       bool local)
{
    char path[LSETTINGS_VALUE_SIZE];
    const char* key = userKey && userKey[0] ? userKey : "0";
    if (!LFtpAccountRecordPath(path, label, server, key)) {
        out.SetKeyPath(nullptr);
        return false;
    }
    return out.SetKeyPath(path, local ? "LocalBookmarks" : "RemoteBookmarks");
}

LBookmarkSiteState LBookmarksCurrentRecord(LUserSettingsRecord& out, bool local)
{
    // Drops an earlier binding first, because the early returns below leave out as it is here.
    out.SetKeyPath(nullptr);
    char label[LSETTINGS_VALUE_SIZE], server[LSETTINGS_VALUE_SIZE], user[LSETTINGS_VALUE_SIZE];
    LUserSettingGetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_LABEL, "", label);
    // Tested before server and user are looked at, so a quick connection gets its own answer even
    // when those are empty.
    if (strcmp(label, LFTP_QUICK_CONNECTION_LABEL) == 0)
        return LBOOKMARK_QUICK_CONNECTION;
    LUserSettingGetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_SERVER, "", server);
    LUserSettingGetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_USER, "", user);
    char userKey[LSETTINGS_VALUE_SIZE];
    if (!label[0] || !server[0] || !GetUserKey(label, server, user, userKey))
        return LBOOKMARK_NO_SITE;
    return GetBookmarkRecord(out, label, server, userKey, local) ? LBOOKMARK_SITE_OK : LBOOKMARK_NO_SITE;
}

void LBookmarksRead(const LUserSettingsRecord& record, std::vector<std::string>& out)
{
    out.clear();
    if (!record.IsValid())
        return;
    for (size_t n = 0;; n++) {
        char field[16], value[LSETTINGS_VALUE_SIZE];
        FieldName(field, n);
        if (!record.GetString(field, value))
            return;
        out.push_back(value);
    }
}

bool LBookmarksWrite(LUserSettingsRecord& record, const std::vector<std::string>& paths)
{
    if (!record.IsValid())
        return false;
    // The kept values first, then the fields past them, so an interrupted rewrite loses nothing.
    bool ok = true;
    for (size_t n = 0; n < paths.size(); n++) {
        char field[16];
        FieldName(field, n);
        // The call stands before "&& ok", so the remaining paths are still written after one
        // failure.
        ok = record.SetString(field, paths[n].c_str()) && ok;
    }
    // With 5 stored and 3 kept, fields 3 and 4 are deleted and the probe for field 5 ends the
    // loop.
    for (size_t n = paths.size();; n++) {
        char field[16];
        FieldName(field, n);
        if (!record.TestFieldExists(field))
            break;
        ok = record.DeleteField(field) && ok;
    }
    return ok;
}

LAddBookmarkResult AddBookmark(const char* path, bool local)
{
    LUserSettingsRecord record;
    switch (LBookmarksCurrentRecord(record, local)) {
    case LBOOKMARK_QUICK_CONNECTION:
        return LBOOKMARK_REFUSED_QUICK_CONNECTION;
    case LBOOKMARK_NO_SITE:
        return LBOOKMARK_REFUSED_NO_SITE;
    case LBOOKMARK_SITE_OK:
        break;
    }
    std::vector<std::string> paths;
    LBookmarksRead(record, paths);
    // The comparison is exact, so "/a" and "/a/" count as two bookmarks.
    if (std::find(paths.begin(), paths.end(), path) != paths.end())
        return LBOOKMARK_ALREADY_STORED;
    char field[16];
    // Reading stopped at the first absent field, so the count is also the first free number: three
    // bookmarks fill 0 to 2 and the new one becomes "3".
    FieldName(field, paths.size());
    return record.SetString(field, path) ? LBOOKMARK_ADDED : LBOOKMARK_FAILED;
}

bool DeleteBookmarks(LUserSettingsRecord& record, const std::vector<bool>& selected)
{
    std::vector<std::string> paths, kept;
    LBookmarksRead(record, paths);
    // Rows past the end of selected are kept, so a short vector deletes nothing it does not
    // mention.
    for (size_t n = 0; n < paths.size(); n++)
        if (n >= selected.size() || !selected[n])
            kept.push_back(paths[n]);
    return LBookmarksWrite(record, kept);
}

bool LBookmarksRemoveDeletedItems(bool local, const std::vector<std::string>& deletedPaths)
{
    LUserSettingsRecord record;
    if (LBookmarksCurrentRecord(record, local) != LBOOKMARK_SITE_OK)
        return false;
    std::vector<std::string> paths, kept;
    LBookmarksRead(record, paths);
    for (const std::string& p : paths)
        if (std::find(deletedPaths.begin(), deletedPaths.end(), p) == deletedPaths.end())
            kept.push_back(p);
    // Nothing matched: the record needs no rewrite, and that counts as success.
    if (kept.size() == paths.size())
        return true;
    return LBookmarksWrite(record, kept);
}
