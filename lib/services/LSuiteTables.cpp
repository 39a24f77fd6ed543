// The suite's catalogue of fictional Tarvo Software programs and tasks, and its entries.
#include "services/LSuiteTables.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "foundation/LSettings.h"
#include "foundation/LSettingsList.h"
#include "foundation/LSettingsRecord.h"

// Holds the suite's two catalogues and the code that orders their entries and counts their use. A
// topic row names its program by key, LSuiteGetProgramByKey finds that program's row, and a
// TopicData entry joins the row with tasks added by AddTask. operator< then decides which entry
// comes first, and LSuiteUsageAppLinkClickCountIncrement records a chosen task in the user
// settings. The program lookup stops at the null key, so that row must stay last. The nonzero
// ranks are all different, so no two ranked programs tie.
const LSuiteProgram arProgTable[35] = {
    {"RavelinFTP", "Ravelin FTP - FTP Client Software", "rftpsetup", "+ravelin", 81,
     "Easy and reliable FTP client software. View, edit, upload, download, delete and otherwise manage files on a remote server, website or network."},
    {"TarvoSoundDeck", "Sound Deck - Audio Editor", "sounddecksetup", "+sounddeck", 90,
     "Record, edit and polish audio with cut, copy, paste, effects and noise removal."},
    {"TarvoWaveCut", "Wave Cut - Audio Cutter", "wavecutsetup", "wavecut", 0,
     "Cut and join audio files without re-encoding them."},
    {"TarvoMixBoard", "Mix Board - Multitrack Mixer", "mixboardsetup", "+mixboard", 60,
     "Mix voice, music and effects on as many tracks as you need."},
    {"TarvoVoiceTape", "Voice Tape - Sound Recorder", "voicetapesetup", "voicetape", 0,
     "Record voice notes, lectures and meetings straight to a file."},
    {"TarvoTuneTag", "Tune Tag - Music Tag Editor", "tunetagsetup", "tunetag", 0,
     "Fix titles, artists and album art of a whole music collection at once."},
    {"TarvoBeatMaker", "Beat Maker - Rhythm Composer", "beatmakersetup", "beatmaker", 0,
     "Build drum patterns and loops from a library of sampled kits."},
    {"TarvoRingTone", "Ring Tone - Ringtone Maker", "ringtonesetup", "ringtone", 0,
     "Turn any part of a song into a ringtone for your phone."},
    {"TarvoPodcastPro", "Podcast Pro - Podcast Recorder", "podcastprosetup", "+podcastpro", 40,
     "Record, edit and publish podcast episodes from one window."},
    {"TarvoLoopLab", "Loop Lab - Practice Player", "looplabsetup", "looplab", 0,
     "Slow down, speed up and loop music to learn it by ear."},
    {"TarvoVinylRip", "Vinyl Rip - Record Digitiser", "vinylripsetup", "vinylrip", 0,
     "Record records and tapes to your computer and split them into tracks."},
    {"TarvoTalkType", "Talk Type - Dictation Software", "talktypesetup", "+talktype", 70,
     "Type with your voice in any program, with commands for punctuation and editing."},
    {"TarvoScribe", "Scribe - Transcription Player", "scribesetup", "scribe", 0,
     "Play recordings at your own speed with keyboard controls while you type."},
    {"TarvoMeetingMinutes", "Meeting Minutes - Minutes Recorder", "minutessetup", "meetingminutes", 0,
     "Record a meeting and keep its notes and actions beside the recording."},
    {"TarvoLedger", "Ledger - Invoicing Software", "ledgersetup", "+ledger", 50,
     "Make quotes, invoices and statements and keep track of who paid."},
    {"TarvoTimeLog", "Time Log - Time Tracker", "timelogsetup", "timelog", 0,
     "Track the hours spent on each client and project."},
    {"TarvoStockRoom", "Stock Room - Inventory Manager", "stockroomsetup", "stockroom", 0,
     "Keep count of stock, orders and suppliers."},
    {"TarvoQuoteDesk", "Quote Desk - Quotation Software", "quotedesksetup", "quotedesk", 0,
     "Write professional quotes and turn them into orders."},
    {"TarvoVideoCut", "Video Cut - Video Editor", "videocutsetup", "+videocut", 85,
     "Cut, join and title video clips and export them for any device."},
    {"TarvoClipMerge", "Clip Merge - Video Joiner", "clipmergesetup", "clipmerge", 0,
     "Join video clips of any format into one file."},
    {"TarvoScreenRecord", "Screen Record - Screen Recorder", "screenrecordsetup", "screenrecord", 0,
     "Record the screen with your voice to make tutorials and demonstrations."},
    {"TarvoPhotoFrame", "Photo Frame - Photo Organiser", "photoframesetup", "+photoframe", 55,
     "View, sort, crop and resize photos in folders you already have."},
    {"TarvoPixelDraw", "Pixel Draw - Painting Software", "pixeldrawsetup", "pixeldraw", 0,
     "Draw, paint and retouch images with layers and brushes."},
    {"TarvoSlideShow", "Slide Show - Slideshow Maker", "slideshowsetup", "slideshow", 0,
     "Make slideshows with music and transitions from your photos."},
    {"TarvoIconSmith", "Icon Smith - Icon Designer", "iconsmithsetup", "iconsmith", 0,
     "Design icons and small logos at every size they are needed."},
    {"RavelinSync", "Ravelin Sync - Folder Synchroniser", "rsyncsetup", "+ravelinsync", 30,
     "Keeps a folder on your computer and a folder on your server the same."},
    {"TarvoArchiver", "Archiver - Zip File Utility", "archiversetup", "archiver", 0,
     "Open, make and check zip archives."},
    {"TarvoDiskMeter", "Disk Meter - Disk Space Analyser", "diskmetersetup", "diskmeter", 0,
     "Shows what fills your disks and helps free space."},
    {"TarvoClipKeeper", "Clip Keeper - Clipboard History", "clipkeepersetup", "clipkeeper", 0,
     "Remembers what you copied so it is one click away."},
    {"TarvoDiscBurn", "Disc Burn - Disc Burning Software", "discburnsetup", "+discburn", 20,
     "Burn data, audio and video discs."},
    {"TarvoAudioConvert", "Audio Convert - Audio Converter", "audioconvertsetup", "+audioconvert", 75,
     "Convert audio files between all common formats."},
    {"TarvoVideoConvert", "Video Convert - Video Converter", "videoconvertsetup", "videoconvert", 0,
     "Convert video files for phones, tablets and the web."},
    {"TarvoDocConvert", "Doc Convert - Document Converter", "docconvertsetup", "docconvert", 0,
     "Convert documents to and from PDF, text and word-processor formats."},
    {"TarvoImageConvert", "Image Convert - Image Converter", "imageconvertsetup", "imageconvert", 0,
     "Convert and resize many images at once."},
    {nullptr, nullptr, nullptr, nullptr, 0, nullptr},
};

// Each program key used here has a row in arProgTable; a new row must keep to that, or
// LSuiteGetProgramByKey returns null for it. The rows of a category stand together. The ten
// "Popular" rows come again further down under their own category with the same program and text,
// so a change of wording belongs in both places. The null row counts towards the 63, so a new task
// raises the size here and in the header.
const LSuiteTopic arTopicTable[63] = {
    {"Popular", "TarvoSoundDeck", "Edit audio files", 0},
    {"Popular", "TarvoTalkType", "Dictate documents", 0},
    {"Popular", "TarvoVideoCut", "Edit video files", 0},
    {"Popular", "TarvoAudioConvert", "Convert audio files", 0},
    {"Popular", "TarvoPhotoFrame", "View and organise photos", 0},
    {"Popular", "TarvoLedger", "Create invoices", 0},
    {"Popular", "TarvoArchiver", "Open zip files", 0},
    {"Popular", "TarvoWaveCut", "Cut an MP3 file", 0},
    {"Popular", "TarvoVideoConvert", "Convert video files", 0},
    {"Popular", "TarvoDiscBurn", "Burn a CD or DVD", 0},
    {"Audio", "TarvoSoundDeck", "Record audio", 0},
    {"Audio", "TarvoSoundDeck", "Edit audio files", 0},
    {"Audio", "TarvoSoundDeck", "Remove noise from recordings", 0},
    {"Audio", "TarvoSoundDeck", "Normalise volume", 0},
    {"Audio", "TarvoWaveCut", "Cut an MP3 file", 0},
    {"Audio", "TarvoWaveCut", "Join audio files", 0},
    {"Audio", "TarvoMixBoard", "Mix several audio tracks", 0},
    {"Audio", "TarvoMixBoard", "Record a band", 0},
    {"Audio", "TarvoVoiceTape", "Record voice memos", 0},
    {"Audio", "TarvoVoiceTape", "Record a lecture", 0},
    {"Audio", "TarvoTuneTag", "Tag music files", 0},
    {"Audio", "TarvoTuneTag", "Find album artwork", 0},
    {"Audio", "TarvoBeatMaker", "Make beats", 0},
    {"Audio", "TarvoBeatMaker", "Create a drum loop", 0},
    {"Audio", "TarvoRingTone", "Make a ringtone", 0},
    {"Audio", "TarvoPodcastPro", "Record a podcast", 0},
    {"Audio", "TarvoPodcastPro", "Publish a podcast", 0},
    {"Audio", "TarvoLoopLab", "Loop a section of music", 0},
    {"Audio", "TarvoLoopLab", "Change the tempo of a song", 0},
    {"Audio", "TarvoVinylRip", "Record vinyl records", 0},
    {"Audio", "TarvoVinylRip", "Digitise cassette tapes", 0},
    {"Dictation", "TarvoTalkType", "Dictate documents", 0},
    {"Dictation", "TarvoTalkType", "Dictate emails", 0},
    {"Dictation", "TarvoScribe", "Transcribe recordings", 0},
    {"Dictation", "TarvoScribe", "Transcribe interviews", 0},
    {"Dictation", "TarvoMeetingMinutes", "Take meeting minutes", 0},
    {"Business", "TarvoLedger", "Create invoices", 0},
    {"Business", "TarvoLedger", "Track expenses", 0},
    {"Business", "TarvoTimeLog", "Track work hours", 0},
    {"Business", "TarvoStockRoom", "Manage inventory", 0},
    {"Business", "TarvoQuoteDesk", "Write quotes", 0},
    {"Video", "TarvoVideoCut", "Edit video files", 0},
    {"Video", "TarvoVideoCut", "Add titles to a video", 0},
    {"Video", "TarvoClipMerge", "Join video clips", 0},
    {"Video", "TarvoScreenRecord", "Record the screen", 0},
    {"Video", "TarvoScreenRecord", "Make a tutorial video", 0},
    {"Graphics", "TarvoPhotoFrame", "View and organise photos", 0},
    {"Graphics", "TarvoPhotoFrame", "Crop and resize photos", 0},
    {"Graphics", "TarvoPixelDraw", "Draw and paint", 0},
    {"Graphics", "TarvoPixelDraw", "Retouch photos", 0},
    {"Graphics", "TarvoSlideShow", "Make a photo slideshow", 0},
    {"Graphics", "TarvoIconSmith", "Design icons", 0},
    {"Graphics", "TarvoIconSmith", "Make a logo", 0},
    {"Utilities", "RavelinFTP", "FTP file transfers", 0},
    {"Utilities", "RavelinSync", "Synchronise folders", 0},
    {"Utilities", "TarvoArchiver", "Open zip files", 0},
    {"Utilities", "TarvoDiscBurn", "Burn a CD or DVD", 0},
    {"Converters", "TarvoAudioConvert", "Convert audio files", 0},
    {"Converters", "TarvoAudioConvert", "Extract audio from video", 0},
    {"Converters", "TarvoVideoConvert", "Convert video files", 0},
    {"Converters", "TarvoDocConvert", "Convert documents to PDF", 0},
    {"Converters", "TarvoImageConvert", "Convert image files", 0},
    {nullptr, nullptr, nullptr, 0},
};

// Case is ignored here, while LLaunchFindApplicationProperties compares exactly: "tarvoledger"
// finds a row here but none there. A null key never enters the loop.
const LSuiteProgram* LSuiteGetProgramByKey(const char* key)
{
    for (const LSuiteProgram* row = arProgTable; key && row->key; row++)
        if (strcasecmp(row->key, key) == 0)
            return row;
    return nullptr;
}

// Compares in three steps: installed state, rank, title. With the same installed state, Sound Deck
// (90) comes before Video Cut (85), both come before the unranked Wave Cut, and Voice Tape comes
// before Wave Cut by title. An installed Ravelin FTP (81) still comes after a Wave Cut that is not
// installed. Both program pointers must be set, since rank and title are read through them.
bool TopicData::operator<(const TopicData& x) const
{
    // The states differ, so exactly one entry is not installed; !installed is true when it is this
    // one.
    if (installed != x.installed)
        return !installed;
    // This entry is ranked, so it precedes an unranked or lower-ranked x. Equal ranks give false
    // in both directions, as a sort requires.
    if (program->rank > 0)
        return x.program->rank == 0 || x.program->rank < program->rank;
    // Only x is ranked, so x comes first. Without this test the titles would decide, and two
    // entries could each claim to precede the other.
    if (x.program->rank > 0)
        return false;
    return strcasecmp(program->title, x.program->title) < 0;
}

// The task takes over the entry's program pointer, so the caller must pass a topic whose
// programKey names this same program; the two are not compared here.
void TopicData::AddTask(const LSuiteTopic* topic)
{
    SubTopicData* task = new SubTopicData;
    task->topic = topic;
    task->program = program;
    // end is the address of the link to fill, which spares the empty list a case of its own. With
    // tasks A and B it moves from head to A's next and on to B's next, which is null and receives
    // the new node. The walk relies on next being null in a new SubTopicData.
    SubTopicData** end = &tasks.head;
    while (*end)
        end = &(*end)->next;
    *end = task;
}

const char kLSuiteUsageLinks[] = "SuiteUsage\\Links";

// Keeps two tallies: one total for each installed state, and one count for each combination of
// key, tab and task. The same task chosen under two tabs therefore has two records. The three
// strings must not be null, because strcmp reads them, and they match only in the same case.
void LSuiteUsageAppLinkClickCountIncrement(const char* key, const char* tab, const char* task, bool installed)
{
    const char* counter = installed ? "ar" : "ai";
    // Enough for any long: a 64-bit value takes at most 20 characters with its sign, plus the
    // terminator.
    char text[32];
    // A counter not stored yet starts from the default 0 and becomes 1. The total is written
    // before the list is searched, so it goes up even when no record can be made below.
    snprintf(text, sizeof text, "%ld", LUserSettingGet<long>("SuiteUsage", counter, 0) + 1);
    LUserSettingSetString("SuiteUsage", counter, text);

    LSettingsListTemplate<LUserSettingsRecord> links(kLSuiteUsageLinks);
    for (LSettingsListIteratorTemplate<LUserSettingsRecord> it(links); !it.IsEnded(); it.Next()) {
        char lk[LSETTINGS_VALUE_SIZE], lt[LSETTINGS_VALUE_SIZE], lf[LSETTINGS_VALUE_SIZE], lc[LSETTINGS_VALUE_SIZE];
        it.record.GetString("lk", "", lk);
        it.record.GetString("lt", "", lt);
        it.record.GetString("lf", "", lf);
        // strcmp gives nonzero for a difference, so a single differing field is enough to pass on
        // to the next record.
        if (strcmp(lk, key) || strcmp(lt, tab) || strcmp(lf, task))
            continue;
        it.record.GetString("lc", "", lc);
        // A stored "7" becomes "8". An empty lc counts as no earlier choice and becomes "1", as
        // does text that is no number, which strtol reads as 0.
        snprintf(text, sizeof text, "%ld", lc[0] ? strtol(lc, nullptr, 10) + 1 : 1);
        it.record.SetString("lc", text);
        // Leaving at the first match keeps one record for each combination; going on would reach
        // the code that adds another.
        return;
    }
    LUserSettingsRecord record;
    // When no record can be made, the choice is missing from the list and the caller is not told.
    if (!links.CreateNewRecord(record))
        return;
    // The next call finds the record by these three fields, so they are stored just as they were
    // passed. The count starts at 1 for the present choice.
    record.SetString("lk", key);
    record.SetString("lt", tab);
    record.SetString("lf", task);
    record.SetString("lc", "1");
}
