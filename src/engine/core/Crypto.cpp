/*
 * Wraps OpenSSL's AES, digest, HMAC, key derivation and random calls so that results come back as
 * byte vectors and failures as CryptoError. Both AES directions share one routine, which checks
 * sizes before it touches the cipher, and the digests and HMACs likewise share one helper each.
 * Output buffers are first made large enough and then cut to the length OpenSSL reports. The
 * hexadecimal functions stand apart and use no OpenSSL.
 */
#include "engine/core/Crypto.h"

#include <fmt/format.h>
#include <memory>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace bm {

namespace {

// Lets a unique_ptr own the context, so each throw in RunAes after its creation still frees it.
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// The key length alone picks the AES variant, for example 24 bytes for AES-192. Other lengths
// throw here, before OpenSSL reads the key by the cipher's fixed size.
const EVP_CIPHER* AesCipher(CipherMode mode, size_t keySize) {
    const bool ecb = mode == CipherMode::Ecb;
    switch (keySize) {
    case 16:
        return ecb ? EVP_aes_128_ecb() : EVP_aes_128_cbc();
    case 24:
        return ecb ? EVP_aes_192_ecb() : EVP_aes_192_cbc();
    case 32:
        return ecb ? EVP_aes_256_ecb() : EVP_aes_256_cbc();
    default:
        throw CryptoError(fmt::format("AES key must be 16, 24 or 32 bytes, not {}", keySize));
    }
}

Bytes RunAes(bool encrypt, CipherMode mode, ByteView key, ByteView iv, ByteView input) {
    const EVP_CIPHER* cipher = AesCipher(mode, key.size());
    if (mode == CipherMode::Cbc && iv.size() != 16)
        throw CryptoError(fmt::format("AES-CBC needs a 16 byte IV, not {}", iv.size()));
    // Padding always adds at least one byte, so even an empty plain text encrypts to 16 bytes, and
    // empty cipher text can't be valid.
    if (!encrypt && (input.empty() || input.size() % 16 != 0))
        throw CryptoError(
            fmt::format("AES cipher text must be a non-empty multiple of 16 bytes, not {}", input.size()));
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw CryptoError("AES: out of memory");
    const unsigned char* ivp = mode == CipherMode::Cbc ? iv.data() : nullptr;
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), ivp, encrypt ? 1 : 0) != 1)
        throw CryptoError("AES: cannot set up the cipher");
    // One spare block holds the padding: 16 bytes of plain text become 32 of cipher text, while 5
    // become 16.
    Bytes out(input.size() + 16);
    int written = 0, last = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        throw CryptoError("AES: cipher failed");
    // Decryption holds back the last block until this call, which checks and strips its padding.
    // For one block holding 5 bytes of text, written is 0 and last is 5. The output must continue
    // at `written`, or it would overwrite earlier blocks.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
        // OpenSSL keeps errors in a queue for each thread; emptying it stops a later caller from
        // taking this failure for its own.
        ERR_clear_error();
        throw CryptoError("AES: bad padding (wrong key or damaged data)");
    }
    out.resize(static_cast<size_t>(written + last));
    return out;
}

Bytes Digest(const EVP_MD* md, ByteView data) {
    Bytes out(static_cast<size_t>(EVP_MD_get_size(md)));
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), out.data(), &size, md, nullptr) != 1) throw CryptoError("digest failed");
    out.resize(size);
    return out;
}

Bytes Hmac(const EVP_MD* md, ByteView key, ByteView data) {
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    static const uint8_t none = 0;
    // An empty span may carry a null pointer, so a real address with length 0 stands for an empty
    // key.
    if (!HMAC(md, key.empty() ? &none : key.data(), static_cast<int>(key.size()), data.data(), data.size(), out.data(),
              &size))
        throw CryptoError("HMAC failed");
    out.resize(size);
    return out;
}

// Answers -1 for a non-digit and leaves the error to the caller.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string ToHex(ByteView bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        // High half first: 0xA7 becomes "a7".
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

Bytes FromHex(std::string_view hex) {
    // The even length keeps index 2 * i + 1 inside the text below. Empty text gives empty bytes.
    if (hex.size() % 2) throw CryptoError("hexadecimal text of odd length");
    Bytes out(hex.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) throw CryptoError("not a hexadecimal digit");
        out[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return out;
}

Bytes AesEncrypt(CipherMode mode, ByteView key, ByteView iv, ByteView plain) {
    return RunAes(true, mode, key, iv, plain);
}

Bytes AesDecrypt(CipherMode mode, ByteView key, ByteView iv, ByteView cipher) {
    return RunAes(false, mode, key, iv, cipher);
}

Bytes Pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations, size_t length) {
    if (iterations < 1) throw CryptoError("PBKDF2 needs at least one iteration");
    Bytes out(length);
    static const uint8_t none = 0;
    // Password and salt may each be empty; as in Hmac, `none` then supplies a non-null address
    // beside the zero length.
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.empty() ? &none : password.data()),
                          static_cast<int>(password.size()), salt.empty() ? &none : salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha1(), static_cast<int>(length),
                          out.data()) != 1)
        throw CryptoError("PBKDF2 failed");
    return out;
}

Bytes Md5(ByteView data) { return Digest(EVP_md5(), data); }
Bytes Sha1(ByteView data) { return Digest(EVP_sha1(), data); }
Bytes Sha256(ByteView data) { return Digest(EVP_sha256(), data); }
Bytes HmacSha1(ByteView key, ByteView data) { return Hmac(EVP_sha1(), key, data); }
Bytes HmacSha256(ByteView key, ByteView data) { return Hmac(EVP_sha256(), key, data); }

Bytes SecureRandomBytes(size_t count) {
    Bytes out(count);
    // A count of 0 skips the generator and returns an empty vector. On failure the zero-filled
    // buffer must not reach the caller as if it were random, so this throws.
    if (count && RAND_bytes(out.data(), static_cast<int>(count)) != 1)
        throw CryptoError("the secure random generator failed");
    return out;
}

} // namespace bm
