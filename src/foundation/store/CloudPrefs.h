#pragma once
// The cloud key-value store of the target platform. There is none here: it
// keeps nothing, synchronising always fails and every read finds nothing.
#include "foundation/store/SecurePrefs.h"

#include <optional>
#include <string>

namespace bm {

class CloudPrefs {
public:
    static void SetString(const std::string&, const std::string&) {}
    static std::string GetString() { return {}; }
    static void SetLong(const std::string&, int64_t) {}
    static int64_t GetLong() { return 0; }
    static void SetFloat(const std::string&, float) {}
    static float GetFloat() { return 0; }
    static void SetBytes(const std::string&, const Bytes&) {}
    static std::optional<Bytes> GetBytes(const std::string&) { return std::nullopt; }
    static bool Synchronize() { return false; }
    static void Clear() {}
};

} // namespace bm
