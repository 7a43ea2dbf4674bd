/*
 * Builds the bots' name list on the first call of All and hands out the same list by reference
 * from then on. One seeded dice drives it: MakeName picks one of six patterns and fills it with
 * syllables, words or digits, and Generate keeps the names it has not seen until the distinct
 * count is reached, then copies in the repeats. The steps share the dice's state, so a draw added,
 * dropped or reordered changes the names that follow.
 */
#include "arena/bots/BotNames.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <string_view>
#include <unordered_set>

namespace bm {

namespace {

// A small fixed-sequence generator, so the list never depends on a library's
// distribution code.
struct NameDice {
    // Moves on by a fixed step at each draw. The dice goes by reference for this reason: a copy
    // would replay the same draws.
    uint64_t state;
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // n must be above zero, since the remainder divides by it.
    size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }
    bool Chance(int percent) { return static_cast<int>(Below(100)) < percent; }
};

constexpr std::array<std::string_view, 24> Openings{"br", "k", "m", "t", "z",  "v",  "p",  "s", "l",  "d",  "n",  "r",
                                                    "g",  "f", "j", "h", "qu", "st", "gr", "w", "sn", "pl", "fl", "cr"};
constexpr std::array<std::string_view, 12> Vowels{"a", "e", "i", "o", "u", "y", "oo", "ea", "ai", "ou", "ie", "au"};
constexpr std::array<std::string_view, 16> Closings{"",  "",  "n", "x", "k",  "l",  "m",  "r",
                                                    "s", "t", "z", "p", "ck", "nd", "rt", "sh"};
constexpr std::array<std::string_view, 40> Words{
    "Pixel", "Turbo",  "Mango", "Rocket", "Noodle", "Biscuit", "Comet",  "Panda",  "Pepper", "Muffin",
    "Blaze", "Frost",  "Ninja", "Tiger",  "Waffle", "Bubble",  "Cactus", "Dizzy",  "Echo",   "Fuzzy",
    "Gizmo", "Hopper", "Jelly", "Kiwi",   "Lucky",  "Marble",  "Nova",   "Otter",  "Puddle", "Quartz",
    "Radar", "Sprout", "Taco",  "Umber",  "Velvet", "Wobble",  "Yeti",   "Zigzag", "Pickle", "Sunny"};

std::string Syllables(NameDice& dice, size_t count) {
    std::string s;
    for (size_t i = 0; i < count; i++) {
        s += Openings[dice.Below(Openings.size())];
        s += Vowels[dice.Below(Vowels.size())];
        // The last syllable takes a closing without rolling for it, so the number of draws varies
        // with the count and the rolls.
        if (i + 1 == count || dice.Chance(30)) s += Closings[dice.Below(Closings.size())];
    }
    return s;
}

std::string Capitalised(std::string s) {
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

std::string MakeName(NameDice& dice) {
    std::string name;
    switch (dice.Below(6)) {
    case 0:
        name = Capitalised(Syllables(dice, 2 + dice.Below(2)));
        break;
    case 1:
        name = Capitalised(Syllables(dice, 1 + dice.Below(2))) + std::to_string(dice.Below(1000));
        break;
    case 2:
        name = std::string(Words[dice.Below(Words.size())]) + Capitalised(Syllables(dice, 1));
        break;
    case 3:
        name = Syllables(dice, 1 + dice.Below(2)) + "-" + Syllables(dice, 1 + dice.Below(2));
        break;
    case 4:
        name = std::string(Words[dice.Below(Words.size())]) + std::to_string(10 + dice.Below(90));
        break;
    default:
        name = Capitalised(Syllables(dice, 1)) + std::string(Words[dice.Below(Words.size())]);
        break;
    }
    if (dice.Chance(8)) {
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Only the hyphenated pattern can run over: two halves of two syllables, up to six letters
    // each, make 25 with the hyphen.
    if (name.size() > 21) name.resize(21);
    while (!name.empty() && name.back() == '-') name.pop_back();
    return name;
}

std::vector<std::string> Generate() {
    NameDice dice{0x42726e646c65ull};
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    names.reserve(BotNames::Count);
    while (names.size() < BotNames::Distinct) {
        std::string n = MakeName(dice);
        // The set stores its own copy, so n can still be moved into the list. Names that differ
        // only in capitals count as distinct.
        if (BotNames::IsValid(n) && seen.insert(n).second) names.push_back(std::move(n));
    }
    // Nine names come twice, spread over the list.
    for (size_t k = 0; k < BotNames::Count - BotNames::Distinct; k++) {
        // Entry 137 is copied to 287, then 438 to 588. Each source lies past the previous copy, so
        // no name comes a third time, and the last copy lands at 2695, still inside the list.
        size_t from = 137 + k * 301;
        size_t to = from + 150;
        names.insert(names.begin() + static_cast<std::ptrdiff_t>(to), names[from]);
    }
    return names;
}

} // namespace

const std::vector<std::string>& BotNames::All() {
    static const std::vector<std::string> names = Generate();
    return names;
}

// Checks the shape only; a text can pass without being in the list.
bool BotNames::IsValid(const std::string& name) {
    if (name.size() < 2 || name.size() > 21) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-') || static_cast<unsigned char>(c) > 127)
            return false;
    return true;
}

} // namespace bm
