#include "standin/BackendSecrets.h"

#include <cstdint>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>
#include <vector>

namespace bm {

namespace {
std::string Hex(const unsigned char* data, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; i++) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}
} // namespace

std::string RandomHex(size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), static_cast<int>(bytes)) != 1) throw std::runtime_error("no random bytes");
    return Hex(buffer.data(), bytes);
}

std::string Sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("digest failed");
    return Hex(digest, size);
}

namespace {

struct Cipher {
    unsigned char keyAndVector[48];
};

Cipher Derive(std::string_view passPhrase, std::string_view salt) {
    Cipher c{};
    if (PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), static_cast<int>(passPhrase.size()),
                               reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), 1000,
                               sizeof c.keyAndVector, c.keyAndVector) != 1)
        throw std::runtime_error("key derivation failed");
    return c;
}

std::optional<std::string> Run(bool encrypt, std::string_view input, const Cipher& c) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::string out(input.size() + 32, '\0');
    int a = 0, b = 0;
    bool ok =
        EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, c.keyAndVector, c.keyAndVector + 32, encrypt ? 1 : 0) == 1 &&
        EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &a,
                         reinterpret_cast<const unsigned char*>(input.data()), static_cast<int>(input.size())) == 1 &&
        EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + a, &b) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return std::nullopt;
    out.resize(static_cast<size_t>(a + b));
    return out;
}

std::string EncodeBase64(std::string_view bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

} // namespace

std::optional<std::string> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    size_t padding = text.size() >= 2 && text[text.size() - 1] == '=' ? (text[text.size() - 2] == '=' ? 2 : 1) : 0;
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

std::string EncryptWebToken(std::string_view clearText, std::string_view passPhrase, std::string_view salt) {
    // UTF-8 to UTF-16LE; the ids are ASCII in practice, but any text survives.
    std::string wide;
    for (size_t i = 0; i < clearText.size();) {
        unsigned char lead = static_cast<unsigned char>(clearText[i]);
        uint32_t cp = lead;
        size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (len > 1) cp = lead & (0xFF >> (len + 1));
        for (size_t k = 1; k < len && i + k < clearText.size(); k++)
            cp = (cp << 6) | (static_cast<unsigned char>(clearText[i + k]) & 0x3F);
        i += len;
        auto unit = [&](uint32_t u) {
            wide.push_back(static_cast<char>(u & 0xFF));
            wide.push_back(static_cast<char>(u >> 8));
        };
        if (cp >= 0x10000) {
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return EncodeBase64(*Run(true, wide, Derive(passPhrase, salt)));
}

std::optional<std::string> DecryptWebToken(std::string_view token, std::string_view passPhrase, std::string_view salt) {
    auto bytes = DecodeBase64(token);
    if (!bytes || bytes->empty()) return std::nullopt;
    auto wide = Run(false, *bytes, Derive(passPhrase, salt));
    if (!wide || wide->size() % 2 != 0) return std::nullopt;
    std::string text;
    for (size_t i = 0; i < wide->size(); i += 2) {
        uint32_t cp = static_cast<unsigned char>((*wide)[i]) | static_cast<unsigned char>((*wide)[i + 1]) << 8;
        if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < wide->size()) {
            uint32_t low = static_cast<unsigned char>((*wide)[i + 2]) | static_cast<unsigned char>((*wide)[i + 3]) << 8;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        if (cp < 0x80) {
            text.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            text.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            text.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            text.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            text.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            text.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            text.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return text;
}

} // namespace bm
