#pragma once
// Number texts in one fixed culture: "." for decimals and "," for groups,
// whatever the machine's locale, so a saved "1.5" never reads back as 15.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bm {

std::optional<int64_t> ParseInvariantInt(std::string_view text);
std::optional<double> ParseInvariantDouble(std::string_view text);

/// Shortest text that reads back to the same double ("0.1", "3", "1e+20").
std::string FormatShortest(double value);
/// A float as up to 7 significant digits, general form: "1.5", "1E+07", "1.234568E-05".
std::string FormatFloat7(float value);
/// Rounded half away from zero to a whole number and grouped by threes: "1,234,567", "-3".
std::string FormatGrouped(double value);
/// Rounding half to even, as banker's rounding.
double RoundHalfEven(double value);

} // namespace bm
