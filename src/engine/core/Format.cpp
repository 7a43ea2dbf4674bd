/*
 * Converts numbers to and from text with the standard character conversions, reporting unparsable
 * text as an empty optional instead of throwing.
 */
#include "engine/core/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace bm {

std::optional<int64_t> ParseInvariantInt(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // from_chars takes a leading minus but no plus.
    if (text.front() == '+') text.remove_prefix(1);
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Parsing stops at the first unusable character, so "12px" fails the end check; a value beyond
    // 64 bits sets ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<double> ParseInvariantDouble(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() == '+') text.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) {
        if (text == "NaN") return std::nan("");
        if (text == "Infinity") return INFINITY;
        if (text == "-Infinity") return -INFINITY;
        return std::nullopt;
    }
    return v;
}

std::string FormatShortest(double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminator, so the string is built from the two pointers.
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string FormatFloat7(float value) {
    // printf's %G would spell these "NAN" and "INF".
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
    std::string s = buf;
    // The C form writes the exponent with at least two digits and a sign: "1E+07".
    // That matches the general format we store, so only "-0" needs care.
    if (s == "-0") s = "-0";
    return s;
}

std::string FormatGrouped(double value) {
    double r = std::round(value); // half away from zero
    // The sign comes from the rounded value, so -0.4 gives "0". The magnitude must fit long long.
    bool negative = r < 0;
    std::string digits = std::to_string(static_cast<long long>(std::fabs(r)));
    std::string out;
    int count = 0;
    // Digits are taken from the right: 1234.5 rounds to 1235, and the comma goes in after 5, 3 and
    // 2, giving "1,235".
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (count > 0 && count % 3 == 0) out.insert(out.begin(), ',');
        out.insert(out.begin(), *it);
        count++;
    }
    return negative ? "-" + out : out;
}

double RoundHalfEven(double value) { return std::nearbyint(value); }

} // namespace bm
