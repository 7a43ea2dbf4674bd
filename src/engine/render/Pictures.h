#pragma once
// Pictures read from disk into RGBA rows, rows from the top. Large drawings
// take a while to rasterise, so a start can hand them to worker threads up
// front: a later load of the same file takes the finished rows instead of
// drawing it again.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bm {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4, straight alpha
    std::string error;         // why it could not be read; empty when it was
};

class Pictures {
public:
    /// Reads one picture now: PNG, or SVG at its own size.
    static Picture Read(const std::filesystem::path& file);
    /// Starts reading these files on worker threads, each once.
    static void Prefetch(const std::vector<std::filesystem::path>& files);
    /// The SVG drawings under root that declare at least minPixels, largest first.
    static std::vector<std::filesystem::path> LargeDrawings(const std::filesystem::path& root, int64_t minPixels);
    /// Hands over a prefetched picture, waiting for it if it is still being
    /// read; false when none was started for that file (or it was taken).
    static bool Take(const std::filesystem::path& file, Picture& out);
    /// Waits for and drops whatever was prefetched and not taken.
    static void Clear();
};

} // namespace bm
