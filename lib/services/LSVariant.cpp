/*
 * Draws an on or off variant for a named test and keeps it in one growing string in the user
 * settings. A lookup splits that string into tokens and lets SVariantDecide compare each with the
 * name; only when none decides is a random bit taken and a new token appended, so later calls find
 * the same answer. The bits come from a process-wide store that is refilled when it runs out. The
 * two-text form shares the string and the store but searches for its texts anywhere in the string,
 * without splitting it.
 */
#include "services/LSVariant.h"

#include "services/LServicesSources.h"

#include "foundation/LSettings.h"
#include "foundation/LStringLongTemplate.h"

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

const char* const gLSVariantPrefixes[3] = {"RAVELINFTP", "LLIB", nullptr};

namespace {

// The negative mark works because LSVariantRandomBitsGenerate clears the sign bit, so a filled
// store is never negative.
int32_t gSVariantBits = -1;  // bits not taken yet; negative: empty
int gSVariantTaken = 0;

bool IsSVariantUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Splits only where an upper-case letter follows another kind of character: "FG5hLLIBon" gives
// "FG5h" and "LLIBon". The G does not start a token because it follows the F.
std::vector<std::string> SVariantTokens(const char* record)
{
    std::vector<std::string> tokens;
    const size_t n = strlen(record);
    size_t start = 0;
    for (size_t i = 1; i < n; ++i)
        if (IsSVariantUpper(record[i]) && !IsSVariantUpper(record[i - 1])) {
            tokens.emplace_back(record + start, i - start);
            start = i;
        }
    if (n)
        tokens.emplace_back(record + start, n - start);
    return tokens;
}

// 1 on, 0 off, -1 the token says nothing about name.
int SVariantDecide(const std::string& token, const char* name)
{
    const size_t nameLength = strlen(name);
    if (token.size() == 4 && nameLength >= 4 && token.compare(0, 3, name, 3) == 0) {
        if (token[3] == name[3])
            return 1;
        // Raising by 12 turns 'h' into 't', so for the name "FG5h" the token "FG5h" means on and
        // "FG5t" means off. LSVariant writes the same shift, and the two must stay in step, or
        // stored answers would no longer be recognised.
        if (token[3] == (char)(name[3] + 12))
            return 0;
        return -1;
    }
    // The name must be the whole token before its suffix: "ab" is not decided by "abcoff".
    if (token.size() > 4) {
        if (token.size() - 3 == nameLength && token.compare(token.size() - 3, 3, "off") == 0 &&
            token.compare(0, nameLength, name) == 0)
            return 0;
        if (token.size() - 2 == nameLength && token.compare(token.size() - 2, 2, "on") == 0 &&
            token.compare(0, nameLength, name) == 0)
            return 1;
    }
    return -1;
}

void SVariantAppend(const char* token)
{
    LStringLongTemplate<char> record;
    LUserSettingGetString("Software", "SVar", "", record);
    record.Append(token);
    LUserSettingSetString("Software", "SVar", record.c_str());
}

}  // namespace

int32_t LSVariantComputerNameHash(const char* hostName)
{
    uint32_t hash = 0;
    unsigned shift = 0;
    for (const char* p = hostName; p && *p; ++p) {
        // The shift runs 0, 6, 12, 18, 24, 5 and so on, never above 24, so characters overlap and
        // mix. "AB" gives 65 ^ (66 << 6) = 4289. The signed char cast makes bytes above 127 spread
        // ones into the high bits on every platform.
        hash ^= (uint32_t)((int32_t)(signed char)*p) << shift;
        shift = (shift + 6) % 25;
    }
    return (int32_t)hash;
}

int32_t LSVariantComputerNameHash()
{
    // The zeroed array and the byte held back keep the name terminated even if gethostname cuts
    // it. On failure the name is empty and its hash is 0.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        name[0] = 0;
    return LSVariantComputerNameHash(name);
}

int32_t LSVariantRandomBitsGenerate()
{
    int64_t seconds;
    long microseconds;
    LServicesGetTime(seconds, microseconds);
    const uint32_t t = (uint32_t)seconds;
    const uint32_t mixed = t + (t >> 5) + (uint32_t)(microseconds / 1000) * 513u + t * 513000u;
    return (int32_t)((mixed ^ (uint32_t)LSVariantComputerNameHash() ^ (uint32_t)LServicesRandom()) & 0x7FFFFFFFu);
}

int LSVariantTakeRandomBit()
{
    // A refill holds 31 bits, so the store counts as used up after 31 takes. The count is needed
    // because a shifted-out store is 0, which looks the same as remaining zero bits.
    if (gSVariantBits < 0 || gSVariantTaken > 30) {
        gSVariantBits = LSVariantRandomBitsGenerate();
        gSVariantTaken = 0;
    }
    const int bit = gSVariantBits & 1;
    gSVariantBits >>= 1;
    ++gSVariantTaken;
    return bit;
}

void LSVariantResetRandomBits()
{
    gSVariantBits = -1;
    gSVariantTaken = 0;
}

bool LSVariant(const char* name)
{
    if (!name || !*name)
        return false;
    LStringLongTemplate<char> record;
    LUserSettingGetString("Software", "SVar", "", record);
    for (const std::string& token : SVariantTokens(record.c_str())) {
        const int decided = SVariantDecide(token, name);
        // The first token that decides wins, so a later token for the same name has no effect.
        if (decided >= 0)
            return decided == 1;
    }
    const int bit = LSVariantTakeRandomBit();
    std::string token = name;
    // A four-character name carries its answer in its last character and gets no suffix; this must
    // match the forms SVariantDecide reads.
    if (token.size() == 4) {
        if (!bit)
            token[3] = (char)(token[3] + 12);
    } else {
        token += bit ? "on" : "off";
    }
    SVariantAppend(token.c_str());
    return bit == 1;
}

bool LSVariant(const char* onText, const char* offText)
{
    LStringLongTemplate<char> record;
    LUserSettingGetString("Software", "SVar", "", record);
    // onText is looked for first, so it wins when the record holds both texts.
    if (onText && *onText && strstr(record.c_str(), onText))
        return true;
    if (offText && *offText && strstr(record.c_str(), offText))
        return false;
    const int bit = LSVariantTakeRandomBit();
    SVariantAppend(bit ? onText : offText);
    return bit == 1;
}

void LSVariantGetReport(char* out) { LUserSettingGetString("Software", "SVar", "", out); }
