// The computer's hardware network address (six bytes, all zero when unknown).
// Rule on Linux (there is no "en0"): of the interfaces that are not loopback and have a
// non-zero 6-byte hardware address, the one with the lowest interface index; an interface
// that is up wins over one that is down. Stable across runs while the hardware stays.
#pragma once

#include <cstdint>

struct LMACAddress {
    uint8_t bytes[6] = {};

    LMACAddress();
};
