// The about box's texts: the list of terms and credits.
#include <gtest/gtest.h>

#include <string>

#include "gui/LAboutBox.h"
#include "gui/LLicenseTermsAndCredits.h"

namespace {

// Checks how the about box's texts are gathered and how its links are completed. License pairs
// enter a shared list when constructed and leave it when destroyed, so the joined texts depend on
// which objects are alive at the call.
TEST(LicenseTermsAndCredits, JoinedInOrderWithTheSeparator)
{
    LStringLongTemplate<char> terms, credits;
    LGetLicenseTermsAndCredits(terms, credits);
    EXPECT_TRUE(terms.IsEmpty());
    EXPECT_TRUE(credits.IsEmpty());
    {
        LLicenseTermsAndCredits a("T1", "");
        LLicenseTermsAndCredits b("", "C2");
        LLicenseTermsAndCredits c("T3", "C3");
        LGetLicenseTermsAndCredits(terms, credits);
        // The pair b has no terms, and an empty text must not add a separator: two texts, one
        // separator.
        EXPECT_EQ(std::string("T1") + kLLicenseTextSeparator + "T3", terms.c_str());
        EXPECT_EQ(std::string("C2") + kLLicenseTextSeparator + "C3", credits.c_str());
    }
    // Pairs leave the list with their owners.
    EXPECT_EQ(nullptr, LLicenseTermsAndCredits::pFirst);
}

TEST(AboutBoxLink, SchemeOnlyWhenMissing)
{
    char out[260];
    LAboutBoxLinkAddress("www.example.invalid/ftp", out);
    EXPECT_STREQ("http://www.example.invalid/ftp", out);
    LAboutBoxLinkAddress("https://www.example.invalid/ftp", out);
    EXPECT_STREQ("https://www.example.invalid/ftp", out);
    LAboutBoxLinkAddress("http://www.example.invalid", out);
    EXPECT_STREQ("http://www.example.invalid", out);
}

}  // namespace
