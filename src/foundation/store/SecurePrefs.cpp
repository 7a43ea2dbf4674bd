/*
 * Holds key-value entries in memory with both halves encrypted, and converts the whole set to and
 * from one encrypted blob. Setters turn a value into text, encrypt it under the entry key and
 * store it as Base64; getters go the same way back. The blob adds a second layer under the
 * serialize key. The state is one process-wide Store without locking, and Init must come first
 * because Ready throws until then. The Get functions throw on a damaged entry, while the Read
 * functions log it once and answer a default.
 */
#include "foundation/store/SecurePrefs.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include "engine/core/Encoding.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <unordered_map>

namespace bm {

namespace {

// These are the AES key lengths of 128, 192 and 256 bits. The count is of bytes, so a letter that
// takes two bytes in UTF-8 counts twice.
bool ValidKeySize(size_t bytes) { return bytes == 16 || bytes == 24 || bytes == 32; }

// ECB takes no initialisation vector, so equal text under an equal key gives equal output. Lookup
// rests on that: Find compares encrypted keys, and a mode with a random vector would make a stored
// key impossible to find again. Cipher errors become StoreError, the type that PlainEntries
// catches.
Bytes Run(const std::string& key, const uint8_t* data, size_t size, bool encrypt) {
    if (!ValidKeySize(key.size())) throw StoreError("Specified key is not a valid size for this algorithm.");
    try {
        ByteView k(reinterpret_cast<const uint8_t*>(key.data()), key.size());
        ByteView in(data, size);
        return encrypt ? AesEncrypt(CipherMode::Ecb, k, {}, in) : AesDecrypt(CipherMode::Ecb, k, {}, in);
    } catch (const CryptoError& e) { throw StoreError(e.what()); }
}

std::string ToBase64(const Bytes& bytes) { return Base64Encode(ByteView(bytes)); }

Bytes FromBase64(const std::string& text) {
    try {
        return Base64Decode(text);
    } catch (const std::exception& e) { throw StoreError(e.what()); }
}

std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The index maps an encrypted key to its position in entries, so the two must change together.
// Code that erases or reorders entries has to rebuild the index, as DeleteKey does.
struct Store {
    bool initialized = false;
    // Keys whose unreadable entry has been named in the log this run.
    std::set<std::string> namedUnreadable;
    std::string entryKey, serializeKey;
    // Insertion order is the blob's order; the index finds an encrypted key.
    std::vector<std::pair<std::string, std::string>> entries;
    std::unordered_map<std::string, size_t> index;

    void Put(const std::string& k, const std::string& v) {
        // An existing key keeps its place, so rewriting a value does not reorder the blob.
        if (auto it = index.find(k); it != index.end()) {
            entries[it->second].second = v;
            return;
        }
        // The size before the append is the new entry's position, so this line must come before
        // the append.
        index[k] = entries.size();
        entries.emplace_back(k, v);
    }
    // The pointer leads into the entries vector and holds only until the entries next change.
    const std::string* Find(const std::string& k) const {
        auto it = index.find(k);
        return it == index.end() ? nullptr : &entries[it->second].second;
    }
    void Empty() {
        entries.clear();
        index.clear();
    }
};

Store& S() {
    static Store s;
    return s;
}

Store& Ready() {
    Store& s = S();
    if (!s.initialized) throw StoreError("SecurePrefs is not initialized.");
    return s;
}

// The strict read behind the Get functions. An empty answer means only that the key is missing; a
// damaged value throws.
std::optional<std::string> Read(const std::string& key) {
    Store& s = Ready();
    const std::string* v = s.Find(SecurePrefs::Encrypt(key));
    if (!v) return std::nullopt;
    return SecurePrefs::Decrypt(*v);
}

// Reads a key for the game: an entry that does not decode or parse is named
// once and answers nothing, as a missing one does.
template <typename T, typename Parse>
std::optional<T> Lenient(const std::string& key, const char* what, Parse parse) {
    // This check and the key's encryption stay outside the try block, so an uninitialised store
    // still throws instead of passing for a damaged entry.
    Store& s = Ready();
    const std::string* stored = s.Find(SecurePrefs::Encrypt(key));
    if (!stored) return std::nullopt;
    std::string plain;
    // Tells two failures apart for the log: while false, Decrypt threw and the stored Base64 is
    // shown; once true, the parser threw and the plain text is shown.
    bool decoded = false;
    try {
        plain = SecurePrefs::Decrypt(*stored);
        decoded = true;
        return parse(plain);
    } catch (const std::exception& e) {
        // The insert reports false for a key already in the set, so a value read over and over
        // logs one warning. Reset empties the set; Init does not.
        if (s.namedUnreadable.insert(key).second) {
            const std::string shown = decoded ? plain : *stored;
            Log::Warning(
                fmt::format("The save entry {} holds \"{}\", which {} ({}); it reads as {} until it is written "
                            "again",
                            key, shown.size() > 80 ? shown.substr(0, 80) + "..." : shown,
                            decoded ? std::string("is not ") + what : "does not decode", e.what(),
                            std::is_same_v<T, std::string> ? "empty" : "the default"));
        }
        return std::nullopt;
    }
}

void Write(const std::string& key, const std::string& text) {
    Store& s = Ready();
    s.Put(SecurePrefs::Encrypt(key), SecurePrefs::Encrypt(text));
}

// A closing line break opens no further line: "k\nv\n" gives two lines. Empty lines in between are
// kept, so the pairing of keys and values does not shift.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find_first_of("\r\n", i);
        if (j == std::string::npos) {
            lines.push_back(text.substr(i));
            break;
        }
        lines.push_back(text.substr(i, j - i));
        // In "a\r\nb" j is 1 and i becomes 3: the two characters count as one break, with no empty
        // line between "a" and "b".
        i = (text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n') ? j + 2 : j + 1;
    }
    return lines;
}

std::string DecryptBlob(const Bytes& blob) {
    // The key is taken without the Ready check because both callers have already passed it.
    Bytes plain = Run(S().serializeKey, blob.data(), blob.size(), false);
    return std::string(plain.begin(), plain.end());
}

} // namespace

namespace StoreText {

std::string FromFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // to_chars ignores the machine's locale: the separator is always ".".
    char buf[48];
    // Seven significant digits: 0.1f gives "0.1", while 16777216 gives "1.677722e+07", which reads
    // back as 16777220.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    std::string s(buf, ec == std::errc() ? end : buf);
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}
std::string FromBool(bool value) { return value ? "True" : "False"; }

int64_t ToLong(const std::string& text) {
    std::string_view t = Trim(text);
    // Refuses "+-5" before the parser sees it; "+5" goes on.
    if (!t.empty() && t.front() == '+' && t.size() > 1 && t[1] == '-')
        throw StoreError("Input string was not in a correct format.");
    auto v = ParseInvariantInt(t);
    if (!v) throw StoreError("Input string was not in a correct format.");
    return *v;
}

int32_t ToInt(const std::string& text) {
    // Parsing at 64 bits first tells a number out of range from a malformed text: "3000000000"
    // passes ToLong and fails the range test below.
    int64_t v = ToLong(text);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw StoreError("Value was either too large or too small for an Int32.");
    return static_cast<int32_t>(v);
}

float ToFloat(const std::string& text) {
    std::string_view t = Trim(text);
    // Group separators are allowed and carry no value, as in the integer part "1,234.5".
    std::string plain;
    // Commas are dropped wherever they stand, so "1,234.5" becomes 1234.5 and "1,5" becomes 15,
    // not one and a half.
    for (char c : t)
        if (c != ',') plain += c;
    // A text of nothing but commas is empty by now, and a blank left inside, as in "1 234", is
    // refused as well.
    if (plain.empty() || plain.find_first_of(" \t") != std::string::npos)
        throw StoreError("Input string was not in a correct format.");
    if (plain.front() == '+' && plain.size() > 1 && plain[1] == '-')
        throw StoreError("Input string was not in a correct format.");
    auto v = ParseInvariantDouble(plain);
    if (!v) throw StoreError("Input string was not in a correct format.");
    return static_cast<float>(*v);
}

bool ToBool(const std::string& text) {
    std::string t(Trim(text));
    // Case is ignored, so " TRUE " reads as true, while "1" throws. The unsigned char parameter
    // keeps the argument of tolower within its permitted range.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (t == "true") return true;
    if (t == "false") return false;
    throw StoreError("String '" + text + "' was not recognized as a valid Boolean.");
}

} // namespace StoreText

void SecurePrefs::Init(const std::string& entryKey, const std::string& serializeKey) {
    Store& s = S();
    // Both keys are tested before a field changes, so a refused Init leaves an open store as it
    // was.
    if (!ValidKeySize(entryKey.size()) || !ValidKeySize(serializeKey.size()))
        throw StoreError("Specified key is not a valid size for this algorithm.");
    s.entryKey = entryKey;
    s.serializeKey = serializeKey;
    // Entries made under an earlier key could be neither found nor decrypted with the new one, so
    // a second Init starts empty.
    s.Empty();
    s.initialized = true;
}

bool SecurePrefs::IsInitialized() { return S().initialized; }

std::string SecurePrefs::Encrypt(const std::string& plain) {
    Store& s = Ready();
    return ToBase64(Run(s.entryKey, reinterpret_cast<const uint8_t*>(plain.data()), plain.size(), true));
}

std::string SecurePrefs::Decrypt(const std::string& encrypted) {
    Store& s = Ready();
    Bytes raw = FromBase64(encrypted);
    Bytes plain = Run(s.entryKey, raw.data(), raw.size(), false);
    return std::string(plain.begin(), plain.end());
}

void SecurePrefs::SetString(const std::string& key, const std::string& value) { Write(key, value); }
// A missing key and a stored empty text both give ""; HasKey tells them apart.
std::string SecurePrefs::GetString(const std::string& key) { return Read(key).value_or(""); }
void SecurePrefs::SetInt(const std::string& key, int32_t value) { Write(key, std::to_string(value)); }
int32_t SecurePrefs::GetInt(const std::string& key) {
    auto t = Read(key);
    return t ? StoreText::ToInt(*t) : 0;
}
void SecurePrefs::SetLong(const std::string& key, int64_t value) { Write(key, std::to_string(value)); }
int64_t SecurePrefs::GetLong(const std::string& key) {
    auto t = Read(key);
    return t ? StoreText::ToLong(*t) : 0;
}
void SecurePrefs::SetFloat(const std::string& key, float value) { Write(key, StoreText::FromFloat(value)); }
float SecurePrefs::GetFloat(const std::string& key) {
    auto t = Read(key);
    return t ? StoreText::ToFloat(*t) : 0.0f;
}
void SecurePrefs::SetBool(const std::string& key, bool value) { Write(key, StoreText::FromBool(value)); }
bool SecurePrefs::GetBool(const std::string& key) {
    auto t = Read(key);
    return t ? StoreText::ToBool(*t) : false;
}

std::string SecurePrefs::ReadString(const std::string& key) {
    return Lenient<std::string>(key, "a text", [](const std::string& t) { return t; }).value_or("");
}
int32_t SecurePrefs::ReadInt(const std::string& key) {
    return Lenient<int32_t>(key, "a whole number of 32 bits", StoreText::ToInt).value_or(0);
}
int64_t SecurePrefs::ReadLong(const std::string& key) {
    return Lenient<int64_t>(key, "a whole number of 64 bits", StoreText::ToLong).value_or(0);
}
float SecurePrefs::ReadFloat(const std::string& key) {
    return Lenient<float>(key, "a number", StoreText::ToFloat).value_or(0.0f);
}
bool SecurePrefs::ReadBool(const std::string& key) {
    return Lenient<bool>(key, "True or False", StoreText::ToBool).value_or(false);
}
// The optional is passed on as it is, so the caller sees that nothing usable was there, though not
// whether the entry was missing or damaged.
std::optional<Node> SecurePrefs::ReadJson(const std::string& key) {
    return Lenient<Node>(key, "JSON", [&key](const std::string& t) { return Node::ParseJson(t, key); });
}

int32_t SecurePrefs::AddInt(const std::string& key, int32_t value) {
    // Added as unsigned, so overflow wraps instead of being undefined: 2147483647 plus 1 gives
    // -2147483648. The lenient read counts a damaged entry as 0, and the sum then replaces it.
    auto sum = static_cast<int32_t>(static_cast<uint32_t>(ReadInt(key)) + static_cast<uint32_t>(value));
    SetInt(key, sum);
    return sum;
}
int64_t SecurePrefs::AddLong(const std::string& key, int64_t value) {
    auto sum = static_cast<int64_t>(static_cast<uint64_t>(ReadLong(key)) + static_cast<uint64_t>(value));
    SetLong(key, sum);
    return sum;
}
float SecurePrefs::AddFloat(const std::string& key, float value) {
    // The caller gets the full float sum, but SetFloat stores seven digits of it, so the next
    // addition may start from a slightly different value.
    float sum = ReadFloat(key) + value;
    SetFloat(key, sum);
    return sum;
}

void SecurePrefs::SetJson(const std::string& key, const Node& value) { Write(key, value.ToJson()); }
// The text is stored without being parsed; a malformed one comes to light only in GetJson or
// ReadJson.
void SecurePrefs::SetJson(const std::string& key, const std::string& text) { Write(key, text); }
std::optional<Node> SecurePrefs::GetJson(const std::string& key) {
    auto t = Read(key);
    if (!t) return std::nullopt;
    try {
        return Node::ParseJson(*t, key);
    } catch (const std::exception& e) { throw StoreError(e.what()); }
}

// Tests presence only: an entry whose value is damaged still counts as there.
bool SecurePrefs::HasKey(const std::string& key) { return Ready().Find(Encrypt(key)) != nullptr; }

bool SecurePrefs::DeleteKey(const std::string& key) {
    Store& s = Ready();
    std::string k = Encrypt(key);
    auto it = s.index.find(k);
    if (it == s.index.end()) return false;
    // Erasing moves later entries down by one: with three entries, removing the first turns
    // positions 1 and 2 into 0 and 1. The old index would then point at the wrong values, so it is
    // rebuilt whole.
    s.entries.erase(s.entries.begin() + static_cast<std::ptrdiff_t>(it->second));
    s.index.clear();
    for (size_t i = 0; i < s.entries.size(); i++) s.index[s.entries[i].first] = i;
    return true;
}

void SecurePrefs::Clear() { Ready().Empty(); }

// Gives the keys as they are stored, encrypted and in insertion order; PlainEntries gives readable
// ones.
std::vector<std::string> SecurePrefs::Keys() {
    std::vector<std::string> out;
    for (auto& [k, v] : Ready().entries) out.push_back(k);
    return out;
}

std::optional<Bytes> SecurePrefs::Serialize() {
    // Uses S instead of Ready, so an uninitialised store answers nothing, which SaveFile::Save
    // turns into false, instead of throwing.
    Store& s = S();
    if (!s.initialized) return std::nullopt;
    std::string text;
    // One line for the key and one for the value. This relies on the Base64 form holding no line
    // breaks, whatever breaks the plain text has.
    for (auto& [k, v] : s.entries) {
        text += k;
        text += '\n';
        text += v;
        text += '\n';
    }
    return Run(s.serializeKey, reinterpret_cast<const uint8_t*>(text.data()), text.size(), true);
}

void SecurePrefs::Deserialize(const Bytes& blob) {
    Store& s = Ready();
    // Emptied before decryption, so a blob that does not decrypt leaves an empty store, and a
    // failure further on leaves the entries put so far.
    s.Empty();
    std::vector<std::string> lines = SplitLines(DecryptBlob(blob));
    for (size_t i = 0; i < lines.size(); i += 2) {
        // A key line with no value line after it would be an entry that no
        // getter can read: refuse it rather than keep it.
        if (i + 1 >= lines.size()) throw StoreError("the save text ends after a key line");
        // Put would quietly overwrite the earlier value, so a repeated key has to be caught first.
        if (s.index.count(lines[i])) throw StoreError("An item with the same key has already been added.");
        // Nothing is decoded here: one damaged entry must not cost the player
        // every other one. Its own reads answer the default, and the next
        // write of its key replaces it.
        s.Put(lines[i], lines[i + 1]);
    }
}

// Decodes a blob into a map of its own and leaves the store's entries alone. Unlike Deserialize it
// decrypts the entries as it goes, so a single damaged one fails the whole call.
std::map<std::string, std::string> SecurePrefs::DeserializeToDictionary(const Bytes& blob) {
    Ready();
    std::map<std::string, std::string> out;
    std::vector<std::string> lines = SplitLines(DecryptBlob(blob));
    for (size_t i = 0; i < lines.size(); i += 2) {
        if (i + 1 >= lines.size()) throw StoreError("the save text ends after a key line");
        std::string k = Decrypt(lines[i]);
        if (out.count(k)) throw StoreError("An item with the same key has already been added.");
        out[k] = Decrypt(lines[i + 1]);
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> SecurePrefs::PlainEntries() {
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& [k, v] : Ready().entries) {
        try {
            // Both halves are decrypted before the pair is appended, so a failure in either skips
            // the entry and leaves no half-filled one.
            out.emplace_back(Decrypt(k), Decrypt(v));
        } catch (const StoreError&) {}
    }
    return out;
}

// PlainEntries leaves out the entries that fail to decrypt, so the difference counts them: five
// entries of which three decrypt give 2. An entry that decrypts but does not parse as its type is
// not counted.
size_t SecurePrefs::UndecodableEntries() { return Ready().entries.size() - PlainEntries().size(); }

// Returns to the state before Init, keys included, so Ready throws again and unreadable entries
// can be named anew.
void SecurePrefs::Reset() {
    Store& s = S();
    s.Empty();
    s.namedUnreadable.clear();
    s.initialized = false;
    s.entryKey.clear();
    s.serializeKey.clear();
}

} // namespace bm
