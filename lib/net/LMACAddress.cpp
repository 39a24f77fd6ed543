/*
 * Chooses one hardware address from the system's interface list in a single pass, keeping the best
 * candidate so far.
 */
#include "net/LMACAddress.h"

#include <cstring>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>

LMACAddress::LMACAddress()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return;
    int bestIndex = 0;
    bool bestUp = false;
    for (ifaddrs* p = list; p; p = p->ifa_next) {
        // An interface appears once per address family, and an entry may have no address at all.
        // The AF_PACKET entry is the one that carries the hardware address.
        if (!p->ifa_addr || p->ifa_addr->sa_family != AF_PACKET || (p->ifa_flags & IFF_LOOPBACK))
            continue;
        const sockaddr_ll* ll = reinterpret_cast<const sockaddr_ll*>(p->ifa_addr);
        if (ll->sll_halen != 6)
            continue;
        bool nonZero = false;
        for (int i = 0; i < 6; ++i)
            nonZero = nonZero || ll->sll_addr[i];
        if (!nonZero)
            continue;
        bool up = (p->ifa_flags & IFF_UP) != 0;
        // Linux interface indexes start at 1, so bestIndex 0 means nothing is chosen yet. With
        // index 2 down, 3 up and 5 up, 3 replaces 2 and 5 is passed over.
        if (bestIndex == 0 || (up && !bestUp) || (up == bestUp && ll->sll_ifindex < bestIndex)) {
            bestIndex = ll->sll_ifindex;
            bestUp = up;
            memcpy(bytes, ll->sll_addr, 6);
        }
    }
    freeifaddrs(list);
}
