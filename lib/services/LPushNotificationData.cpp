// Reading and checking one notification of the maker's notification file.
#include "services/LPushNotificationData.h"

#include <stdlib.h>
#include <string.h>

#include <string>

#include "LPlatformOSVersion.h"
#include "foundation/LDateTime.h"
#include "foundation/LURICoding.h"
#include "services/LPushNotificationSettings.h"

namespace {

// A name's position is the number stored in os, so the order must match the kLPushOS constants.
const char* const kOSNames[] = {"", "mac", "win"};
// The same holds for a button's action and the kLPushAction constants.
const char* const kActionNames[] = {"", "webpage", "install", "later"};

// A key added to ReadLine must be added here too, or a line that lists it as vital is treated as
// unsupported.
const char* const kKnownKeys[] = {"id", "os", "osmin", "osmax", "appmin", "appmax",
                                  "svnmin", "svnmax", "datemin", "datemax", "vital", "body",
                                  "btn1act", "btn1label", "btn1data", "btn2act", "btn2label", "btn2data"};

// Returns the position of an exact, case-sensitive match, or -1 when the value is not in the
// table.
int IndexOf(const char* const* table, size_t n, const char* value)
{
    for (size_t i = 0; i < n; i++)
        if (strcmp(table[i], value) == 0)
            return (int)i;
    return -1;
}

bool IsKnownKey(const char* key)
{
    return IndexOf(kKnownKeys, sizeof kKnownKeys / sizeof kKnownKeys[0], key) >= 0;
}

// Copies at most 259 bytes, never splitting a UTF-8 character.
void CopyNotificationText(char* out, const char* text)
{
    size_t n = strlen(text);
    if (n > kLPushNotificationTextSize - 1) {
        // text[n] is the first byte left out; while it continues a character, n moves back to that
        // character's lead. A three-byte character at 258 to 260 therefore gives n = 258 and is
        // dropped whole.
        n = kLPushNotificationTextSize - 1;
        while (n > 0 && ((unsigned char)text[n] & 0xC0) == 0x80)
            n--;
    }
    memcpy(out, text, n);
    out[n] = 0;
}

// A writer into a std::string for the decoders.
struct TextWriter {
    std::string& text;
    void Write(char c) { text += c; }
    size_t GetLength() const { return text.size(); }
};

// Calls pair(key, value) for each decoded pair of a query string.
template <class F>
void ForEachPair(const char* query, F pair)
{
    // A key ends at '=' or '&' but a value just at '&', so "btn1data=a=b" gives the value "a=b". A
    // key without '=' gets an empty value, and a pair with an empty key is skipped.
    const char* p = query;
    while (*p) {
        std::string key, value;
        TextWriter keyWriter{key};
        p += LURIDecodeToWriterDirect(keyWriter, p, "=&");
        if (*p == '=') {
            p++;
            TextWriter valueWriter{value};
            p += LURIDecodeToWriterDirect(valueWriter, p, '&');
        }
        if (!key.empty())
            pair(key.c_str(), value.c_str());
        if (*p == '&')
            p++;
    }
}

bool IdNamesARecord(const char* id)
{
    if (!id[0] || strlen(id) > kLPushNotificationTextSize - 1)
        return false;
    // The bytes are read as unsigned so that UTF-8 bytes from 0x80 up are not taken for control
    // characters.
    for (const unsigned char* c = (const unsigned char*)id; *c; c++)
        if (*c == '/' || *c < 0x20 || *c == 0x7f)
            return false;
    return true;
}

// The date "%d-%d-%d" at the given local time of day; false when it is not a date.
bool DateAt(const char* text, int hour, int minute, int second, time_t& out)
{
    int year, month, day;
    if (sscanf(text, "%d-%d-%d", &year, &month, &day) != 3)
        return false;
    // Starting from -1 lets the last line recognise a date that SetDateTime did not turn into a
    // time.
    out = (time_t)-1;
    LDateTime::SetDateTime(out, year, month, day, hour, minute, second);
    return out != (time_t)-1;
}

// Stores the user's answer in the settings record named by id, as viewed or as remind later; false
// when the record cannot be had or written.
bool WriteAnswer(const char* id, bool viewed, time_t now)
{
    LPushNotificationSettingsList list;
    LPushNotificationSettingsRecord record;
    if (!list.GetRecord(id, record))
        return false;
    return viewed ? record.ViewedSet(now) : record.RemindLaterSet(now);
}

}  // namespace

void LPushNotificationData::Button::Reset()
{
    action = kLPushActionNone;
    label[0] = 0;
    data.Clear();
    comp[0] = 0;
    key[0] = 0;
    swift = false;
}

// What the text means depends on action, so action must be set before this call. Old values are
// cleared first, and for other actions the fields stay empty.
void LPushNotificationData::Button::DataRead(const char* text)
{
    data.Clear();
    comp[0] = 0;
    key[0] = 0;
    swift = false;
    if (!text)
        return;
    if (action == kLPushActionWebPage) {
        data = text;
    } else if (action == kLPushActionInstall) {
        // The install data is itself a query string, encoded once more inside the line:
        // "btn1data=key%3Dabc%26swift%3D1" arrives here as "key=abc&swift=1".
        ForEachPair(text, [this](const char* k, const char* v) {
            if (strcmp(k, "comp") == 0)
                CopyNotificationText(comp, v);
            else if (strcmp(k, "key") == 0)
                CopyNotificationText(key, v);
            else if (strcmp(k, "swift") == 0)
                swift = strcmp(v, "1") == 0;
        });
    }
}

LPushNotificationData::LPushNotificationData() : next(nullptr) { Reset(); }

// The bounds are reset to their widest, so a key missing from a line excludes nobody. next is
// cleared as well, so a node has to be read before it is linked into a list.
void LPushNotificationData::Reset()
{
    id[0] = 0;
    os = kLPushOSAny;
    osmin = 0;
    osmax = kLPushNotificationNoBound;
    appmin = 0;
    appmax = kLPushNotificationNoBound;
    svnmin = 0;
    svnmax = kLPushNotificationNoBound;
    datemin[0] = 0;
    datemax[0] = 0;
    body[0] = 0;
    button1.Reset();
    button2.Reset();
    next = nullptr;
}

// The two results differ in use: a false return ends the reading, at the end of the file or at an
// empty line, while supported = false lets the caller skip one line and go on.
bool LPushNotificationData::Read(FILE* file, bool& supported)
{
    Reset();
    supported = true;
    if (!file)
        return false;
    LStringLongTemplate<char> line;
    int c;
    bool carriageReturn = false;  // a CR is kept only when more of the line follows it
    // "ab" followed by CR LF is read as "ab", and a line with just a CR counts as empty. A last
    // line without a newline is still read.
    while ((c = fgetc(file)) != EOF && c != '\n') {
        if (carriageReturn)
            line.Append('\r');
        carriageReturn = c == '\r';
        if (c != 0 && !carriageReturn)
            line.Append((char)c);
    }
    if (line.GetLength() == 0)
        return false;
    ReadLine(line.c_str(), supported);
    return true;
}

void LPushNotificationData::ReadLine(const char* line, bool& supported)
{
    Reset();
    supported = true;
    // unknown keeps a comma on both sides of each name, so a search for ",reg," does not match the
    // key in ",region,".
    LStringLongTemplate<char> vital, unknown(",");
    // Button data waits here until all pairs are read, because btn1data may come before the
    // btn1act that decides how to read it.
    LStringLongTemplate<char> data1, data2;
    bool idTooLong = false;
    ForEachPair(line, [&](const char* key, const char* value) {
        if (strcmp(key, "id") == 0) {
            // The length is checked on the full value, since the copy below is cut to fit and
            // would hide it.
            idTooLong = strlen(value) > kLPushNotificationTextSize - 1;
            CopyNotificationText(id, value);
        } else if (strcmp(key, "os") == 0)
            os = IndexOf(kOSNames, 3, value);
        else if (strcmp(key, "osmin") == 0)
            osmin = strtol(value, nullptr, 10);
        else if (strcmp(key, "osmax") == 0)
            osmax = strtol(value, nullptr, 10);
        else if (strcmp(key, "appmin") == 0)
            appmin = strtol(value, nullptr, 10);
        else if (strcmp(key, "appmax") == 0)
            appmax = strtol(value, nullptr, 10);
        else if (strcmp(key, "svnmin") == 0)
            svnmin = strtol(value, nullptr, 10);
        else if (strcmp(key, "svnmax") == 0)
            svnmax = strtol(value, nullptr, 10);
        else if (strcmp(key, "datemin") == 0)
            CopyNotificationText(datemin, value);
        else if (strcmp(key, "datemax") == 0)
            CopyNotificationText(datemax, value);
        else if (strcmp(key, "vital") == 0)
            vital = value;
        else if (strcmp(key, "body") == 0)
            CopyNotificationText(body, value);
        else if (strcmp(key, "btn1act") == 0)
            button1.action = IndexOf(kActionNames, 4, value);
        else if (strcmp(key, "btn2act") == 0)
            button2.action = IndexOf(kActionNames, 4, value);
        else if (strcmp(key, "btn1label") == 0)
            CopyNotificationText(button1.label, value);
        else if (strcmp(key, "btn2label") == 0)
            CopyNotificationText(button2.label, value);
        else if (strcmp(key, "btn1data") == 0)
            data1 = value;
        else if (strcmp(key, "btn2data") == 0)
            data2 = value;
        if (!IsKnownKey(key)) {
            unknown.Append(key);
            unknown.Append(",");
        }
    });
    button1.DataRead(data1.c_str());
    button2.DataRead(data2.c_str());

    // A vital key this reader does not know makes the line unsupported.
    const char* v = vital.c_str();
    // Takes the comma-separated names one by one and looks each up among the unknown keys found in
    // this line; empty names are passed over.
    while (*v) {
        const char* end = strchr(v, ',');
        size_t n = end ? (size_t)(end - v) : strlen(v);
        if (n > 0 && n < kLPushNotificationTextSize) {
            // The two extra bytes hold the commas; with n at most 259, the terminator lands at
            // index 261 at the latest.
            char name[kLPushNotificationTextSize + 2];
            name[0] = ',';
            memcpy(name + 1, v, n);
            name[n + 1] = ',';
            name[n + 2] = 0;
            if (strstr(unknown.c_str(), name))
                supported = false;
        }
        v += n;
        if (*v == ',')
            v++;
    }
    // The id names the settings record of the user's answer: it must be one path component.
    if (idTooLong || !IdNamesARecord(id))
        supported = false;
}

// Checks the user's earlier answer first, then system, program version, build and dates; the first
// condition that fails decides. Limits are inclusive at both ends.
bool LPushNotificationData::CanShow(time_t now) const
{
    LPushNotificationSettingsList list;
    LPushNotificationSettingsRecord record;
    if (list.GetRecord(id, record)) {
        if (record.ViewedGet() > 0)
            return false;
        // A postponed notification stays hidden until kLPushNotificationRemindSeconds have passed
        // since the stored time.
        long later = record.RemindLaterGet();
        if (later > 0 && (long long)now < (long long)later + kLPushNotificationRemindSeconds)
            return false;
    }
    if (os != kLPushOSAny && os != kLPushOSMac)
        return false;
    unsigned char major = 0, minor = 0, patch = 0;
    LGetOSVersion(major, minor, patch);
    // The bound is major times 100 plus minor: 1015 splits into 10 and 15, so 10.14 is refused
    // while 10.15 and 11.0 pass.
    if (osmin > 0 && !(major > osmin / 100 || (major == osmin / 100 && minor >= osmin % 100)))
        return false;
    // The patch number is not compared, so osmax 1015 still admits 10.15.7.
    if (osmax != kLPushNotificationNoBound &&
        !(major < osmax / 100 || (major == osmax / 100 && minor <= osmax % 100)))
        return false;
    if (appmin > 0 && kLPushNotificationAppVersion < appmin)
        return false;
    if (appmax != kLPushNotificationNoBound && kLPushNotificationAppVersion > appmax)
        return false;
    if (svnmin > 0 && kLPushNotificationBuildRevision < svnmin)
        return false;
    if (svnmax != kLPushNotificationNoBound && kLPushNotificationBuildRevision > svnmax)
        return false;
    time_t bound;
    // A date that cannot be read sets no limit, as DateAt then returns false.
    if (datemin[0] && DateAt(datemin, 0, 0, 0, bound) && now < bound)
        return false;
    // The last day counts in full, in local time: with datemin and datemax both "2024-5-1", the
    // notification can be shown from midnight to 23:59:59 that day.
    if (datemax[0] && DateAt(datemax, 23, 59, 59, bound) && now > bound)
        return false;
    return true;
}

// Requires an id, a body, ranges whose ends are not crossed, and no second button without a first.
// An object that was just reset fails on its empty id.
bool LPushNotificationData::IsWellFormed() const
{
    return id[0] && body[0] && os <= kLPushOSWin && osmax >= osmin && appmax >= appmin && svnmax >= svnmin &&
           !(button2.action != kLPushActionNone && button1.action == kLPushActionNone);
}

// Both answers are stored under the current id, so they have to be given before Reset clears it.
bool LPushNotificationData::ViewedSet(time_t now) const { return WriteAnswer(id, true, now); }
bool LPushNotificationData::RemindLaterSet(time_t now) const { return WriteAnswer(id, false, now); }
