#pragma once
// Damages bytes the way disks, networks and careless editors do: flipped
// bits, cut ends, lost or doubled runs, foreign bytes spliced in. One seed
// gives one sequence, so a failing round can be replayed. The robustness
// tests run a thousand rounds; BRINDLE_FUZZ_ROUNDS asks for more.
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

namespace bm::test {

inline int FuzzRounds(int fallback = 1000) {
    const char* text = std::getenv("BRINDLE_FUZZ_ROUNDS");
    int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : fallback;
}

class Damage {
public:
    explicit Damage(uint64_t seed) : random(seed) {}

    /// One to four damages in a row; the result may be empty.
    std::string Apply(std::string text) {
        int times = Pick(1, 4);
        for (int i = 0; i < times; i++) text = Once(std::move(text));
        return text;
    }
    int Pick(int min, int max) { return std::uniform_int_distribution<int>(min, max)(random); }

private:
    std::string Once(std::string t) {
        size_t at = t.empty() ? 0 : static_cast<size_t>(Pick(0, static_cast<int>(t.size()) - 1));
        size_t run = static_cast<size_t>(Pick(1, 16));
        switch (Pick(0, 6)) {
        case 0: // a flipped bit
            if (!t.empty()) t[at] = static_cast<char>(t[at] ^ (1 << Pick(0, 7)));
            break;
        case 1: // the end cut off
            t.resize(at);
            break;
        case 2: // a run lost
            t.erase(at, run);
            break;
        case 3: // a run doubled
            t.insert(at, t.substr(at, run));
            break;
        case 4: { // foreign bytes
            std::string junk;
            for (size_t i = 0; i < run; i++) junk += static_cast<char>(Pick(0, 255));
            t.insert(at, junk);
            break;
        }
        case 5: { // a syntax byte where text was
            static const char syntax[] = "{}[]\",:\\\n\t\0-0e9";
            if (!t.empty()) t[at] = syntax[Pick(0, sizeof syntax - 2)];
            break;
        }
        default: // a run overwritten with one byte
            for (size_t i = at; i < t.size() && i < at + run; i++) t[i] = static_cast<char>(Pick(0, 255));
        }
        return t;
    }
    std::mt19937_64 random;
};

} // namespace bm::test
