// The texts of the about box's "License Terms" and "Credits" pages: a process-wide list of
// (terms, credits) pairs that parts of the program may add. The program's built-in terms come
// first. Main thread only.
#pragma once

#include "foundation/LStringLongTemplate.h"

class LLicenseTermsAndCredits {
public:
    // Adds a pair at the end of the list (the texts are copied; null counts as empty).
    LLicenseTermsAndCredits(const char* terms, const char* credits);
    ~LLicenseTermsAndCredits();
    LLicenseTermsAndCredits(const LLicenseTermsAndCredits&) = delete;
    LLicenseTermsAndCredits& operator=(const LLicenseTermsAndCredits&) = delete;
    LStringLongTemplate<char> terms;
    LStringLongTemplate<char> credits;
    LLicenseTermsAndCredits* pNext = nullptr;
    static inline LLicenseTermsAndCredits* pFirst = nullptr;
};

// The separator between two texts of the list.
extern const char* const kLLicenseTextSeparator;
// The product's own terms.
extern const char* const kLBuiltInLicenseTerms;

// Appends every non-empty terms text to terms and every non-empty credits text to credits, in
// list order, a separator before each that follows an earlier text.
void LGetLicenseTermsAndCredits(LStringLongTemplate<char>& terms, LStringLongTemplate<char>& credits);
