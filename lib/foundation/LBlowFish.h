// Blowfish block cipher: the published 16-round network with its initial tables.
#pragma once

#include <stddef.h>
#include <stdint.h>

class LBlowFish {
public:
    uint32_t P[18];
    uint32_t S[4][256];

    // Starts from the published initial tables (no key set).
    LBlowFish();
    // Wipes the key-dependent tables.
    ~LBlowFish();

    // Runs the key schedule over the text's bytes (without its terminator).
    // A null or empty key leaves the object unchanged.
    void SetKey(const char* key);
    // The same over length raw bytes, taken cyclically four at a time, big-endian.
    void SetKey(const void* key, size_t length);

    // One 64-bit block as a left and a right 32-bit word, enciphered or deciphered in place.
    void Blowfish_encipher(uint32_t& L, uint32_t& R) const;
    void Blowfish_decipher(uint32_t& L, uint32_t& R) const;

    static const uint32_t s_InitialP[18];
    static const uint32_t s_InitialS[4][256];

private:
    uint32_t F(uint32_t x) const
    {
        return ((S[0][x >> 24] + S[1][(x >> 16) & 0xFF]) ^ S[2][(x >> 8) & 0xFF]) + S[3][x & 0xFF];
    }
    LBlowFish(const LBlowFish&) = delete;
    LBlowFish& operator=(const LBlowFish&) = delete;
};
