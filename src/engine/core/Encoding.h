#pragma once
// Text and byte encodings: Base64 (standard alphabet, strict reading), URL
// percent-encoding, UTF-8 to and from UTF-16LE, and gzip. Malformed input is
// an EncodingError that says what is wrong.
#include "engine/core/Crypto.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bm {

struct EncodingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Base64Encode(ByteView bytes);
inline std::string Base64Encode(std::string_view text) {
    return Base64Encode(ByteView(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}
/// Standard alphabet with "=" padding; the length must be a multiple of 4 and
/// no other character (blank or line break included) is accepted.
Bytes Base64Decode(std::string_view text);

/// Percent-encodes everything but the unreserved characters A-Z a-z 0-9 - _ . ~;
/// a blank becomes "+" when `spaceAsPlus` (form bodies), else "%20".
std::string UrlEncode(std::string_view text, bool spaceAsPlus = false);
/// Reverses UrlEncode; "+" reads as a blank only when `plusAsSpace`. A "%"
/// not followed by two hexadecimal digits is an EncodingError.
std::string UrlDecode(std::string_view text, bool plusAsSpace = false);

/// A broken UTF-8 sequence becomes U+FFFD, as does a lone surrogate in UTF-16.
Bytes Utf8ToUtf16Le(std::string_view text);
/// Throws EncodingError on an odd byte count.
std::string Utf16LeToUtf8(ByteView bytes);
/// The number of UTF-16 code units the text takes (a character beyond
/// U+FFFF counts two), which is how lengths are measured on the other side.
size_t Utf16Length(std::string_view text);
/// The text when it takes at most `units` UTF-16 units; otherwise as much of
/// its start as fits beside an ellipsis in that many, never half a character.
std::string FitUtf16(std::string_view text, size_t units);

Bytes GzipCompress(ByteView data);
/// Throws EncodingError on data that is not a whole gzip stream or would
/// inflate beyond `limit` bytes.
Bytes GzipDecompress(ByteView data, size_t limit = size_t(256) << 20);
/// True when the data begins with the gzip signature.
bool IsGzip(ByteView data);

} // namespace bm
