/*
 * Builds the export text in memory and hands it to the file writer only when it is complete. The
 * chosen labels act as a filter over the full site list, and each matching site is read back from
 * its stored record. An append that fails is reported up through each level and stops the write.
 */
#include "SiteExport.h"

#include <set>

#include "LFtpSiteList.h"
#include "foundation/LSettingsRecord.h"
#include "foundation/LTextFile.h"

namespace {

bool AppendLine(LStringLongTemplate<char>& text, const char* key, const char* value)
{
    return text.Append(key) && text.Append(':') && text.Append(value) && text.Append("\r\n");
}

}  // namespace

bool SiteExportAppendRecord(LStringLongTemplate<char>& text, const LFtpSiteEntry& site)
{
    LUserSettingsRecord record(site.recordPath);
    char value[LSETTINGS_VALUE_SIZE];
    bool ok = AppendLine(text, "Label", site.label);
    struct Line {
        const char* key;
        const char* field;
        const char* missing;
    };
    // Each row holds the exported key, the stored field and the default for a missing field. The
    // null field makes the password line empty without reading the store.
    static const Line lines[] = {
        {"Server", "Server", ""},
        {"Username", "UserName", ""},
        {"Password", nullptr, ""},
        {"RemP", "RemP", "0"},
        {"Directory", "Directory", "/"},
        {"LocalDirectory", "LocalDirectory", ""},
        {"UseExplicitSSL", "UseExplicitSSL", "0"},
        {"UseImplicitSSL", "UseImplicitSSL", "0"},
        {"UseSFTP", "UseSFTP", "0"},
        {"UseRecentLocal", "UseRecentLocal", "0"},
        {"UseRecentRemote", "UseRecentRemote", "0"},
    };
    for (const Line& line : lines) {
        if (line.field)
            record.GetString(line.field, line.missing, value);
        else
            value[0] = 0;
        // The append stands before "&& ok" so that it runs for each row, while an earlier failure
        // still decides the result.
        ok = AppendLine(text, line.key, value) && ok;
    }
    return ok;
}

bool SiteExportBuildText(const std::vector<std::string>& labels, LStringLongTemplate<char>& out)
{
    out.Clear();
    // As a set, a label named twice still exports its sites once.
    std::set<std::string> chosen(labels.begin(), labels.end());
    std::vector<LFtpSiteEntry> sites;
    LFtpSiteListAll(sites);
    for (const LFtpSiteEntry& site : sites)
        if (chosen.count(site.label) && !SiteExportAppendRecord(out, site))
            return false;
    return true;
}

bool SiteExportWriteFile(const char* path, const std::vector<std::string>& labels)
{
    LStringLongTemplate<char> text;
    return SiteExportBuildText(labels, text) && LSaveTextAsUTF8(path, text);
}
