// Install identifier, split tests, tracking query and usage counts, over a private settings store
// with a fixed clock and fixed random sources (support/WebTestHome.h).
#include "services/LInstallIID.h"
#include "services/LOptionsCount.h"
#include "services/LSVariant.h"
#include "services/LTarvoEndpoints.h"
#include "services/LTrackingParameters.h"
#include "services/LUsageDays.h"

#include "foundation/LSettings.h"
#include "support/ScopedEnv.h"
#include "support/WebTestHome.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// An absent setting reads as "", the default passed here, so the checks for "" below mean that
// nothing, or an empty text, is stored.
std::string Get(const char* section, const char* name)
{
    LStringLongTemplate<char> v;
    LUserSettingGetString(section, name, "", v);
    return v.c_str();
}

// Runs one append function on a fresh writer and returns what it wrote. The string is one byte
// longer than the capacity the writer is told, and writer.length, not a terminator, decides where
// the result ends. A small capacity lets a test watch the cut.
template <class F>
std::string Written(F append, size_t capacity = 8193)
{
    std::string buffer(capacity + 1, '\0');
    LFixedLengthStringWriterTemplate<char> writer(&buffer[0], capacity);
    append(writer);
    return buffer.substr(0, writer.length);
}

// The command counts live in one table for the whole process, not in the private settings store,
// so they are zeroed before and after each test. Otherwise a count set by one test would show up
// as a usage key in another.
class TrackingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // noOverrides_ is built before SetUp runs, so this reload reads the endpoints with the
        // test's state of the variable rather than that of the calling shell.
        LTarvoEndpointsReload();
        LCmdCounts().assign(kLCmdCountsInitial, LCmdCountRecord{0, 0});
    }
    void TearDown() override { LCmdCounts().assign(kLCmdCountsInitial, LCmdCountRecord{0, 0}); }
    ScopedEnv noOverrides_{"RAVELIN_FTP_ENDPOINTS", nullptr};
    WebTestHome home_;
};

// ---- install identifier ----

TEST_F(TrackingTest, IdentifierFormatTable)
{
    // Eight bytes are 64 bits, cut into ten groups of six and a last one of four bits filled up
    // with two zero bits, which makes 11 characters. In the second row the last two bytes FB FF
    // give the groups 62, 63 and 60: the first two are '+' and '/', written as '0', and 60 is '8'.
    struct Case {
        uint8_t bytes[8];
        const char* iid;
    } cases[] = {
        {{1, 38, 75, 112, 149, 186, 223, 4}, "ASZLcJW63wQ"},
        {{0xFB, 0xFF, 0xFF, 0xFB, 0xFF, 0xFF, 0xFB, 0xFF}, "00000000008"},  // every '+' and '/' is '0'
        {{0, 0, 0, 0, 0, 0, 0, 0}, "AAAAAAAAAAA"},
    };
    for (const Case& c : cases) {
        // 11 characters and the terminator.
        char out[12];
        LInstallIIDFormat(c.bytes, out);
        EXPECT_STREQ(c.iid, out);
    }
}

TEST_F(TrackingTest, IdentifierIsMadeOnceAndKept)
{
    char iid[260];
    LInstallIIDGet(iid);
    EXPECT_STREQ("ASZLcJW63wQ", iid);  // from the fixed random bytes
    EXPECT_EQ("ASZLcJW63wQ", Get("Software", "IID"));
    // Another seed would give another identifier if one were drawn now, so the unchanged text
    // shows that the stored one was read.
    WebTestSources::ByteSeed() = 9;
    LInstallIIDGet(iid);
    EXPECT_STREQ("ASZLcJW63wQ", iid) << "a stored identifier is kept";
    WebTestSources::ByteSeed() = 1;
}

TEST_F(TrackingTest, RealIdentifiersDifferAndUseTheAlphabet)
{
    LServicesSetRandomBytes(nullptr);  // the system's random source
    ASSERT_TRUE(LInstallIIDSet());
    const std::string first = Get("Software", "IID");
    // Unlike LInstallIIDGet, LInstallIIDSet makes a new identifier even when one is stored, so the
    // second call replaces the first.
    ASSERT_TRUE(LInstallIIDSet());
    const std::string second = Get("Software", "IID");
    EXPECT_NE(first, second);
    for (const std::string& iid : {first, second}) {
        EXPECT_EQ(11u, iid.size());
        EXPECT_EQ(std::string::npos, iid.find_first_not_of(
                                         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"))
            << iid;
    }
}

TEST_F(TrackingTest, NoIdentifierWithoutRandomBytes)
{
    // The source reports failure. The identifier must then come out empty and stay unstored,
    // instead of being made from bytes that were never filled.
    LServicesSetRandomBytes([](void*, size_t) { return false; });
    char iid[260];
    LInstallIIDGet(iid);
    EXPECT_STREQ("", iid);
    EXPECT_EQ("", Get("Software", "IID"));
}

// ---- split tests ----

TEST_F(TrackingTest, SplitTestRecordDecidesWithoutDrawing)
{
    // A record is a run of tokens with no separator. A four-character name stands for "on" as it
    // is and for "off" with its last character raised by 12: 'c' (99) becomes 'o' (111), so "CFRo"
    // answers false for "CFRc". Names of another length are followed by "on" or "off".
    struct Case {
        const char* record;
        const char* name;
        bool expected;
    } cases[] = {
        {"FG5h", "FG5h", true},
        {"FG5t", "FG5h", false},      // the fourth character raised by 12
        {"CFRcFG5t", "FG5h", false},  // a token starts at the F after the lower-case c
        {"E3rdFG5h", "FG5h", true},
        {"xxxonFG5h", "FG5h", true},  // "xxxon" ends before the F
        {"xxxon", "xxx", true},
        {"xxxoff", "xxx", false},
        {"FG5hxxxoffCFRc", "CFRc", true},
        {"FG5tCFRo", "CFRc", false},
    };
    for (const Case& c : cases) {
        LUserSettingSetString("Software", "SVar", c.record);
        WebTestSources::RandomCalls() = 0;
        // Empties the store of random bits. With bits left over from an earlier row a draw would
        // not reach the random source, and the call count of 0 would prove nothing.
        LSVariantResetRandomBits();
        EXPECT_EQ(c.expected, LSVariant(c.name)) << c.record << " " << c.name;
        EXPECT_EQ(0, WebTestSources::RandomCalls()) << c.record << " " << c.name;
        EXPECT_EQ(c.record, Get("Software", "SVar"));
    }
}

TEST_F(TrackingTest, SplitTestUndecidedRecordDraws)
{
    // gluedAfter: the new token follows one without an upper-case start, so the two read as one
    // token and the next ask draws again (the record's format allows nothing better).
    struct Case {
        const char* record;
        const char* name;
        bool gluedAfter;
    } cases[] = {
        {"", "FG5h", false},
        {"FG5x", "FG5h", false},        // neither the name nor the name + 12
        {"CFRcxxxoff", "CFRc", false},  // one token: "xxx" after "CFRc" has no upper case to start one
        {"", "xxx", false},
        {"abxxxoff", "xxx", true},  // the name must be the whole token before "off"
        {"FG5h", "xxx", true},
    };
    for (const Case& c : cases) {
        LUserSettingSetString("Software", "SVar", c.record);
        WebTestSources::RandomCalls() = 0;
        LSVariantResetRandomBits();
        const bool on = LSVariant(c.name);
        // The store was just emptied and one answer takes one bit, so a draw shows up as exactly
        // one fill.
        EXPECT_EQ(1, WebTestSources::RandomCalls()) << c.record << " " << c.name;
        std::string token = c.name;
        // The answer hangs on a random bit, so the expected token is built from the answer itself:
        // for "FG5h", true leaves it alone and false gives "FG5t" ('h' 104 + 12 = 't' 116).
        if (token.size() == 4) {
            if (!on) token[3] = (char)(token[3] + 12);
        } else {
            token += on ? "on" : "off";
        }
        // The old record must stay in front unchanged, since it holds the answers of other split
        // tests.
        EXPECT_EQ(std::string(c.record) + token, Get("Software", "SVar"));
        // For example "FG5h" followed by "xxxon" reads as the single token "FG5hxxxon", in which
        // "xxx" is not found, so the repeat check below cannot hold.
        if (c.gluedAfter) continue;
        // A second ask draws nothing and answers the same.
        WebTestSources::RandomCalls() = 0;
        LSVariantResetRandomBits();
        EXPECT_EQ(on, LSVariant(c.name));
        EXPECT_EQ(0, WebTestSources::RandomCalls());
        EXPECT_EQ(std::string(c.record) + token, Get("Software", "SVar"));
    }
}

TEST_F(TrackingTest, SplitTestFourCharacterTokens)
{
    // FG5h stays FG5h for "on" and becomes FG5t for "off".
    LUserSettingSetString("Software", "SVar", "");
    // Either answer is accepted here; the test asks only that the record agrees with it.
    const bool on = LSVariant("FG5h");
    EXPECT_EQ(on ? "FG5h" : "FG5t", Get("Software", "SVar"));
}

TEST_F(TrackingTest, RandomBitStoreGivesThirtyOneBitsPerFill)
{
    // A fill gives 31 bits because the generator masks off the top one. The first take fills the
    // empty store and the next 30 use it up, so the 32nd has to fill it again.
    for (int i = 0; i < 31; ++i)
        LSVariantTakeRandomBit();
    EXPECT_EQ(1, WebTestSources::RandomCalls());
    LSVariantTakeRandomBit();
    EXPECT_EQ(2, WebTestSources::RandomCalls());
}

TEST_F(TrackingTest, RandomBitsFollowTheMix)
{
    // ((t + (t >> 5) + ms * 513 + t * 513000) ^ hash ^ random) & 0x7FFFFFFF in 32 bits.
    WebTestSources::RandomValue() = 0x1234567;
    const uint32_t t = (uint32_t)WebTestSources::Seconds();
    // 250 is the millisecond part of the fixed clock. The sum is unsigned so that it wraps modulo
    // 2^32, where signed overflow would be undefined.
    const uint32_t mix = t + (t >> 5) + 250u * 513u + t * 513000u;
    // The mask clears the sign bit, so the value converts to int32_t unchanged and is never
    // negative.
    const uint32_t expected = (mix ^ (uint32_t)LSVariantComputerNameHash() ^ 0x1234567u) & 0x7FFFFFFFu;
    EXPECT_EQ((int32_t)expected, LSVariantRandomBitsGenerate());
}

TEST_F(TrackingTest, ComputerNameHash)
{
    EXPECT_EQ(0, LSVariantComputerNameHash(""));
    // 'a' << 0, 'b' << 6, 'c' << 12; after five bytes the shift wraps past 24 (0, 6, 12, 18, 24, 5).
    EXPECT_EQ(('a' ^ ('b' << 6) ^ ('c' << 12)), LSVariantComputerNameHash("abc"));
    // The sixth byte shows the wrap: its shift is 5 and not 30, so 6 lands as 6 << 5 = 192.
    EXPECT_EQ((int32_t)(1u ^ (2u << 6) ^ (3u << 12) ^ (4u << 18) ^ (5u << 24) ^ (6u << 5)),
              LSVariantComputerNameHash("\x01\x02\x03\x04\x05\x06"));
    // Bytes count as signed.
    EXPECT_EQ((int32_t)0xFFFFFFFF, LSVariantComputerNameHash("\xFF"));
}

TEST_F(TrackingTest, TwoTextForm)
{
    // In this form the caller names both texts in full and the record holds one of them as it is;
    // no suffix is added and no character raised.
    LUserSettingSetString("Software", "SVar", "xxAon");
    EXPECT_TRUE(LSVariant("xxAon", "xxAoff"));
    LUserSettingSetString("Software", "SVar", "xxAoff");
    EXPECT_FALSE(LSVariant("xxAon", "xxAoff"));
    EXPECT_EQ(0, WebTestSources::RandomCalls());
    // The record now holds only another test's answer, so neither text is found: one bit is drawn
    // and the chosen text goes behind "FG5h".
    LUserSettingSetString("Software", "SVar", "FG5h");
    const bool on = LSVariant("xxAon", "xxAoff");
    EXPECT_EQ(1, WebTestSources::RandomCalls());
    EXPECT_EQ(on ? "FG5hxxAon" : "FG5hxxAoff", Get("Software", "SVar"));
}

// ---- tracking query ----

TEST_F(TrackingTest, CommonParametersGolden)
{
    LUserSettingSetString("Software", "IID", "AbCdEfGhIjK");
    LUserSettingSetString("Software", "Ref", "mag");
    LUserSettingSetString("Software", "HelpOpens", "3");
    LUserSettingSetString("Software", "SVar", "FG5hCFRo");
    // The whole text is compared, so the order of the keys counts too. InstalledBy is not set and
    // instby comes out as "dl". The product class is taken from its function, since the test does
    // not fix it.
    EXPECT_EQ("?software=RavelinFTP&appname=Ravelin%20FTP&version=5.00MAC&appbits=64&base=ravelin"
              "&domain=tarvosoftware&buyoffer=ravelinftp&pclass=" +
                  std::string(LTarvoTrackingProductClass()) +
                  "&ref=mag&instby=dl&iid=AbCdEfGhIjK&help=3&osver=11.0.0&svar=FG5hCFRo",
              Written(LTrackingParametersAppendCommon));
}

TEST_F(TrackingTest, CommonParametersWithoutOptionalSettings)
{
    LUserSettingSetString("Software", "InstalledBy", "cd");
    const std::string text = Written(LTrackingParametersAppendCommon);
    // Without a stored value the ref and svar keys are left out altogether, not sent empty.
    EXPECT_EQ(std::string::npos, text.find("&ref="));
    EXPECT_EQ(std::string::npos, text.find("&svar="));
    // help falls back to 0, and with no identifier stored one is made on the spot from the fixed
    // random bytes.
    EXPECT_NE(std::string::npos, text.find("&instby=cd&iid=ASZLcJW63wQ&help=0&osver=11.0.0"));
}

TEST_F(TrackingTest, UsageParameters)
{
    // 64 zero records: no usage key.
    EXPECT_EQ("", Written(LTrackingParametersAppendUsage));
    // The records up to the first zero id are the ones to choose from, here two. The random value
    // modulo that number picks one, which is written as its id in hex and its count as two hex
    // digits.
    LCmdCounts()[0] = {0x12, 5};
    LCmdCounts()[1] = {0x19321, 300};
    LCmdCounts()[3] = {0x77, 1};  // after the first zero id: never picked
    LUserSettingSetString("Settings", "DaysUsedProgram", "4");
    LUserSettingSetString("Settings", "UsedKeys", "a b&c");
    WebTestSources::RandomValue() = 7;  // 7 % 2 = 1: the second record, its count capped at 255
    EXPECT_EQ("&usage=19321FF&daysusedprogram=4&usedkeys=a%20b%26c", Written(LTrackingParametersAppendUsage));
    // 4 % 2 = 0 picks the first record: id 0x12 is padded to "0012" and count 5 to "05". A day
    // count of 0 and empty keys drop their parameters.
    WebTestSources::RandomValue() = 4;
    LUserSettingSetString("Settings", "DaysUsedProgram", "0");
    LUserSettingSetString("Settings", "UsedKeys", "");
    EXPECT_EQ("&usage=001205", Written(LTrackingParametersAppendUsage));
}

TEST_F(TrackingTest, InstallerSplitTestsAndReferralData)
{
    EXPECT_EQ("", Written(LTrackingParametersAppendInstallerSVar));
    EXPECT_EQ("", Written(LTrackingParametersAppendRefData));
    LUserSettingSetString("Software", "InstallerSVar", "INS1");
    // The referral data is a query of its own. Its '=' and '&' must go out as %3D and %26, or the
    // outer query would split at them.
    LUserSettingSetString("Software", "RefData", "ref=a b&refdate=2026-01-02");
    EXPECT_EQ("&instsvar=INS1", Written(LTrackingParametersAppendInstallerSVar));
    EXPECT_EQ("&refdata=ref%3Da%20b%26refdate%3D2026-01-02", Written(LTrackingParametersAppendRefData));
}

TEST_F(TrackingTest, WriterCutsSilently)
{
    LUserSettingSetString("Software", "IID", "AbCdEfGhIjK");
    const std::string whole = Written(LTrackingParametersAppendCommon);
    // The cut falls at exactly 40 characters, here inside the appname value after "Ravelin%20F".
    // Nothing marks the text as cut, so the test compares it with the start of the whole.
    EXPECT_EQ(whole.substr(0, 40), Written(LTrackingParametersAppendCommon, 40));
}

TEST_F(TrackingTest, PrivateAddressClasses)
{
    struct Case {
        uint8_t ip[4];
        const char* cls;
    } cases[] = {
        {{0, 0, 0, 0}, ""},
        {{10, 1, 2, 3}, "A"},
        {{127, 0, 0, 1}, "A"},
        {{128, 0, 0, 1}, "B"},
        {{172, 16, 0, 1}, "B"},
        {{191, 255, 0, 1}, "B"},
        {{192, 168, 1, 1}, "C"},
        {{223, 0, 0, 1}, "C"},
        {{224, 0, 0, 1}, ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.cls, LTrackingIPPrivateClass(c.ip)) << (int)c.ip[0];
    uint8_t ip[4];
    // This is the address of the machine that runs the test, so the expected class is worked out
    // from it instead of being written down.
    GetLocalHostPrivateIP(ip);
    EXPECT_NE(127, ip[0]);
    const std::string text = Written(LTrackingParametersAppendBusinessUsage);
    EXPECT_EQ("&osclass=2&ipprivclass=" + std::string(LTrackingIPPrivateClass(ip)), text);
}

// ---- days ----

TEST_F(TrackingTest, DaysSinceFirstInstallRoundHalfUp)
{
    int days = -1;
    // Without a stored first install date there is no answer, which differs from an answer of 0
    // days.
    EXPECT_FALSE(LAppGetDaysSinceFirstInstalled(days));
    const int64_t now = WebTestSources::Seconds();
    // Half a day is 43200 seconds. Three days and 43199 seconds still round down to 3, and one
    // second more gives 4.
    struct Case {
        int64_t ago;
        int days;
    } cases[] = {{0, 0}, {43199, 0}, {43200, 1}, {86400 * 3 + 43199, 3}, {86400 * 3 + 43200, 4}};
    for (const Case& c : cases) {
        LUserSettingSetString("Settings", "InstallDateFirst", std::to_string(now - c.ago).c_str());
        EXPECT_TRUE(LAppGetDaysSinceFirstInstalled(days));
        EXPECT_EQ(c.days, days) << c.ago;
    }
}

TEST_F(TrackingTest, DaysUsedCountOncePerCalendarDay)
{
    // A calendar day depends on the local time zone. In UTC the fixed clock starts at midnight, so
    // adding 86399 seconds stays within the day; in another zone the date could change earlier.
    // The destructor puts the zone back however the test ends.
    struct UtcZone {
        std::string old;
        bool had = false;
        UtcZone()
        {
            // The text is copied because the setenv call below may overwrite what getenv points
            // to.
            if (const char* o = getenv("TZ")) old = o, had = true;
            setenv("TZ", "UTC", 1);
            tzset();
        }
        ~UtcZone()
        {
            if (had)
                setenv("TZ", old.c_str(), 1);
            else
                unsetenv("TZ");
            // The C library's zone data has to be read again after the variable changes.
            tzset();
        }
    } utc;
    LTrackDaysUsedProgram();
    EXPECT_EQ("1", Get("Settings", "DaysUsedProgram"));
    EXPECT_EQ(std::to_string(WebTestSources::Seconds()), Get("Settings", "DayFirstRunDate"));
    WebTestSources::Seconds() += 86399;  // 23:59:59 the same day
    LTrackDaysUsedProgram();
    EXPECT_EQ("1", Get("Settings", "DaysUsedProgram"));
    WebTestSources::Seconds() += 1;  // the next day
    LTrackDaysUsedProgram();
    EXPECT_EQ("2", Get("Settings", "DaysUsedProgram"));
}

TEST_F(TrackingTest, ThanksPageHost)
{
    // The secure host is used when the data has both a filled ref key and a refdate key. A key
    // counts only at the start of the text or behind '&', so "xref=" is no match.
    struct Case {
        const char* refData;
        LTarvoEndpoint host;
    } cases[] = {
        {"", kLTarvoWebMain},
        {"ref=mag&refdate=2026-01-02", kLTarvoSecure},
        {"x=1&ref=mag&refdate=2026-01-02", kLTarvoSecure},
        {"ref=mag", kLTarvoWebMain},
        {"ref=&refdate=2026-01-02", kLTarvoWebMain},
        {"refdate=2026-01-02", kLTarvoWebMain},  // "refdate=" is not a leading "ref="
        {"xref=mag&refdate=1", kLTarvoWebMain},
    };
    for (const Case& c : cases) {
        LUserSettingSetString("Software", "RefData", c.refData);
        char host[260];
        LTrackingDomainThanksPageGet(host);
        EXPECT_STREQ(LTarvoEndpointGet(c.host), host) << c.refData;
    }
}

// ---- usage counts file ----

class CountsFileTest : public TrackingTest {
protected:
    std::string Path()
    {
        char path[260];
        // A fatal ASSERT needs a function that returns void, so this one can only record the
        // failure.
        EXPECT_TRUE(LOptionsCountGetFilePath(path));
        return path;
    }
    // O_TRUNC drops what an earlier write left, so the file holds exactly these bytes even when
    // they are fewer than before.
    void WriteRaw(const std::string& bytes)
    {
        const int fd = open(Path().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ((ssize_t)bytes.size(), write(fd, bytes.data(), bytes.size()));
        close(fd);
    }
    // Builds the file's layout: a four-byte count in the machine's byte order, then the records as
    // they lie in memory. The count is passed apart from the records so that a test can make the
    // two disagree.
    static std::string Records(uint32_t count, std::initializer_list<LCmdCountRecord> records)
    {
        std::string out((const char*)&count, 4);
        for (const LCmdCountRecord& r : records)
            out.append((const char*)&r, sizeof r);
        return out;
    }
};

TEST_F(CountsFileTest, RoundTripIsOwnerOnly)
{
    LCmdCounts()[0] = {0x9001, 3};
    // The last slot is filled while those between stay zero. The whole table must be saved, gaps
    // included, or this record would come back at another index.
    LCmdCounts()[63] = {0x9002, 4};
    ASSERT_TRUE(LOptionsCountSave());
    struct stat st;
    ASSERT_EQ(0, stat(Path().c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
    // The count and 64 records of 8 bytes, 516 in all.
    EXPECT_EQ(4 + 64 * 8, st.st_size);
    // Clears the table so that the values checked below can only come from the file.
    LCmdCounts().assign(kLCmdCountsInitial, LCmdCountRecord{0, 0});
    LOptionsCountLoad();
    ASSERT_EQ(64u, LCmdCounts().size());
    EXPECT_EQ(0x9001u, LCmdCounts()[0].commandId);
    EXPECT_EQ(3u, LCmdCounts()[0].count);
    EXPECT_EQ(0x9002u, LCmdCounts()[63].commandId);
    EXPECT_EQ(4u, LCmdCounts()[63].count);
}

TEST_F(CountsFileTest, TruncatedFileLeavesTheRestZero)
{
    LCmdCounts()[1] = {0x55, 9};  // stale content must not survive a load
    // The file claims three records but holds one and two bytes of a second. The length is passed
    // because the text contains a zero byte. Had the partial record been taken over, its id would
    // read 0x20.
    WriteRaw(Records(3, {{0x10, 1}}) + std::string("\x20\x00", 2));
    LOptionsCountLoad();
    EXPECT_EQ(0x10u, LCmdCounts()[0].commandId);
    EXPECT_EQ(0u, LCmdCounts()[1].commandId);
    EXPECT_EQ(0u, LCmdCounts()[1].count);
    EXPECT_EQ(0u, LCmdCounts()[2].commandId);
}

TEST_F(CountsFileTest, HugeCountIsCappedAt256)
{
    // The count has its top bit set and would be negative as a signed number. 300 records follow,
    // so the cap and not the end of the file must stop the load at 256.
    std::string bytes = Records(0x80000000u, {});
    for (uint32_t i = 0; i < 300; ++i) {
        // Ids run from 1, so the last record kept, index 255, has id 256.
        const LCmdCountRecord r{i + 1, i};
        bytes.append((const char*)&r, sizeof r);
    }
    WriteRaw(bytes);
    LOptionsCountLoad();
    ASSERT_EQ(256u, LCmdCounts().size());
    EXPECT_EQ(256u, LCmdCounts()[255].commandId);
    ASSERT_TRUE(LOptionsCountSave());
    struct stat st;
    ASSERT_EQ(0, stat(Path().c_str(), &st));
    // The table stays at 256 records after the load and is saved at that size: 4 + 2048 = 2052
    // bytes.
    EXPECT_EQ(4 + 256 * 8, st.st_size);
}

TEST_F(CountsFileTest, MissingOrEmptyFileLoadsNothing)
{
    // With no usable count the load leaves the table alone, unlike a truncated file with a count,
    // which clears the slots it cannot fill.
    LCmdCounts()[0] = {0x42, 1};
    LOptionsCountLoad();  // no file
    EXPECT_EQ(0x42u, LCmdCounts()[0].commandId);
    // A record follows, but the count of 0 decides.
    WriteRaw(Records(0, {{0x10, 1}}));
    LOptionsCountLoad();
    EXPECT_EQ(0x42u, LCmdCounts()[0].commandId);
    WriteRaw(std::string("\x01\x00", 2));  // not even a count
    LOptionsCountLoad();
    EXPECT_EQ(0x42u, LCmdCounts()[0].commandId);
}

}  // namespace
