// The table of the maker's programs and its lookups.
#include "services/LSiblingApplications.h"

#include <ctype.h>
#include <string.h>

const LApplicationProperties applicationProperties[] = {
    {"RavelinFTP", "RavelinFTP", "ravelin", "ravelin"},
    {"RavelinSync", "RavelinSync", "ravelinsync", "ravelinsync"},
    {"TarvoArchiver", "TarvoArchiver", "archiver", "tarvoarchiver"},
    {"TarvoPhotoFrame", "TarvoPhotoFrame", "photoframe", "tarvophotoframe"},
    {"TarvoNotes", "TarvoNotes", "notes", "tarvonotes"},
    {"TarvoDiskMeter", "TarvoDiskMeter", "diskmeter", "tarvodiskmeter"},
    {"TarvoClipKeeper", "TarvoClipKeeper", "clipkeeper", "tarvoclipkeeper"},
    {"TarvoFontBook", "TarvoFontBook", "fontbook", "tarvofontbook"},
    {"TarvoSoundDeck", "TarvoSoundDeck", "sounddeck", "tarvosounddeck"},
    {"TarvoTimeLog", "TarvoTimeLog", "timelog", "tarvotimelog"},
    {"TarvoScreenPen", "TarvoScreenPen", "screenpen", "tarvoscreenpen"},
    {"TarvoMailSafe", "TarvoMailSafe", "mailsafe", "tarvomailsafe"},
    {"TarvoRenamer", "TarvoRenamer", "renamer", "tarvorenamer"},
    {"TarvoDupeFinder", "TarvoDupeFinder", "dupefinder", "tarvodupefinder"},
    {"TarvoMapPins", "TarvoMapPins", "mappins", "tarvomappins"},
    {"TarvoColorPick", "TarvoColorPick", "colorpick", "tarvocolorpick"},
    {"TarvoLedger", "TarvoLedger", "ledger", "tarvoledger"},
    {"TarvoBackupBox", "TarvoBackupBox", "backupbox", "tarvobackupbox"},
    {"TarvoWebSnap", "TarvoWebSnap", "websnap", "tarvowebsnap"},
    {"TarvoKeyCaster", "TarvoKeyCaster", "keycaster", "tarvokeycaster"},
    {"TarvoPdfJoin", "TarvoPdfJoin", "pdfjoin", "tarvopdfjoin"},
    {"TarvoVideoCut", "TarvoVideoCut", "videocut", "tarvovideocut"},
    {"TarvoHexView", "TarvoHexView", "hexview", "tarvohexview"},
    {"TarvoTypeTrainer", "TarvoTypeTrainer", "typetrainer", "tarvotypetrainer"},
    {"TarvoDiskCleanPro", "TarvoDiskClean", "diskclean", "tarvodiskclean"},
    {"TarvoPhotoFrameLite", "TarvoPhotoFrame", "photoframe", "tarvophotoframe"},
    {"TarvoNotesFree", "TarvoNotes", "notes", "tarvonotes"},
    {"RavelinSyncPro", "RavelinSync", "ravelinsync", "ravelinsync"},
    {"TarvoArchiverStore", "TarvoArchiver", "archiver", "tarvoarchiver"},
};

const size_t applicationPropertiesCount = sizeof applicationProperties / sizeof applicationProperties[0];

namespace {

const LApplicationProperties* FindByApplicationKey(const char* key)
{
    for (size_t i = 0; key && i < applicationPropertiesCount; i++)
        if (strcmp(applicationProperties[i].applicationKey, key) == 0)
            return &applicationProperties[i];
    return nullptr;
}

void CopyLower(char* out, const char* text)
{
    size_t n = 0;
    for (; text && text[n] && n < 259; n++)
        out[n] = (char)tolower((unsigned char)text[n]);
    out[n] = 0;
}

}  // namespace

const LApplicationProperties* LLaunchFindApplicationProperties(const char* buildKey)
{
    for (size_t i = 0; buildKey && i < applicationPropertiesCount; i++)
        if (strcmp(applicationProperties[i].buildKey, buildKey) == 0)
            return &applicationProperties[i];
    return nullptr;
}

const char* LLaunchGetApplicationKeyFromBuildKey(const char* buildKey)
{
    const LApplicationProperties* row = LLaunchFindApplicationProperties(buildKey);
    return row ? row->applicationKey : buildKey;
}

void LLaunchGetRemoteFolderFromApplicationKey(char* out, const char* key)
{
    const LApplicationProperties* row = FindByApplicationKey(key);
    CopyLower(out, row ? row->remoteFolder : key);
}

void LLaunchGetZipKeyFromApplicationKey(char* out, const char* key)
{
    const LApplicationProperties* row = FindByApplicationKey(key);
    CopyLower(out, row ? row->zipKey : key);
}
