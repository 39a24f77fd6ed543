// The month names a listing may use, lower case, in the bytes servers send them.
// Rows 1 to 168: the legacy spellings (ASCII, ISO 8859-1, Windows-1251, Shift_JIS, a double-byte
// set, EUC-KR); then the UTF-8 spellings of every non-ASCII row. First match wins.
#include "net/LFTPListInfoParser.h"

// GetMonth scans this table until the null name, so that row must stay last. A spelling may occur
// twice, as "dec" does, provided its rows agree on the month. Literals are split after a hex
// escape because the escape takes in every hex digit that follows: without the split, the "b"
// after \xE9 would become part of the number. The UTF-8 rows are written as plain text, so they
// match only if this source is saved and compiled as UTF-8. Bare numbers such as "3" match too;
// MonthToken in the loose Unix reader turns those away before looking here.
const LFTPListInfoParser::MonthRow LFTPListInfoParser::mMonths[] = {
    // 1-15: English
    {"jan", 1},
    {"feb", 2},
    {"mar", 3},
    {"apr", 4},
    {"may", 5},
    {"jun", 6},
    {"june", 6},
    {"jul", 7},
    {"july", 7},
    {"aug", 8},
    {"sep", 9},
    {"sept", 9},
    {"oct", 10},
    {"nov", 11},
    {"dec", 12},
    // 16-36: numbers
    {"01", 1},
    {"1", 1},
    {"02", 2},
    {"2", 2},
    {"03", 3},
    {"3", 3},
    {"04", 4},
    {"4", 4},
    {"05", 5},
    {"5", 5},
    {"06", 6},
    {"6", 6},
    {"07", 7},
    {"7", 7},
    {"08", 8},
    {"8", 8},
    {"09", 9},
    {"9", 9},
    {"10", 10},
    {"11", 11},
    {"12", 12},
    // 37-44: German, ISO 8859-1
    {"mrz", 3},
    {"m\xE4"
     "r",
     3},
    {"m\xE4"
     "rz",
     3},
    {"mai", 5},
    {"juni", 6},
    {"juli", 7},
    {"okt", 10},
    {"dez", 12},
    // 45-62: German (Austria) and French, ISO 8859-1
    {"j\xE4"
     "n",
     1},
    {"janv", 1},
    {"f\xE9"
     "b",
     2},
    {"f\xE9"
     "v",
     2},
    {"fev", 2},
    {"f\xE9"
     "vr",
     2},
    {"fevr", 2},
    {"mars", 3},
    {"mrs", 3},
    {"avr", 4},
    {"juin", 6},
    {"juil", 7},
    {"jui", 7},
    {"ao\xFB", 8},
    {"ao\xFB"
     "t",
     8},
    {"aout", 8},
    {"d\xE9"
     "c",
     12},
    {"dec", 12},
    // 63-70: Italian
    {"gen", 1},
    {"mag", 5},
    {"giu", 6},
    {"lug", 7},
    {"ago", 8},
    {"set", 9},
    {"ott", 10},
    {"dic", 12},
    // 71-80: Spanish and Catalan
    {"ene", 1},
    {"fbro", 2},
    {"mzo", 3},
    {"ab", 4},
    {"abr", 4},
    {"agto", 8},
    {"sbre", 9},
    {"obre", 10},
    {"nbre", 11},
    {"dbre", 12},
    // 81-91: Polish
    {"sty", 1},
    {"lut", 2},
    {"kwi", 4},
    {"maj", 5},
    {"cze", 6},
    {"lip", 7},
    {"sie", 8},
    {"wrz", 9},
    {"pa", 10},
    {"lis", 11},
    {"gru", 12},
    // 92-103: Russian, Windows-1251
    {"\xFF"
     "\xED"
     "\xE2",
     1},
    {"\xF4"
     "\xE5"
     "\xE2",
     2},
    {"\xEC"
     "\xE0"
     "\xF0",
     3},
    {"\xE0"
     "\xEF"
     "\xF0",
     4},
    {"\xEC"
     "\xE0"
     "\xE9",
     5},
    {"\xE8"
     "\xFE"
     "\xED",
     6},
    {"\xE8"
     "\xFE"
     "\xEB",
     7},
    {"\xE0"
     "\xE2"
     "\xE3",
     8},
    {"\xF1"
     "\xE5"
     "\xED",
     9},
    {"\xEE"
     "\xEA"
     "\xF2",
     10},
    {"\xED"
     "\xEE"
     "\xFF",
     11},
    {"\xE4"
     "\xE5"
     "\xEA",
     12},
    // 104-106: Dutch, Portuguese
    {"mrt", 3},
    {"mei", 5},
    {"out", 10},
    // 107-118: Japanese "n月", Shift_JIS
    {"1\x8C"
     "\x8E",
     1},
    {"2\x8C"
     "\x8E",
     2},
    {"3\x8C"
     "\x8E",
     3},
    {"4\x8C"
     "\x8E",
     4},
    {"5\x8C"
     "\x8E",
     5},
    {"6\x8C"
     "\x8E",
     6},
    {"7\x8C"
     "\x8E",
     7},
    {"8\x8C"
     "\x8E",
     8},
    {"9\x8C"
     "\x8E",
     9},
    {"10\x8C"
     "\x8E",
     10},
    {"11\x8C"
     "\x8E",
     11},
    {"12\x8C"
     "\x8E",
     12},
    // 119-130: "n" and the month sign of a double-byte set
    {"1\xC6"
     "\xD4",
     1},
    {"2\xC6"
     "\xD4",
     2},
    {"3\xC6"
     "\xD4",
     3},
    {"4\xC6"
     "\xD4",
     4},
    {"5\xC6"
     "\xD4",
     5},
    {"6\xC6"
     "\xD4",
     6},
    {"7\xC6"
     "\xD4",
     7},
    {"8\xC6"
     "\xD4",
     8},
    {"9\xC6"
     "\xD4",
     9},
    {"10\xC6"
     "\xD4",
     10},
    {"11\xC6"
     "\xD4",
     11},
    {"12\xC6"
     "\xD4",
     12},
    // 131-142: Korean "n월", EUC-KR
    {"1\xBF"
     "\xF9",
     1},
    {"2\xBF"
     "\xF9",
     2},
    {"3\xBF"
     "\xF9",
     3},
    {"4\xBF"
     "\xF9",
     4},
    {"5\xBF"
     "\xF9",
     5},
    {"6\xBF"
     "\xF9",
     6},
    {"7\xBF"
     "\xF9",
     7},
    {"8\xBF"
     "\xF9",
     8},
    {"9\xBF"
     "\xF9",
     9},
    {"10\xBF"
     "\xF9",
     10},
    {"11\xBF"
     "\xF9",
     11},
    {"12\xBF"
     "\xF9",
     12},
    // 143-154: Finnish, ISO 8859-1
    {"tammi", 1},
    {"helmi", 2},
    {"maalis", 3},
    {"huhti", 4},
    {"touko", 5},
    {"kes\xE4", 6},
    {"hein\xE4", 7},
    {"elo", 8},
    {"syys", 9},
    {"loka", 10},
    {"marras", 11},
    {"joulu", 12},
    // 155-167: month and the last digit of its number
    {"jan1", 1},
    {"feb2", 2},
    {"mar3", 3},
    {"apr4", 4},
    {"may5", 5},
    {"jun6", 6},
    {"jul7", 7},
    {"aug8", 8},
    {"sep9", 9},
    {"sept9", 9},
    {"oct0", 10},
    {"nov1", 11},
    {"dec2", 12},
    // 168
    {"avg", 8},
    // UTF-8 spellings of the rows above
    {"mär", 3},
    {"märz", 3},
    {"jän", 1},
    {"féb", 2},
    {"fév", 2},
    {"févr", 2},
    {"aoû", 8},
    {"août", 8},
    {"déc", 12},
    {"янв", 1},
    {"фев", 2},
    {"мар", 3},
    {"апр", 4},
    {"май", 5},
    {"июн", 6},
    {"июл", 7},
    {"авг", 8},
    {"сен", 9},
    {"окт", 10},
    {"ноя", 11},
    {"дек", 12},
    {"kesä", 6},
    {"heinä", 7},
    {"1月", 1},
    {"2月", 2},
    {"3月", 3},
    {"4月", 4},
    {"5月", 5},
    {"6月", 6},
    {"7月", 7},
    {"8月", 8},
    {"9月", 9},
    {"10月", 10},
    {"11月", 11},
    {"12月", 12},
    {"1월", 1},
    {"2월", 2},
    {"3월", 3},
    {"4월", 4},
    {"5월", 5},
    {"6월", 6},
    {"7월", 7},
    {"8월", 8},
    {"9월", 9},
    {"10월", 10},
    {"11월", 11},
    {"12월", 12},
    {nullptr, 0},
};
