/*
 * Does exact integer arithmetic with GMP while keeping each value as decimal text. The operators
 * parse their operands into temporary GMP integers, compute, and write the result back as text,
 * which keeps the text canonical and lets equality compare strings. BigNumber adds a lazily parsed
 * cache over a stored string, and the formatting functions work on the digits to build a short
 * display text or to pack a value into an int32.
 */
#include "framework/util/BigNumber.h"

#include "engine/core/Log.h"

#include <gmp.h>

#include <charconv>
#include <unordered_map>

namespace bm {
namespace {
// Owns one GMP integer and clears it on destruction. Copying is deleted because two copies would
// free the same memory.
struct Mpz {
    mpz_t v;
    Mpz() { mpz_init(v); }
    explicit Mpz(const std::string& s) { mpz_init_set_str(v, s.c_str(), 10); }
    ~Mpz() { mpz_clear(v); }
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;
    std::string Text() const {
        // GMP's size leaves out the sign and the terminator, hence the two extra characters, and
        // may be one digit too large, hence the trim below.
        std::string s(mpz_sizeinbase(v, 10) + 2, '\0');
        mpz_get_str(s.data(), 10, v);
        s.resize(std::char_traits<char>::length(s.c_str()));
        return s;
    }
};
bool IsDecimal(const std::string& t) {
    size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    if (i == t.size()) return false;
    for (; i < t.size(); i++)
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}
} // namespace

BigInteger::BigInteger(int64_t v) : digits(std::to_string(v)) {}

std::optional<BigInteger> BigInteger::Parse(const std::string& text) {
    if (!IsDecimal(text)) return std::nullopt;
    // GMP does not accept a leading plus. The round trip also normalizes the text: "+007" becomes
    // "7" and "-0" becomes "0".
    Mpz m(text[0] == '+' ? text.substr(1) : text);
    BigInteger b;
    b.digits = m.Text();
    return b;
}

BigInteger BigInteger::Pow10(unsigned exponent) {
    Mpz m;
    mpz_ui_pow_ui(m.v, 10, exponent);
    BigInteger b;
    b.digits = m.Text();
    return b;
}

BigInteger BigInteger::Abs() const {
    BigInteger b = *this;
    if (IsNegative()) b.digits.erase(0, 1);
    return b;
}

std::optional<int32_t> BigInteger::ToInt32() const {
    int32_t out = 0;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    if (ec != std::errc() || p != digits.data() + digits.size()) return std::nullopt;
    return out;
}

#define BM_BIG_OP(op, fn)                                                                                              \
    BigInteger operator op(const BigInteger& a, const BigInteger& b) {                                                 \
        Mpz x(a.digits), y(b.digits), r;                                                                               \
        fn(r.v, x.v, y.v);                                                                                             \
        BigInteger out;                                                                                                \
        out.digits = r.Text();                                                                                         \
        return out;                                                                                                    \
    }
BM_BIG_OP(+, mpz_add)
BM_BIG_OP(-, mpz_sub)
BM_BIG_OP(*, mpz_mul)
#undef BM_BIG_OP

std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
    // Compared as numbers, since text order would put "10" before "9".
    Mpz x(a.digits), y(b.digits);
    int c = mpz_cmp(x.v, y.v);
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

const BigInteger& BigNumber::Value() const {
    if (bigValue) return *bigValue;
    if (!stringValue || stringValue->empty()) {
        stringValue = "0";
        bigValue = BigInteger(0);
    } else if (auto parsed = BigInteger::Parse(*stringValue)) {
        bigValue = *parsed;
    } else {
        Log::Error("Cannot parse big int " + *stringValue);
        // The cached zero keeps later calls from parsing and logging again.
        bigValue = BigInteger(0);
    }
    return *bigValue;
}

std::string BigNumber::ToString() const { return BigNumberExtentions::ToPrettyString(Value()); }

std::optional<std::string> BigNumber::StoredText() const {
    // Once a value is cached its canonical text wins, so "007" is stored as "7" after Value has
    // run.
    if (bigValue) stringValue = bigValue->ToString();
    return stringValue;
}

void BigNumber::ReadStored(std::optional<std::string> text) {
    stringValue = std::move(text);
    auto parsed = stringValue ? BigInteger::Parse(*stringValue) : std::nullopt;
    // A value is cached even for bad text, so Value does not reach its logging branch afterwards.
    bigValue = parsed ? *parsed : BigInteger(0);
}

// Reverses ToCompressedInt except for the dropped digits: the last p digits are the mantissa,
// those before them the power of ten. With p = 3, 5123 gives 123 * 10^5 = 12300000, while 123 is
// below 1000 and is returned as is.
BigInteger BigNumber::FromCompressedInt(int32_t c, int32_t p) {
    BigInteger limit = BigInteger::Pow10(static_cast<unsigned>(p));
    if (BigInteger(c) < limit) return BigInteger(c);
    std::string text = std::to_string(c);
    std::string mantissa = text.substr(text.size() - static_cast<size_t>(p));
    int exponent = 0;
    std::string head = text.substr(0, text.size() - static_cast<size_t>(p));
    std::from_chars(head.data(), head.data() + head.size(), exponent);
    return *BigInteger::Parse(mantissa) * BigInteger::Pow10(static_cast<unsigned>(exponent));
}

std::string BigNumberExtentions::GetStringModifier(int32_t n) {
    switch (n) {
    case 2:
        return "K";
    case 3:
        return "M";
    case 4:
        return "B";
    case 5:
        return "T";
    default:
        break;
    }
    if (n < 2) return "";
    // Past "T" the suffix is two letters counted in base 26 from n - 5: 6 gives "ab" and 31 gives
    // "ba".
    return {static_cast<char>('a' + (n - 5) / 26), static_cast<char>('a' + (n - 5) % 26)};
}

std::string BigNumberExtentions::ToPrettyString(const BigInteger& value) {
    static auto* cachedBigIntegers = [] {
        auto* m = new std::unordered_map<std::string, std::string>();
        m->reserve(100);
        return m;
    }();
    const std::string key = value.ToString();
    if (auto it = cachedBigIntegers->find(key); it != cachedBigIntegers->end()) return it->second;
    // The digits of the magnitude decide the groups; a minus sign goes in front.
    const bool negative = value.IsNegative();
    const std::string digits = value.Abs().ToString();
    const size_t length = digits.size();
    if (length <= 3) return key;
    // 1234567 has 7 digits, so groups = 3 and lead = 1: head "1", fraction "23", text "1,23M".
    // Further digits are cut, not rounded, and a "00" fraction is dropped, so 100000 gives "100K".
    const size_t groups = (length + 2) / 3;
    const size_t lead = length % 3 == 0 ? 3 : length % 3;
    std::string head = digits.substr(0, lead);
    std::string fraction = digits.substr(lead, 2);
    std::string text = (negative ? "-" : "") + head;
    if (fraction != "00") text += "," + fraction;
    text += GetStringModifier(static_cast<int32_t>(groups));
    (*cachedBigIntegers)[key] = text;
    return text;
}

int32_t BigNumberExtentions::ToCompressedInt(const BigInteger& number, int32_t p) {
    const std::string text = number.ToString();
    const auto length = static_cast<int32_t>(text.size());
    if (length < p) return number.ToInt32().value_or(0);
    // The count of dropped digits goes before the leading p digits: 12345678 with p = 3 gives "5"
    // + "123" = 5123. A result too large for int32 becomes 0.
    std::string packed = std::to_string(length - p) + text.substr(0, static_cast<size_t>(p));
    auto parsed = BigInteger::Parse(packed);
    return parsed ? parsed->ToInt32().value_or(0) : 0;
}

} // namespace bm
