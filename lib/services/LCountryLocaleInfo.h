// Countries with their range of UTC offsets and languages. No operation reads the table.
#pragma once

#include <stdint.h>

struct LCountryLocaleInfo {
    const char* country;    // ISO 3166 code; null in the end row
    int32_t minUTCOffset;   // smallest difference UTC - local time, minutes (positive west)
    int32_t maxUTCOffset;   // largest difference
    const char* languages;  // ISO 639 codes, comma-separated
};

// 51 rows and an end row.
extern const LCountryLocaleInfo gISO3166CountryLocaleInfo[52];
