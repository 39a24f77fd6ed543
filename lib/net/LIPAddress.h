// IPv4 addresses and address texts ("host" or "host:port", at most 259 characters).
#pragma once

#include <cstddef>
#include <cstdint>
#include <netinet/in.h>

// The platform's IPv4 socket address (16 bytes): family AF_INET, port and address in network
// byte order, the rest zero. Linux has no length byte; the layout is otherwise the same.
struct LIPAddressWithPort : public sockaddr_in {
    LIPAddressWithPort();
    // address in network byte order, port in host order.
    LIPAddressWithPort(uint32_t address, uint16_t port);
};
static_assert(sizeof(LIPAddressWithPort) == 16, "an IPv4 socket address is 16 bytes");

// Up to four IPv4 addresses of one host name, in network byte order, in the resolver's order.
struct LIPAddressMultiHomed {
    size_t count = 0;
    uint32_t address[4] = {};

    // A dotted quad gives itself; otherwise the IPv4 addresses the resolver gives (getaddrinfo,
    // thread-safe), at most four, duplicates removed. count 0 when the name does not resolve.
    void Resolve(const char* host);
};

struct LIPAddressMultiHomedWithPort {
    uint16_t port = 0;  // host order
    LIPAddressMultiHomed addresses;
};

// Copies text (at most 259 characters) into host and cuts it at the first ':'. Returns the
// decimal number after the colon, or defaultPort when there is no colon. "host:" gives 0.
// A port that is not a number from 1 to 65535 gives 0 (never a different, wrapped port), so a
// connect to it fails.
uint16_t SplitPortFromAddr(const char* text, char host[260], uint16_t defaultPort);

// 10/8, 127.0.0.0/16, 169.254/16, 172.16/12 and 192.168/16.
bool IsIPPrivate(const uint8_t address[4]);

// A name under the reserved "invalid" top-level domain ("x.invalid", "invalid."): such names never
// resolve, so no resolver is asked (the maker's default hosts are of this kind).
bool LIPAddressIsReservedInvalidName(const char* host);
