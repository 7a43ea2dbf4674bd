#pragma once
// Unguessable identifiers for the local back end: session tickets, player ids
// and tokens come from the system's cryptographic generator, and tickets are
// stored only as digests, so the database alone opens no session.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace bm {

/// `bytes` random bytes as lower-case hex.
std::string RandomHex(size_t bytes);
/// SHA-256 of the text, as lower-case hex.
std::string Sha256Hex(std::string_view text);

/// The token that the game puts into the address of its rewards web page for
/// the player's login id: UTF-16LE text, AES-256-CBC with key and vector from
/// PBKDF2-HMAC-SHA1 (1000 rounds) of the pass phrase and salt, in Base64
/// (before URL encoding). The page's side; the game has its own encryptor.
std::string EncryptWebToken(std::string_view clearText, std::string_view passPhrase, std::string_view salt);
/// The login id back, or none when the token does not decrypt.
std::optional<std::string> DecryptWebToken(std::string_view token, std::string_view passPhrase, std::string_view salt);
/// Standard Base64 with padding; none when the text is no such encoding.
std::optional<std::string> DecodeBase64(std::string_view text);

} // namespace bm
