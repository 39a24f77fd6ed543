/*
 * Turns passwords into text that can be stored as a setting, and back. LSettingEncrypt and
 * LSettingDecrypt choose the key and handle the mark, while the two WithKey functions do the
 * padding, Blowfish and Base64 with the key they are given. LUserSettingSetPassword and
 * LUserSettingGetPassword put these on top of the string settings, and the getter uses the legacy
 * flag to store an old value anew. Strings that held a password are wiped before their memory is
 * released.
 */
#include "foundation/LSettingPassword.h"

#include "foundation/LBase64.h"
#include "foundation/LBlowFish.h"
#include "foundation/LSettingCipherKey.h"
#include "foundation/LSettings.h"
#include "foundation/LVector.h"

#include <stdint.h>
#include <string.h>

const char kLSettingCipherMark = '~';

namespace {

void PasswordWipe(void* p, size_t n)
{
    volatile unsigned char* b = static_cast<volatile unsigned char*>(p);
    while (n--)
        *b++ = 0;
}

// Wipes the whole capacity, not just the current length, since longer earlier content may remain
// behind the terminator. This must happen before Free gives the memory up.
void PasswordWipeString(LStringLongTemplate<char>& s)
{
    if (s.data)
        PasswordWipe(s.data, s.capacity);
    s.Free();
}

// Assembling the word by shifts keeps the stored form independent of the processor's byte order:
// bytes 01 02 00 00 load as 0x0201.
uint32_t PasswordLoadLittle(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void PasswordStoreLittle(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

// Accepts only well-formed UTF-8. Lead bytes C0 and C1 are left out because they could only start
// overlong forms, and those above F4 because they lie beyond U+10FFFF.
bool PasswordValidUtf8(const unsigned char* s, size_t n)
{
    size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        size_t extra;
        uint32_t cp;
        if (c < 0x80) {
            i++;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end is refused before its bytes are read: with n = 3, a
        // three-byte lead at index 1 gives 1 + 2 >= 3.
        if (i + extra >= n)
            return false;
        for (size_t k = 1; k <= extra; k++) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Refuses overlong forms and surrogates: E0 80 80 decodes to 0, below 0x800, and ED A0 80
        // to 0xD800.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

void _LSettingEncryptWithKey(LStringLongTemplate<char>& out, const char* text, const char* key)
{
    out = "";
    if (!text || !*text)
        return;
    size_t length = strlen(text);
    // Rounds up so that at least one zero byte follows the text: 5 bytes become 8, and 8 become
    // 16. Deciphering finds the end of the text by that zero.
    size_t padded = (length + 8) / 8 * 8;
    LSizedArray<unsigned char> plain;
    if (!plain.SetArrayCapacityLarge(padded))
        return;
    memset(plain.data, 0, padded);
    memcpy(plain.data, text, length);
    LBlowFish cipher;
    cipher.SetKey(key);
    for (size_t i = 0; i < padded; i += 8) {
        uint32_t L = PasswordLoadLittle(plain.data + i), R = PasswordLoadLittle(plain.data + i + 4);
        cipher.Blowfish_encipher(L, R);
        PasswordStoreLittle(plain.data + i, L);
        PasswordStoreLittle(plain.data + i + 4, R);
    }
    LBase64Encode(plain.data, padded, out, 0);
    PasswordWipe(plain.data, padded);
}

// The format carries no separate check value, so the padding and UTF-8 tests below are what
// reveals a wrong key or damaged data.
bool _LSettingDecryptWithKey(const char* stored, const char* key, LStringLongTemplate<char>& out)
{
    out = "";
    if (!stored || !*stored)
        return true;
    LSizedArray<unsigned char> bytes;
    LBase64Decode(stored, strlen(stored), bytes);
    size_t n = bytes.size;
    // Only whole blocks are ciphertext; anything else was not written by the encoder.
    if (n == 0 || n % 8 != 0)
        return false;
    LBlowFish cipher;
    cipher.SetKey(key);
    for (size_t i = 0; i < n; i += 8) {
        uint32_t L = PasswordLoadLittle(bytes.data + i), R = PasswordLoadLittle(bytes.data + i + 4);
        cipher.Blowfish_decipher(L, R);
        PasswordStoreLittle(bytes.data + i, L);
        PasswordStoreLittle(bytes.data + i + 4, R);
    }
    // The text ends at its first zero byte, which lies in the last block, and only zero bytes
    // follow it.
    const unsigned char* zero = static_cast<const unsigned char*>(memchr(bytes.data, 0, n));
    // Padding is 1 to 8 bytes long, so with n = 16 the first zero must lie at index 8 to 15; an
    // earlier one means this is no stored password.
    bool ok = zero && static_cast<size_t>(zero - bytes.data) >= n - 8;
    if (ok)
        for (const unsigned char* p = zero; p < bytes.data + n; p++)
            if (*p)
                ok = false;
    size_t length = ok ? static_cast<size_t>(zero - bytes.data) : 0;
    if (ok && !PasswordValidUtf8(bytes.data, length))
        ok = false;
    if (ok)
        out.Append(reinterpret_cast<const char*>(bytes.data), length);
    PasswordWipe(bytes.data, n);
    return ok;
}

// out is emptied before text is read, so text must not point into out.
bool LSettingEncrypt(LStringLongTemplate<char>& out, const char* text)
{
    out = "";
    if (!text || !*text)
        return true;
    char key[LSETTING_CIPHER_KEY_LENGTH + 1];
    if (!LSettingGetCipherKey(key))
        return false;
    LStringLongTemplate<char> body;
    _LSettingEncryptWithKey(body, text, key);
    PasswordWipe(key, sizeof(key));
    out.Append(kLSettingCipherMark);
    out.Append(body);
    PasswordWipeString(body);
    return true;
}

bool LSettingDecrypt(LStringLongTemplate<char>& text, bool* legacy)
{
    if (legacy)
        *legacy = false;
    if (text.IsEmpty())
        return true;
    LStringLongTemplate<char> plain;
    bool ok;
    if (text.c_str()[0] == kLSettingCipherMark) {
        char key[LSETTING_CIPHER_KEY_LENGTH + 1];
        // A lone mark without a body fails here, before the key is asked for.
        ok = text.GetLength() > 1 && LSettingGetCipherKey(key) &&
             _LSettingDecryptWithKey(text.c_str() + 1, key, plain);
        PasswordWipe(key, sizeof(key));
    } else {
        ok = _LSettingDecryptWithKey(text.c_str(), _LSettingGetLegacyCipherKey(), plain);
        // Set only when deciphering worked, so that a damaged value is not taken for one worth
        // storing again.
        if (legacy)
            *legacy = ok;
    }
    // The stored form was the input until here, so it can be replaced only now. On failure text
    // becomes empty, and the stored form does not remain in it.
    PasswordWipeString(text);
    if (ok)
        text = plain.c_str();
    else
        text = "";
    PasswordWipeString(plain);
    return ok;
}

bool LSettingDecrypt(char* text)
{
    if (!text || !*text)
        return true;
    LStringLongTemplate<char> value(text);
    // The limit of 259 bytes plus the terminator fills the caller's 260-byte buffer exactly.
    bool ok = LSettingDecrypt(value, nullptr) && value.GetLength() <= LSETTING_PASSWORD_MAX_BYTES;
    // The password is never longer than its stored form, so it fits where that was.
    if (ok)
        memcpy(text, value.c_str(), value.GetLength() + 1);
    else
        text[0] = 0;
    PasswordWipeString(value);
    return ok;
}

bool LUserSettingSetPassword(const char* section, const char* name, const char* password)
{
    if (password && strlen(password) > LSETTING_PASSWORD_MAX_BYTES)
        return false;
    char field[LSETTINGS_VALUE_SIZE + 2];
    // Keeps the two strcpy and strcat calls within field: two underscores, at most
    // LSETTINGS_VALUE_SIZE - 1 characters and the terminator make LSETTINGS_VALUE_SIZE + 2 bytes.
    if (strlen(name ? name : "") > LSETTINGS_VALUE_SIZE - 1)
        return false;
    strcpy(field, "__");
    strcat(field, name ? name : "");
    LStringLongTemplate<char> stored;
    // A null or empty password succeeds with an empty stored form, which is then written like any
    // other value.
    if (!LSettingEncrypt(stored, password))
        return false;
    bool ok = LUserSettingSetString(section, field, stored.c_str());
    PasswordWipeString(stored);
    return ok;
}

bool LUserSettingGetPassword(const char* section, const char* name, const char* defaultValue, char* out)
{
    (void)defaultValue;
    if (!out)
        return false;
    out[0] = 0;
    char field[LSETTINGS_VALUE_SIZE + 2];
    if (strlen(name ? name : "") > LSETTINGS_VALUE_SIZE - 1)
        return false;
    strcpy(field, "__");
    strcat(field, name ? name : "");
    LStringLongTemplate<char> value;
    if (!_LUserSettingGetString(section, field, "", value))
        return false;
    bool legacy = false;
    bool ok = LSettingDecrypt(value, &legacy) && value.GetLength() <= LSETTING_PASSWORD_MAX_BYTES;
    if (ok) {
        memcpy(out, value.c_str(), value.GetLength() + 1);
        if (legacy) {
            LStringLongTemplate<char> stored;
            // The outcome does not affect the result, as out already holds the password. Without
            // an installation key the old value stays stored, and the next read tries again.
            if (LSettingEncrypt(stored, value.c_str()))
                LUserSettingSetString(section, field, stored.c_str());
            PasswordWipeString(stored);
        }
    }
    PasswordWipeString(value);
    return ok;
}
