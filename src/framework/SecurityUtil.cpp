/*
 * Turns clear text into an encrypted token that can be put into an address. The one-argument
 * Encrypt loads the settings, decodes the hex salt and calls the other overload, which derives the
 * key, encrypts the text as UTF-16, and encodes the result as base64 and then for URLs. A failure
 * at any of these stages gives an empty string. A successful result is not empty, because padding
 * yields at least one block.
 */
#include "framework/SecurityUtil.h"

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

#include <openssl/evp.h>

#include <memory>

namespace bm {
namespace {
// UTF-8 to UTF-16 little-endian; a malformed byte becomes U+FFFD.
std::vector<uint8_t> Utf16Le(const std::string& s) {
    std::vector<uint8_t> out;
    auto unit = [&](uint32_t u) {
        // Low byte first: "A" (0x41) becomes 41 00.
        out.push_back(static_cast<uint8_t>(u & 0xFF));
        out.push_back(static_cast<uint8_t>(u >> 8));
    };
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<uint8_t>(s[i]);
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < s.size()) {
            // The lead byte gives the high bits and the next byte the low six: C3 A9 gives 3 << 6
            // | 0x29 = 0xE9.
            cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
            len = 2;
        } else if ((c >> 4) == 0xE && i + 2 < s.size()) {
            cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
            len = 3;
        } else if ((c >> 3) == 0x1E && i + 3 < s.size()) {
            cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
            len = 4;
        }
        i += len;
        if (cp >= 0x10000) {
            // Beyond 16 bits a surrogate pair is needed. U+1F600 less 0x10000 is 0xF600; its upper
            // bits, 0x3D, give D83D and its lower ten, 0x200, give DE00.
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}
} // namespace

std::vector<uint8_t> SecurityUtil::FromHex(const std::string& hex) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // An odd length or a character that is not hex gives an empty result, which Encrypt takes as
    // malformed settings. "1F" gives 1 * 16 + 15 = 31.
    if (hex.size() % 2) return {};
    std::vector<uint8_t> out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return {};
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return out;
}

std::string SecurityUtil::UrlEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // The "+", "/" and "=" of base64 are not in this set, so they leave as %2B, %2F and %3D.
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.' || c == '!' || c == '*' || c == '(' || c == ')';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string SecurityUtil::Encrypt(const std::string& clearText, const std::string& passPhrase,
                                  const std::vector<uint8_t>& salt) {
    // 32 bytes of AES-256 key followed by the 16-byte initialization vector.
    uint8_t derived[48];
    if (PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), static_cast<int>(passPhrase.size()), salt.data(),
                               static_cast<int>(salt.size()), 1000, sizeof derived, derived) != 1)
        return {};
    std::vector<uint8_t> plain = Utf16Le(clearText);
    // CBC padding adds 1 to 16 bytes, so this is enough room. "Hi" is 4 bytes in UTF-16 and
    // encrypts to 16.
    std::vector<uint8_t> cipher(plain.size() + 16);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int n = 0, tail = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, derived, derived + 32) != 1 ||
        EVP_EncryptUpdate(ctx.get(), cipher.data(), &n, plain.data(), static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), cipher.data() + n, &tail) != 1)
        return {};
    cipher.resize(static_cast<size_t>(n + tail));
    // Four characters for every three bytes begun, plus the zero that EVP_EncodeBlock writes at
    // the end: 16 bytes need 24 + 1. The returned length leaves that zero out, and the resize
    // drops it.
    std::string base64(4 * ((cipher.size() + 2) / 3) + 1, '\0');
    int len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()), cipher.data(),
                              static_cast<int>(cipher.size()));
    base64.resize(static_cast<size_t>(len));
    return UrlEncode(base64);
}

std::string SecurityUtil::Encrypt(const std::string& clearText) {
    auto* config = Resources::Load<WebTokenConfig>(WebTokenConfig::Path);
    if (!config) {
        Log::Error("Web token settings missing at " + std::string(WebTokenConfig::Path));
        return {};
    }
    std::vector<uint8_t> salt = FromHex(config->salt);
    if (config->passPhrase.empty() || salt.empty()) {
        Log::Error("Web token settings are malformed"); // never the values themselves
        return {};
    }
    return Encrypt(clearText, config->passPhrase, salt);
}

} // namespace bm
