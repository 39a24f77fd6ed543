/*
 * Checks the address helpers of the network code with tables of texts and their expected results.
 * Host texts are first split into name and port, then resolved to at most four IPv4 addresses, and
 * an address with its port ends up in the form the socket calls take. Private ranges and reserved
 * names are checked separately. Addresses are kept in network byte order throughout, while ports
 * are passed in host order and converted on the way into the socket address.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <string>

#include "net/LIPAddress.h"

namespace {

struct SplitCase {
    const char* text;
    const char* host;
    uint16_t port;
};

TEST(SplitPortFromAddr, Table)
{
    // The default port 21 applies when there is no colon. Once a colon is present, an empty,
    // malformed or too large number gives 0 instead of the default.
    const SplitCase cases[] = {
        {"ftp.example.invalid:2121", "ftp.example.invalid", 2121},
        {"ftp.example.invalid", "ftp.example.invalid", 21},
        {"ftp.example.invalid:", "ftp.example.invalid", 0},
        {"10.0.0.5:990", "10.0.0.5", 990},
        {"host:65535", "host", 65535},
        {"host:70000", "host", 0},  // out of range: no wrapped port
        {"host:12ab", "host", 0},
        {"", "", 21},
    };
    for (const SplitCase& c : cases) {
        char host[260];
        EXPECT_EQ(c.port, SplitPortFromAddr(c.text, host, 21)) << c.text;
        EXPECT_STREQ(c.host, host) << c.text;
    }
    std::string longText(400, 'h');
    char host[260];
    // A host too long for the buffer is cut to 259 characters plus the terminator, and the default
    // port is still returned.
    EXPECT_EQ(21, SplitPortFromAddr(longText.c_str(), host, 21));
    EXPECT_EQ(259u, strlen(host));
}

TEST(IsIPPrivate, Table)
{
    const char* priv[] = {"10.1.2.3", "127.0.0.1", "169.254.1.1", "172.16.0.1", "172.31.255.255", "192.168.1.1"};
    // These sit just outside the private ranges: 172.16 to 172.31 is private, so 172.15 and 172.32
    // are not.
    const char* pub[] = {"127.1.0.1", "172.15.0.1", "172.32.0.1", "172.48.0.1", "192.169.0.1", "8.8.8.8"};
    for (const char* t : priv) {
        in_addr a;
        ASSERT_EQ(1, inet_pton(AF_INET, t, &a));
        // s_addr is in network order, so its first byte in memory is the first number of the quad
        // on every machine.
        EXPECT_TRUE(IsIPPrivate(reinterpret_cast<const uint8_t*>(&a.s_addr))) << t;
    }
    for (const char* t : pub) {
        in_addr a;
        ASSERT_EQ(1, inet_pton(AF_INET, t, &a));
        EXPECT_FALSE(IsIPPrivate(reinterpret_cast<const uint8_t*>(&a.s_addr))) << t;
    }
}

TEST(LIPAddressMultiHomed, ResolvesQuadsAndLocalhost)
{
    LIPAddressMultiHomed a;
    a.Resolve("192.0.2.7");
    ASSERT_EQ(1u, a.count);
    EXPECT_EQ(inet_addr("192.0.2.7"), a.address[0]);
    a.Resolve("localhost");
    ASSERT_GE(a.count, 1u);
    ASSERT_LE(a.count, 4u);
    bool loop = false;
    for (size_t i = 0; i < a.count; ++i)
        loop = loop || a.address[i] == htonl(INADDR_LOOPBACK);
    EXPECT_TRUE(loop);
    // The same object is used again: an empty host must clear the addresses left by the previous
    // call.
    a.Resolve("");
    EXPECT_EQ(0u, a.count);
}

TEST(LIPAddressMultiHomed, ReservedInvalidNamesAreNotLookedUp)
{
    struct Case {
        const char* host;
        bool reserved;
    } cases[] = {{"update.tarvosoftware.invalid", true}, {"INVALID", true}, {"x.Invalid.", true}, {"notinvalid", false}, {"invalid.example", false}, {"localhost", false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.reserved, LIPAddressIsReservedInvalidName(c.host)) << c.host;
    LIPAddressMultiHomed resolved;
    resolved.Resolve("www.tarvosoftware.invalid");
    EXPECT_EQ(0u, resolved.count);
}

TEST(LIPAddressWithPort, LayoutIsTheSocketAddress)
{
    LIPAddressWithPort a(inet_addr("127.0.0.1"), 2121);
    EXPECT_EQ(AF_INET, a.sin_family);
    EXPECT_EQ(htons(2121), a.sin_port);
    EXPECT_EQ(inet_addr("127.0.0.1"), a.sin_addr.s_addr);
}

}  // namespace
