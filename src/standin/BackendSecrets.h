#pragma once
// Unguessable identifiers for the local back end: session tickets, player ids
// and tokens come from the system's cryptographic generator, and tickets are
// stored only as digests, so the database alone opens no session.
#include <cstddef>
#include <string>
#include <string_view>

namespace bm {

/// `bytes` random bytes as lower-case hex.
std::string RandomHex(size_t bytes);
/// SHA-256 of the text, as lower-case hex.
std::string Sha256Hex(std::string_view text);

} // namespace bm
