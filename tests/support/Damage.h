#pragma once
// Damages bytes the way disks, networks and careless editors do: flipped
// bits, cut ends, lost or doubled runs, foreign bytes spliced in. One seed
// gives one sequence, so a failing round can be replayed. The robustness
// tests run a thousand rounds; BRINDLE_FUZZ_ROUNDS asks for more. Beside it,
// the inputs such damage never reaches: hostile JSON and odd files.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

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

/// JSON texts no byte damage makes from a real one: nesting far deeper than
/// any reader allows, numbers past every integer and float, a very long text,
/// a very wide list. Each with a name for the test's trace.
inline std::vector<std::pair<std::string, std::string>> HostileJson() {
    auto nested = [](int depth, const std::string& open, const std::string& close, const std::string& middle = "") {
        std::string t;
        for (int i = 0; i < depth; i++) t += open;
        t += middle;
        for (int i = 0; i < depth; i++) t += close;
        return t;
    };
    std::string wide = "[";
    for (int i = 0; i < 100000; i++) wide += i ? ",0" : "0";
    wide += "]";
    return {
        {"lists 100,000 deep", nested(100000, "[", "]")},
        {"maps 25,000 deep", nested(25000, "{\"a\":", "}", "0")},
        {"a cut deep list", nested(50000, "[", "]").substr(0, 50000)},
        {"a list just past the depth limit", nested(129, "[", "]")},
        {"an integer past 64 bits", R"({"coins":18446744073709551616,"k":-9223372036854775809})"},
        {"2 to the 62", R"({"coins":4611686018427387904})"},
        {"a float past double", R"({"coins":1e400,"k":-1e400})"},
        {"a text of 2 MB", "{\"k\":\"" + std::string(2 << 20, 'x') + "\"}"},
        {"a list of 100,000 numbers", wide},
    };
}

/// Things other than a file that can stand at a file's path.
enum class OddFile { Pipe, EndlessDevice, LinkToNothing, Folder, Huge };

inline const char* NameOf(OddFile kind) {
    switch (kind) {
    case OddFile::Pipe:
        return "a pipe";
    case OddFile::EndlessDevice:
        return "a link to /dev/zero";
    case OddFile::LinkToNothing:
        return "a link to nothing";
    case OddFile::Folder:
        return "a folder";
    default:
        return "a sparse file of 4 GB";
    }
}

/// Replaces whatever is at `file` with the odd thing.
inline void PutOddFile(const std::filesystem::path& file, OddFile kind) {
    std::error_code ec;
    std::filesystem::remove_all(file, ec);
    switch (kind) {
    case OddFile::Pipe:
        ::mkfifo(file.c_str(), 0644);
        break;
    case OddFile::EndlessDevice:
        std::filesystem::create_symlink("/dev/zero", file, ec);
        break;
    case OddFile::LinkToNothing:
        std::filesystem::create_symlink(file.parent_path() / "gone" / file.filename(), file, ec);
        break;
    case OddFile::Folder:
        std::filesystem::create_directory(file, ec);
        break;
    case OddFile::Huge:
        std::ofstream(file, std::ios::binary) << "x";
        std::filesystem::resize_file(file, uint64_t(4) << 30, ec);
        break;
    }
}

inline constexpr OddFile OddFiles[] = {OddFile::Pipe, OddFile::EndlessDevice, OddFile::LinkToNothing, OddFile::Folder,
                                       OddFile::Huge};

} // namespace bm::test
