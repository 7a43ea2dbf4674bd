/*
 * Checks AES, PBKDF2, the digests and the HMACs against published vectors, so a change that merely
 * agrees with itself is still caught. Inputs are built from hex or text, and results are compared
 * as lower-case hex. The AES tests also decrypt what they encrypted, which covers the removal of
 * the padding. Bad keys, lengths and hex text must throw CryptoError and not return a value.
 */
#include "engine/core/Crypto.h"

#include <gtest/gtest.h>

using namespace bm;

namespace {

Bytes Hex(std::string_view h) { return FromHex(h); }

} // namespace

// The one-block vectors of the AES standard's appendix, for each key size.
TEST(Crypto, AesEcbMatchesStandardVectors) {
    struct Case {
        const char* key;
        const char* cipher;
    } cases[] = {
        {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "8ea2b7ca516745bfeafc49904b496089"},
    };
    const Bytes plain = Hex("00112233445566778899aabbccddeeff");
    for (const Case& c : cases) {
        const Bytes out = AesEncrypt(CipherMode::Ecb, Hex(c.key), {}, plain);
        // A whole block of plain text gains a whole block of PKCS#7 padding.
        ASSERT_EQ(out.size(), 32u);
        // The published vector covers only the first block; the second is the encrypted padding.
        // ECB uses no initialisation vector, hence the empty argument.
        EXPECT_EQ(ToHex(ByteView(out).first(16)), c.cipher);
        EXPECT_EQ(AesDecrypt(CipherMode::Ecb, Hex(c.key), {}, out), plain);
    }
}

// NIST SP 800-38A, CBC examples for AES-128 and AES-256 (first two blocks).
TEST(Crypto, AesCbcMatchesStandardVectors) {
    const Bytes iv = Hex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    struct Case {
        const char* key;
        const char* cipher;
    } cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"},
    };
    for (const Case& c : cases) {
        const Bytes out = AesEncrypt(CipherMode::Cbc, Hex(c.key), iv, plain);
        // Two blocks of text and one of padding. CBC chains forward, so the added block leaves the
        // first 32 bytes as published.
        ASSERT_EQ(out.size(), 48u);
        EXPECT_EQ(ToHex(ByteView(out).first(32)), c.cipher);
        EXPECT_EQ(AesDecrypt(CipherMode::Cbc, Hex(c.key), iv, out), plain);
    }
}

TEST(Crypto, AesPadsShortTextAndRejectsBadInput) {
    // Taken as text and not as hex: 32 characters make a 32-byte AES-256 key.
    const Bytes key = ToBytes("0123456789abcdef0123456789abcdef");
    const Bytes iv(16, 7);
    for (size_t n : {0u, 1u, 15u, 16u, 17u}) {
        const Bytes plain(n, 'x');
        const Bytes enc = AesEncrypt(CipherMode::Cbc, key, iv, plain);
        // Padding always adds 1 to 16 bytes: 0 and 15 bytes become 16, while 16 and 17 become 32.
        EXPECT_EQ(enc.size(), (n / 16 + 1) * 16);
        EXPECT_EQ(AesDecrypt(CipherMode::Cbc, key, iv, enc), plain);
    }
    const Bytes enc = AesEncrypt(CipherMode::Ecb, key, {}, ToBytes("some text"));
    Bytes wrongKey = key;
    // One changed bit garbles the whole decrypted block, and the error comes from its padding.
    // About one wrong key in 256 would happen to give valid padding, so a new key or text here may
    // need another choice.
    wrongKey[0] ^= 1;
    EXPECT_THROW(AesDecrypt(CipherMode::Ecb, wrongKey, {}, enc), CryptoError);
    // 15 bytes are no whole block, and empty input cannot be a padded text, since even empty text
    // encrypts to 16 bytes.
    EXPECT_THROW(AesDecrypt(CipherMode::Ecb, key, {}, ByteView(enc).first(15)), CryptoError);
    EXPECT_THROW(AesDecrypt(CipherMode::Ecb, key, {}, Bytes{}), CryptoError);
    // Five bytes are no AES key size, and the next line's vector has 8 bytes where CBC needs 16.
    EXPECT_THROW(AesEncrypt(CipherMode::Ecb, ToBytes("short"), {}, enc), CryptoError);
    EXPECT_THROW(AesEncrypt(CipherMode::Cbc, key, Bytes(8), enc), CryptoError);
}

// RFC 6070.
TEST(Crypto, Pbkdf2MatchesRfc6070) {
    struct Case {
        // Strings and not char pointers because the last case holds zero bytes. Its lengths, 9 and
        // 5, are given by hand, as a plain literal would end at the zero.
        std::string password, salt;
        int iterations;
        // SHA-1 yields 20 bytes a block, so 25 needs a second block cut short and 16 cuts the
        // first.
        size_t length;
        const char* key;
    } cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToHex(Pbkdf2HmacSha1(ToBytes(c.password), ToBytes(c.salt), c.iterations, c.length)), c.key)
            << c.password;
}

// RFC 1321's test suite, then one vector each for the other digests and HMACs.
TEST(Crypto, DigestsMatchPublishedVectors) {
    // The last two texts, 62 and 80 characters, need a second 64-byte block once MD5 adds its
    // padding and length.
    std::pair<const char*, const char*> md5[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (auto [text, digest] : md5) EXPECT_EQ(ToHex(Md5(ToBytes(text))), digest) << text;
    EXPECT_EQ(ToHex(Sha1(ToBytes("abc"))), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(ToHex(Sha256(ToBytes("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const Bytes key = ToBytes("Jefe"), data = ToBytes("what do ya want for nothing?");
    EXPECT_EQ(ToHex(HmacSha1(key, data)), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
    EXPECT_EQ(ToHex(HmacSha256(key, data)), "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(Crypto, SecureRandomBytesDiffer) {
    // Two equal draws of 32 random bytes are too unlikely to ever fail this by chance.
    const Bytes a = SecureRandomBytes(32), b = SecureRandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
    // An odd number of digits and a character that is no hex digit are both refused.
    EXPECT_THROW(FromHex("abc"), CryptoError);
    EXPECT_THROW(FromHex("zz"), CryptoError);
}
