/*
 * Builds a percent-encoded token from clear text, and wraps the engine's decoders so that bad
 * input comes back as an empty vector. The one-argument Encrypt takes pass phrase and salt from
 * the settings asset and hands over to the three-argument form, which derives, encrypts,
 * Base64-encodes and finishes with UrlEncode. An empty token means that the settings could not be
 * used.
 */
#include "framework/util/SecurityUtil.h"

#include "engine/core/Crypto.h"
#include "engine/core/Encoding.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

namespace bm {

std::vector<uint8_t> SecurityUtil::FromHex(const std::string& hex) {
    try {
        return bm::FromHex(hex);
    } catch (const CryptoError&) { return {}; }
}

std::vector<uint8_t> SecurityUtil::FromBase64(const std::string& text) {
    try {
        return Base64Decode(text);
    } catch (const EncodingError&) { return {}; }
}

std::string SecurityUtil::UrlEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned, so a byte above 0x7F still shifts to an index of 0 to 15 and not to a
    // negative one.
    for (unsigned char c : text) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.' || c == '!' || c == '*' || c == '(' || c == ')';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            // '+' is 0x2B: its halves 2 and 11 give %2B.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string SecurityUtil::Encrypt(const std::string& clearText, const std::string& passPhrase,
                                  const std::vector<uint8_t>& salt) {
    Bytes derived = Pbkdf2HmacSha1(ToBytes(passPhrase), salt, 1000, 48);
    // Bytes 0 to 31 are the key, 32 to 47 the IV; both views point into derived, which must
    // outlive them.
    ByteView key(derived.data(), 32), iv(derived.data() + 32, 16);
    Bytes cipher = AesEncrypt(CipherMode::Cbc, key, iv, Utf8ToUtf16Le(clearText));
    return UrlEncode(Base64Encode(cipher));
}
std::string SecurityUtil::Encrypt(const std::string& clearText) {
    auto* config = Resources::Load<WebTokenConfig>(WebTokenConfig::Path);
    if (!config) {
        Log::Error("Web token settings missing at " + std::string(WebTokenConfig::Path));
        return {};
    }
    std::vector<uint8_t> salt = FromBase64(config->salt);
    // FromBase64 reports a malformed salt as empty, so this test covers that case too.
    if (config->passPhrase.empty() || salt.empty()) {
        Log::Error("Web token settings are malformed"); // never the values themselves
        return {};
    }
    return Encrypt(clearText, config->passPhrase, salt);
}

} // namespace bm
