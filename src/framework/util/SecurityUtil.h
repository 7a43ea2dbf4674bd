#pragma once
// The string encryptor: turns a login id into the URL-safe token that the
// rewards service's web page decrypts. UTF-16LE text, AES-256-CBC with PKCS#7,
// key and IV from PBKDF2-HMAC-SHA1 (1000 rounds) over a pass phrase and a
// 13-byte salt, Base64, then percent-encoding with upper-case hex.
// The pass phrase and salt are settings shared with the service, never code
// constants, and nothing here ever writes them to the log.
#include "engine/core/Types.h"

#include <string>
#include <vector>

namespace bm {

/// Settings asset "Configs/WebTokenConfig".
class WebTokenConfig : public Asset {
public:
    std::string passPhrase; // 16 printable ASCII characters
    std::string salt;       // 13 bytes in Base64, the form the local back end reads too
    static void Describe(Fields<WebTokenConfig>& f) {
        f("passPhrase", &WebTokenConfig::passPhrase)("salt", &WebTokenConfig::salt);
    }
    static constexpr const char* Path = "Configs/WebTokenConfig";
};

class SecurityUtil {
public:
    /// Uses the settings asset; an empty token when it is missing or malformed.
    static std::string Encrypt(const std::string& clearText);
    static std::string Encrypt(const std::string& clearText, const std::string& passPhrase,
                               const std::vector<uint8_t>& salt);
    /// Percent-encoding: letters, digits and -_.!*() stay, all else is %XX.
    static std::string UrlEncode(const std::string& text);
    /// Hex digits to bytes; empty on a bad digit or an odd length.
    static std::vector<uint8_t> FromHex(const std::string& hex);
    /// Base64 to bytes; empty when malformed.
    static std::vector<uint8_t> FromBase64(const std::string& text);
};

} // namespace bm
