#pragma once
// Integers of any size: BigInteger is the arithmetic (on the platform's
// big-integer library), BigNumber the stored record ("stringValue" in decimal)
// with a short pretty text, and BigNumberExtentions the pretty format and the
// compressed score that packs a big integer into an int32 statistic.
#include "engine/core/Fields.h"

#include <cstdint>
#include <optional>
#include <string>

namespace bm {

/// A value type; every operation is exact.
class BigInteger {
public:
    BigInteger() = default;
    BigInteger(int64_t v);
    /// Nothing when the text is not a decimal integer.
    static std::optional<BigInteger> Parse(const std::string& text);
    static BigInteger Pow10(unsigned exponent);

    std::string ToString() const { return digits; }
    bool IsNegative() const { return digits[0] == '-'; }
    BigInteger Abs() const;
    /// Nothing outside the int32 range.
    std::optional<int32_t> ToInt32() const;

    friend BigInteger operator+(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator-(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator*(const BigInteger& a, const BigInteger& b);
    friend bool operator==(const BigInteger& a, const BigInteger& b) { return a.digits == b.digits; }
    friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b);

private:
    std::string digits = "0"; // canonical decimal text
};

class BigNumber {
public:
    BigNumber() = default;
    BigNumber(BigInteger v) : bigValue(std::move(v)) {}
    BigNumber(int64_t v) : bigValue(BigInteger(v)) {}

    /// The parsed value: 0 for absent text; bad text logs "Cannot parse big int ..." once.
    const BigInteger& Value() const;
    /// The pretty text.
    std::string ToString() const;
    bool operator==(const BigNumber& o) const { return Value() == o.Value(); }
    static BigInteger FromCompressedInt(int32_t comressedInt, int32_t presicionDigitsCount = 3);

    /// A number holding text not yet parsed, as a record read in place holds it.
    static BigNumber FromStoredText(std::string text) {
        BigNumber b;
        b.stringValue = std::move(text);
        return b;
    }
    /// The stored text: the value's decimal text once a value is known.
    std::optional<std::string> StoredText() const;
    /// What deserialization does: parse, or 0 without a message.
    void ReadStored(std::optional<std::string> text);

private:
    mutable std::optional<std::string> stringValue;
    mutable std::optional<BigInteger> bigValue;
};

class BigNumberExtentions {
public:
    static std::string ToPrettyString(const BigInteger& value);
    static std::string GetStringModifier(int32_t numberOfThousands);
    static int32_t ToCompressedInt(const BigInteger& number, int32_t presicionDigitsCount = 3);
};

/// Stored as {"stringValue": "123"}.
template <>
struct Codec<BigNumber> {
    static void Load(BigNumber& v, const Node& n, LoadContext*) {
        const Node& s = n.IsMap() ? n["stringValue"] : n;
        v.ReadStored(s.IsNull() ? std::nullopt : std::optional<std::string>(s.ToText()));
    }
    static Node Save(const BigNumber& v) {
        Node n = Node::MakeMap();
        auto text = v.StoredText();
        n.Set("stringValue", text ? Node(*text) : Node());
        return n;
    }
    static void Copy(BigNumber& d, const BigNumber& s, const CloneContext*) { d = s; }
};

} // namespace bm
