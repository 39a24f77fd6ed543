/*
 * Copies the values held under an older identifier into the application's own store with one
 * SetValues call. Both entry points go through MigrationCopyStore, whose three-way result lets the
 * once-per-user routine tell a source with nothing in it, which settles the matter, from a failed
 * write, which must leave the flag unset.
 */
#include "foundation/LSettingsMigration.h"

#include "foundation/LSettings.h"

#include "LPreferencesStore.h"

#include <string>
#include <utility>
#include <vector>

namespace {

enum MigrationCopyResult { MigrationCopied,
                           MigrationNothingToCopy,
                           MigrationCopyFailed };

MigrationCopyResult MigrationCopyStore(const char* oldDomain)
{
    if (!LPreferencesStore::TestStoreFileExists(oldDomain))
        return MigrationNothingToCopy;
    LPreferencesStore* old = LPreferencesStore::Open(oldDomain);
    LPreferencesStore* current = LPreferencesStore::Open(LPreferencesStore::kApplicationIdentifier);
    // Two identifiers that open the same store count as nothing to copy, since the values would
    // only be written over themselves.
    if (!old || !current || old == current)
        return MigrationNothingToCopy;
    std::vector<std::pair<std::string, std::string>> values;
    old->CopyAll(values);
    if (values.empty())
        return MigrationNothingToCopy;
    return current->SetValues(values) ? MigrationCopied : MigrationCopyFailed;
}

}  // namespace

bool LSettingsMigrateUpperCaseApplicationIDUserSettings(const char* oldDomain)
{
    return MigrationCopyStore(oldDomain) == MigrationCopied;
}

void LSettingsMigrateUpperCaseUserSettings()
{
    char flag[LSETTINGS_VALUE_SIZE];
    _LUserSettingGetString("Settings", "MigratedFromCapitalsToLowerCase", "", flag);
    // Only an empty value or exactly "0" lets the copy run; "00" or "no" counts as done.
    if (flag[0] && !(flag[0] == '0' && flag[1] == 0))
        return;
    MigrationCopyResult result = MigrationCopyStore("com.Tarvo Software.RavelinFTP");
    // The second identifier is tried only when the first had nothing. A failed write does not fall
    // through to it.
    if (result == MigrationNothingToCopy)
        result = MigrationCopyStore("com.Tarvo Quill Fen.RavelinFTP");
    // A copy that could not be written is tried again at the next start.
    if (result != MigrationCopyFailed)
        LUserSettingSetString("Settings", "MigratedFromCapitalsToLowerCase", "1");
}
