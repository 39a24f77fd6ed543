/*
 * Turns host texts into IPv4 addresses and ports for the connecting code. Addresses stay in
 * network byte order from the resolver to the socket structure, while ports are in host order
 * until the constructor converts them. Names that cannot be resolved and ports that cannot be read
 * come back as 0 (a count or a port) rather than as an error code.
 */
#include "net/LIPAddress.h"

#include <arpa/inet.h>
#include <cstring>
#include <strings.h>
#include <netdb.h>
#include <sys/socket.h>

LIPAddressWithPort::LIPAddressWithPort()
{
    // sockaddr_in has padding after the address, which is cleared here too.
    memset(static_cast<sockaddr_in*>(this), 0, sizeof(sockaddr_in));
    sin_family = AF_INET;
}

LIPAddressWithPort::LIPAddressWithPort(uint32_t address, uint16_t port) : LIPAddressWithPort()
{
    sin_port = htons(port);
    sin_addr.s_addr = address;
}

bool LIPAddressIsReservedInvalidName(const char* host)
{
    size_t n = strlen(host);
    // Trailing dots mark a fully qualified name and are skipped before the comparison.
    while (n > 0 && host[n - 1] == '.')
        n--;
    static const char tld[] = "invalid";
    const size_t t = sizeof tld - 1;
    if (n < t || strncasecmp(host + n - t, tld, t) != 0)
        return false;
    // The label must match as a whole: "x.invalid" has a '.' before it and counts, "notinvalid"
    // does not.
    return n == t || host[n - t - 1] == '.';
}

void LIPAddressMultiHomed::Resolve(const char* host)
{
    // Clearing first means that each early return below leaves an empty list, even if the object
    // held an earlier result.
    count = 0;
    memset(address, 0, sizeof address);
    if (!host || !*host)
        return;
    in_addr quad;
    if (inet_pton(AF_INET, host, &quad) == 1) {
        address[0] = quad.s_addr;
        count = 1;
        return;
    }
    if (LIPAddressIsReservedInvalidName(host))
        return;
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps the resolver from listing the same address again for datagram
    // and raw sockets.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &list) != 0)
        return;
    for (addrinfo* p = list; p && count < 4; p = p->ai_next) {
        if (p->ai_family != AF_INET || !p->ai_addr)
            continue;
        uint32_t a = reinterpret_cast<sockaddr_in*>(p->ai_addr)->sin_addr.s_addr;
        bool seen = false;
        for (size_t i = 0; i < count; ++i)
            seen = seen || address[i] == a;
        if (!seen)
            address[count++] = a;
    }
    freeaddrinfo(list);
}

uint16_t SplitPortFromAddr(const char* text, char host[260], uint16_t defaultPort)
{
    size_t n = 0;
    if (text)
        for (; n < 259 && text[n]; ++n)
            host[n] = text[n];
    host[n] = 0;
    char* colon = strchr(host, ':');
    if (!colon)
        return defaultPort;
    *colon = 0;
    const char* p = colon + 1;
    unsigned long port = 0;
    if (!*p)
        return 0;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9')
            return 0;
        port = port * 10 + (unsigned long)(*p - '0');
        // Testing after each digit stops long numbers before they can overflow: "h:70000" fails at
        // its fifth digit, and "h:65535" passes.
        if (port > 65535)
            return 0;
    }
    return (uint16_t)port;
}

bool IsIPPrivate(const uint8_t a[4])
{
    return a[0] == 10 || (a[0] == 127 && a[1] == 0) || (a[0] == 169 && a[1] == 254) ||
           (a[0] == 172 && a[1] >= 16 && a[1] <= 31) || (a[0] == 192 && a[1] == 168);
}
