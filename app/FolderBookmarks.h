// Folder bookmarks of a site: the fields "0", "1", ... (no gaps, no path twice) of the record
// FTPAccounts/<label>/<server>/<user key>/LocalBookmarks/ or .../RemoteBookmarks/.
//
// Bookmarks belong to the current site (Settings/Current, CurrentServer, CurrentUser). Without a
// stored current site, and for a quick connection, there are none: they are neither read nor
// written, so no empty-named site is ever made.
#pragma once

#include <string>
#include <vector>

#include "foundation/LSettingsRecord.h"

#define LFTP_QUICK_CONNECTION_LABEL "Quick Connection"

// out = the bookmark record of that site's side; the user key "" counts as "0". False when label
// or server cannot name a record.
bool GetBookmarkRecord(LUserSettingsRecord& out, const char* label, const char* server, const char* userKey,
                       bool local);

enum LBookmarkSiteState {
    LBOOKMARK_SITE_OK,
    LBOOKMARK_NO_SITE,           // no current site, or its record does not exist
    LBOOKMARK_QUICK_CONNECTION,  // "You cannot add bookmarks to Quick Connect sites"
};
// out = the current site's bookmark record of that side.
LBookmarkSiteState LBookmarksCurrentRecord(LUserSettingsRecord& out, bool local);

// The stored bookmarks in field order.
void LBookmarksRead(const LUserSettingsRecord& record, std::vector<std::string>& out);
// Stores paths as the fields "0", "1", ... and removes the fields after them. False when a write
// failed.
bool LBookmarksWrite(LUserSettingsRecord& record, const std::vector<std::string>& paths);

enum LAddBookmarkResult {
    LBOOKMARK_ADDED,
    LBOOKMARK_ALREADY_STORED,
    LBOOKMARK_REFUSED_QUICK_CONNECTION,
    LBOOKMARK_REFUSED_NO_SITE,
    LBOOKMARK_FAILED,
};
// AddBookmark: stores path in the first free field of the current site's side unless a field
// holds exactly that path.
LAddBookmarkResult AddBookmark(const char* path, bool local);

// DeleteBookmark: drops the bookmarks whose row (field number) is marked in selected and stores
// the rest again as "0", "1", ... in their order.
bool DeleteBookmarks(LUserSettingsRecord& record, const std::vector<bool>& selected);

// _RemoveBookMarksOfDeletedItems: drops the current site's bookmarks of that side that equal one
// of the deleted paths exactly (a bookmark below a deleted folder stays) and re-packs the rest.
bool LBookmarksRemoveDeletedItems(bool local, const std::vector<std::string>& deletedPaths);
