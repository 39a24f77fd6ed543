// The table of the maker's programs and its lookups.
#include "services/LSiblingApplications.h"

#include <ctype.h>
#include <string.h>

// Maps build keys to the names of the maker's programs. The folder and archive lookups take an
// application key, so a build key goes through LLaunchGetApplicationKeyFromBuildKey first:
// "TarvoSoundDeckPro" becomes "TarvoSoundDeck", which then gives "sounddeck" and "tarvosounddeck".
// Searches stop at the first match from the top. The last five rows repeat application keys of
// earlier rows, so they must carry the same folder and archive names as those.
const LApplicationProperties applicationProperties[] = {
    {"RavelinFTP", "RavelinFTP", "ravelin", "ravelin"},
    {"RavelinSync", "RavelinSync", "ravelinsync", "ravelinsync"},
    {"TarvoArchiver", "TarvoArchiver", "archiver", "tarvoarchiver"},
    {"TarvoDiskMeter", "TarvoDiskMeter", "diskmeter", "tarvodiskmeter"},
    {"TarvoClipKeeper", "TarvoClipKeeper", "clipkeeper", "tarvoclipkeeper"},
    {"TarvoSoundDeck", "TarvoSoundDeck", "sounddeck", "tarvosounddeck"},
    {"TarvoWaveCut", "TarvoWaveCut", "wavecut", "tarvowavecut"},
    {"TarvoMixBoard", "TarvoMixBoard", "mixboard", "tarvomixboard"},
    {"TarvoVoiceTape", "TarvoVoiceTape", "voicetape", "tarvovoicetape"},
    {"TarvoTuneTag", "TarvoTuneTag", "tunetag", "tarvotunetag"},
    {"TarvoTalkType", "TarvoTalkType", "talktype", "tarvotalktype"},
    {"TarvoScribe", "TarvoScribe", "scribe", "tarvoscribe"},
    {"TarvoLedger", "TarvoLedger", "ledger", "tarvoledger"},
    {"TarvoTimeLog", "TarvoTimeLog", "timelog", "tarvotimelog"},
    {"TarvoStockRoom", "TarvoStockRoom", "stockroom", "tarvostockroom"},
    {"TarvoVideoCut", "TarvoVideoCut", "videocut", "tarvovideocut"},
    {"TarvoClipMerge", "TarvoClipMerge", "clipmerge", "tarvoclipmerge"},
    {"TarvoPhotoFrame", "TarvoPhotoFrame", "photoframe", "tarvophotoframe"},
    {"TarvoPixelDraw", "TarvoPixelDraw", "pixeldraw", "tarvopixeldraw"},
    {"TarvoSlideShow", "TarvoSlideShow", "slideshow", "tarvoslideshow"},
    {"TarvoAudioConvert", "TarvoAudioConvert", "audioconvert", "tarvoaudioconvert"},
    {"TarvoVideoConvert", "TarvoVideoConvert", "videoconvert", "tarvovideoconvert"},
    {"TarvoDocConvert", "TarvoDocConvert", "docconvert", "tarvodocconvert"},
    {"TarvoDiscBurn", "TarvoDiscBurn", "discburn", "tarvodiscburn"},
    {"TarvoSoundDeckPro", "TarvoSoundDeck", "sounddeck", "tarvosounddeck"},
    {"TarvoTalkTypePro", "TarvoTalkType", "talktype", "tarvotalktype"},
    {"TarvoVideoCutPlus", "TarvoVideoCut", "videocut", "tarvovideocut"},
    {"RavelinSyncPro", "RavelinSync", "ravelinsync", "ravelinsync"},
    {"TarvoArchiverStore", "TarvoArchiver", "archiver", "tarvoarchiver"},
};

const size_t applicationPropertiesCount = sizeof applicationProperties / sizeof applicationProperties[0];

namespace {

// A build key that is not also an application key finds nothing here: "TarvoSoundDeckPro" gives
// null. A null key ends the loop before its first comparison.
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
    // Stopping at 259 leaves room for the terminator in the caller's 260 bytes, and null text
    // gives an empty string. The cast to unsigned char is needed because tolower is undefined for
    // negative values other than EOF.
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
    // Without a row the caller's own pointer comes back, so the result then lives no longer than
    // the text of buildKey, and null stays null.
    return row ? row->applicationKey : buildKey;
}

void LLaunchGetRemoteFolderFromApplicationKey(char* out, const char* key)
{
    const LApplicationProperties* row = FindByApplicationKey(key);
    // Lowering changes nothing in a name from the table, where these columns are already in lower
    // case; it matters for the fallback, where "NewTool" gives "newtool".
    CopyLower(out, row ? row->remoteFolder : key);
}

void LLaunchGetZipKeyFromApplicationKey(char* out, const char* key)
{
    const LApplicationProperties* row = FindByApplicationKey(key);
    CopyLower(out, row ? row->zipKey : key);
}
