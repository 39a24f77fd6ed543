// The site export file: UTF-8 text of CR LF lines "Key:value", twelve lines per record beginning
// with its "Label" line; passwords are never written.
#pragma once

#include <string>
#include <vector>

#include "foundation/LStringLongTemplate.h"

struct LFtpSiteEntry;

// Appends the twelve lines of one stored record. False when memory ran out.
bool SiteExportAppendRecord(LStringLongTemplate<char>& text, const LFtpSiteEntry& site);

// out = the blocks of every record of every label named in labels (compared exactly), labels and
// records in the store's enumeration order. False when memory ran out.
bool SiteExportBuildText(const std::vector<std::string>& labels, LStringLongTemplate<char>& out);

// Writes those blocks to path through LSaveTextAsUTF8: the file holds the whole text, or, on
// failure (false), stays exactly as it was.
bool SiteExportWriteFile(const char* path, const std::vector<std::string>& labels);
