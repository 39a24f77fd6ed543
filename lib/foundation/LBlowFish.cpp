/*
 * Enciphers and deciphers 64-bit blocks with the tables P and S held in the object. Setting a key
 * rebuilds both tables by running the cipher on its own output, so it must come before any block
 * work under that key.
 */
#include "foundation/LBlowFish.h"

#include <string.h>

LBlowFish::LBlowFish()
{
    memcpy(P, s_InitialP, sizeof(P));
    memcpy(S, s_InitialS, sizeof(S));
}

LBlowFish::~LBlowFish()
{
    // Keep the key schedule out of freed memory.
    volatile uint32_t* p = &P[0];
    for (size_t i = 0; i < sizeof(P) / sizeof(P[0]); i++)
        p[i] = 0;
    volatile uint32_t* s = &S[0][0];
    for (size_t i = 0; i < sizeof(S) / sizeof(S[0][0]); i++)
        s[i] = 0;
}

void LBlowFish::SetKey(const char* key)
{
    if (!key)
        return;
    SetKey(key, strlen(key));
}

void LBlowFish::SetKey(const void* key, size_t length)
{
    if (!key || length == 0)
        return;
    const unsigned char* bytes = static_cast<const unsigned char*>(key);

    // Start from the initial tables again, so that a second key does not build on the first.
    memcpy(P, s_InitialP, sizeof(P));
    memcpy(S, s_InitialS, sizeof(S));

    // The key repeats as needed: abc gives the words abca, bcab, cabc. The 18 words take 72 bytes,
    // so later key bytes have no effect.
    size_t j = 0;
    for (int i = 0; i < 18; i++) {
        uint32_t word = 0;
        for (int k = 0; k < 4; k++) {
            word = (word << 8) | bytes[j];
            j = (j + 1) % length;
        }
        P[i] ^= word;
    }

    // L and R carry over from block to block, and each call already uses the entries replaced
    // before it, so the order of these loops determines the tables.
    uint32_t L = 0, R = 0;
    for (int i = 0; i < 18; i += 2) {
        Blowfish_encipher(L, R);
        P[i] = L;
        P[i + 1] = R;
    }
    for (int box = 0; box < 4; box++) {
        for (int i = 0; i < 256; i += 2) {
            Blowfish_encipher(L, R);
            S[box][i] = L;
            S[box][i + 1] = R;
        }
    }
}

void LBlowFish::Blowfish_encipher(uint32_t& xl, uint32_t& xr) const
{
    uint32_t L = xl, R = xr;
    for (int i = 0; i < 16; i++) {
        L ^= P[i];
        R ^= F(L);
        uint32_t t = L;
        L = R;
        R = t;
    }
    uint32_t t = L;
    L = R;
    R = t;
    R ^= P[16];
    L ^= P[17];
    xl = L;
    xr = R;
}

void LBlowFish::Blowfish_decipher(uint32_t& xl, uint32_t& xr) const
{
    uint32_t L = xl, R = xr;
    // Takes P in reverse, so that P[17], applied last when enciphering, is cancelled first.
    for (int i = 17; i > 1; i--) {
        L ^= P[i];
        R ^= F(L);
        uint32_t t = L;
        L = R;
        R = t;
    }
    uint32_t t = L;
    L = R;
    R = t;
    R ^= P[1];
    L ^= P[0];
    xl = L;
    xr = R;
}
