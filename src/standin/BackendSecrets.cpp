/*
 * Turns text into bytes, applies the cryptographic step and encodes the result as text again.
 * Encrypting and decrypting derive the same key and vector, so a token opens only with the pass
 * phrase and salt it was made with.
 */
#include "standin/BackendSecrets.h"

#include "engine/core/Crypto.h"
#include "engine/core/Encoding.h"

namespace bm {

std::string RandomHex(size_t bytes) { return ToHex(SecureRandomBytes(bytes)); }

std::string Sha256Hex(std::string_view text) { return ToHex(Sha256(ToBytes(text))); }

namespace {
struct Cipher {
    Bytes key, iv;
};

Cipher Derive(std::string_view passPhrase, std::string_view salt) {
    // The 48 derived bytes are split: the first 32 are the AES-256 key, the last 16 the CBC
    // vector.
    Bytes both = Pbkdf2HmacSha1(ToBytes(passPhrase), ToBytes(salt), 1000, 48);
    return {Bytes(both.begin(), both.begin() + 32), Bytes(both.begin() + 32, both.end())};
}
} // namespace

std::optional<std::string> DecodeBase64(std::string_view text) {
    try {
        return ToText(Base64Decode(text));
    } catch (const std::exception&) { return std::nullopt; }
}

std::string EncryptWebToken(std::string_view clearText, std::string_view passPhrase, std::string_view salt) {
    Cipher c = Derive(passPhrase, salt);
    return Base64Encode(AesEncrypt(CipherMode::Cbc, c.key, c.iv, Utf8ToUtf16Le(clearText)));
}

std::optional<std::string> DecryptWebToken(std::string_view token, std::string_view passPhrase, std::string_view salt) {
    try {
        Bytes cipher = Base64Decode(token);
        if (cipher.empty()) return std::nullopt;
        Cipher c = Derive(passPhrase, salt);
        Bytes wide = AesDecrypt(CipherMode::Cbc, c.key, c.iv, cipher);
        // UTF-16 units take two bytes, so an odd length cannot be a login id.
        if (wide.size() % 2 != 0) return std::nullopt;
        return Utf16LeToUtf8(wide);
    } catch (const std::exception&) { return std::nullopt; }
}

} // namespace bm
