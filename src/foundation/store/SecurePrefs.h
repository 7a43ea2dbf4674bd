#pragma once
// The store of all durable game state: a process-wide map in which keys and
// values are both kept encrypted (AES in ECB mode, PKCS#7, Base64), with typed
// accessors. Numbers are written in one fixed culture ("." for decimals).
// The store never touches the disk; SaveFile writes its blob.
#include "engine/core/Crypto.h"
#include "engine/core/Node.h"

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bm {

/// A store operation that cannot be carried out: bad key length, an entry
/// that does not decode or parse, a save blob that does not load.
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SecurePrefs {
public:
    /// A fresh empty map and both ciphers; each key text must be 16, 24 or 32
    /// UTF-8 bytes, else StoreError and the store stays uninitialised.
    static void Init(const std::string& entryKey, const std::string& serializeKey);
    static bool IsInitialized();

    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key);
    static void SetInt(const std::string& key, int32_t value);
    static int32_t GetInt(const std::string& key);
    static void SetLong(const std::string& key, int64_t value);
    static int64_t GetLong(const std::string& key);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key);
    static void SetBool(const std::string& key, bool value);
    static bool GetBool(const std::string& key);
    /// The readers the game uses. An entry that does not decode, or does not
    /// parse as the type asked for, reads as the type's default: the first
    /// such read of a key in a run logs one line naming the key and its stored
    /// text, and the next write of the key replaces the entry.
    static std::string ReadString(const std::string& key);
    static int32_t ReadInt(const std::string& key);
    static int64_t ReadLong(const std::string& key);
    static float ReadFloat(const std::string& key);
    static bool ReadBool(const std::string& key);
    static std::optional<Node> ReadJson(const std::string& key);

    /// Wraps at 32 bits, as the stored counter always has. The adders read as
    /// the game's readers do, so a damaged entry counts from 0 and is replaced.
    static int32_t AddInt(const std::string& key, int32_t value);
    static int64_t AddLong(const std::string& key, int64_t value);
    static float AddFloat(const std::string& key, float value);
    /// A value kept as its JSON text; the text form stores what it is given unchecked.
    static void SetJson(const std::string& key, const Node& value);
    static void SetJson(const std::string& key, const std::string& text);
    static void SetJson(const std::string& key, const char* text) { SetJson(key, std::string(text)); }
    /// Nothing when the key is missing; StoreError when the text is not JSON.
    static std::optional<Node> GetJson(const std::string& key);

    static bool HasKey(const std::string& key);
    static bool DeleteKey(const std::string& key);
    /// Empties the map in memory; nothing is saved.
    static void Clear();
    /// Encrypted key texts in map order.
    static std::vector<std::string> Keys();

    /// The save blob of the current map, or nothing before Init.
    static std::optional<Bytes> Serialize();
    /// Replaces the map with a blob's entries, in their encrypted form: an
    /// entry that does not decode fails only the reads of its own key. A blob
    /// that does not decrypt, repeats a key or ends after a key line throws
    /// StoreError; the entries read before it stay.
    static void Deserialize(const Bytes& blob);
    /// Decodes a blob and its entries into plain texts without touching the store.
    static std::map<std::string, std::string> DeserializeToDictionary(const Bytes& blob);
    /// The plain entries of the current map, in map order; an entry whose key
    /// or value does not decode is left out.
    static std::vector<std::pair<std::string, std::string>> PlainEntries();
    /// How many entries of the map do not decode.
    static size_t UndecodableEntries();

    static std::string Encrypt(const std::string& plain);
    static std::string Decrypt(const std::string& encrypted);

    /// Forgets everything: the store is uninitialised again.
    static void Reset();
};

/// The text forms of typed values, fixed to one culture.
namespace StoreText {
std::string FromFloat(float value);
std::string FromBool(bool value);
int32_t ToInt(const std::string& text);
int64_t ToLong(const std::string& text);
float ToFloat(const std::string& text);
bool ToBool(const std::string& text);
} // namespace StoreText

} // namespace bm
