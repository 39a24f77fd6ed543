// Split tests: a variant per test, drawn at random on first use and remembered in Software/SVar
// as the concatenated tokens of every test drawn so far.
//
// Tokens: one starts at the beginning of the record and at every upper-case letter A-Z that
// follows a character that is not one. A four-character test name ("FG5h") is stored as itself
// for "on" and with its fourth character raised by 12 ("FG5t") for "off"; any other name as the
// name followed by "on" or "off".
#pragma once

#include <cstdint>

// The variant of the test name (true: "on"), drawn and stored at the first ask.
bool LSVariant(const char* name);
// The two-text form: true when the record holds onText, false when it holds offText, else drawn
// and the drawn text appended.
bool LSVariant(const char* onText, const char* offText);
// out (260 bytes): the record.
void LSVariantGetReport(char* out);

// 31 random bits from the clock, the computer's name and the general-purpose generator.
int32_t LSVariantRandomBitsGenerate();
// The hash of the computer's name.
int32_t LSVariantComputerNameHash();
int32_t LSVariantComputerNameHash(const char* hostName);
// One random bit from the per-process store (refilled when empty or after 31 bits).
int LSVariantTakeRandomBit();
// Empties the per-process store (tests).
void LSVariantResetRandomBits();

// The split-test prefixes: "RAVELINFTP", "LLIB", then null.
extern const char* const gLSVariantPrefixes[3];
