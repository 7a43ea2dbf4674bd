#pragma once
// Ciphers and digests as the published standards define them: AES in ECB and
// CBC with PKCS#7 padding, PBKDF2-HMAC-SHA1, MD5, SHA-1, SHA-256, HMAC and
// secure random bytes. A wrong key size, a bad length or bad padding is a
// CryptoError with a plain message, never a silent garbage result.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bm {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

struct CryptoError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }
inline std::string ToText(ByteView bytes) { return std::string(bytes.begin(), bytes.end()); }
/// Lower-case hexadecimal, two digits a byte.
std::string ToHex(ByteView bytes);
/// Reads hexadecimal of either case; throws CryptoError on an odd length or a non-digit.
Bytes FromHex(std::string_view hex);

enum class CipherMode { Ecb, Cbc };

/// AES with a 16, 24 or 32 byte key; CBC takes a 16 byte IV, ECB ignores it.
/// The plain text is padded with PKCS#7, so the result is a whole number of blocks.
Bytes AesEncrypt(CipherMode mode, ByteView key, ByteView iv, ByteView plain);
/// Throws CryptoError when the text is not a whole number of blocks or its
/// padding is wrong (which is also what a wrong key usually gives).
Bytes AesDecrypt(CipherMode mode, ByteView key, ByteView iv, ByteView cipher);

Bytes Pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations, size_t length);

Bytes Md5(ByteView data);
Bytes Sha1(ByteView data);
Bytes Sha256(ByteView data);
Bytes HmacSha1(ByteView key, ByteView data);
Bytes HmacSha256(ByteView key, ByteView data);

/// Bytes from the system's secure generator.
Bytes SecureRandomBytes(size_t count);

} // namespace bm
