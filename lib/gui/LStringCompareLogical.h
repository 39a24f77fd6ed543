// Natural-order comparisons of row texts (UTF-8), negative, zero or positive. Digit runs compare
// by value whatever their length (leading zeros stripped, then the number of digits, then the
// digits), so no run overflows. A null text counts as empty.
#pragma once

// The list sorter's rule: letters a-z compare as A-Z, other bytes as signed 8-bit values (so the
// bytes of non-ASCII characters sort before every ASCII character). Two runs of equal value: when
// both texts end right after them the shorter run sorts first (7 before 07), else the comparison
// goes on after both runs.
int LStringCompareLogical(const char* p, const char* q);

// Lists without a sorter, and trees: case folded (ASCII letters), other characters by code point
// (non-ASCII after ASCII), digit runs by value. Texts equal but for leading zeros put the run with
// fewer zeros first at its first difference (7 before 07, 07a after 7a).
int LStringCompareCaselessNumeric(const char* p, const char* q);
