// Which addresses a link may open: http and https only, without control characters.
#include <gtest/gtest.h>

#include "foundation/LOpenWebAddress.h"

namespace {

TEST(OpenWebAddress, OnlyWebSchemes)
{
    struct {
        const char* url;
        bool openable;
    } cases[] = {
        {"http://example.org/", true},
        {"HTTPS://example.org/a?b=c", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/", false},
        {"-http://x", false},
        {"httpx://x", false},
        {"http://exa\nmple.org", false},
        {"", false},
        {nullptr, false},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.openable, LIsOpenableWebAddress(c.url)) << (c.url ? c.url : "(null)");
    EXPECT_FALSE(LOpenWebAddress("file:///etc/passwd"));  // refused before anything starts
}

}  // namespace
