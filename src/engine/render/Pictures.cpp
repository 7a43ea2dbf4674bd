/*
 * Decodes pictures into tightly packed RGBA, either at once or on worker threads. Prefetch files a
 * future under the normalised path, and Take or Clear removes it, so a result is handed out once.
 * The mutex guards the map alone; waiting for a job happens after it is released, so a slow
 * drawing doesn't block other callers.
 */
#include "engine/render/Pictures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <future>
#include <mutex>
#include <regex>
#include <unordered_map>

namespace fs = std::filesystem;

namespace bm {
namespace {
struct Pending {
    std::mutex mutex;
    std::unordered_map<std::string, std::future<Picture>> files;
};
Pending& P() {
    static Pending p;
    return p;
}
// Purely textual: "a/./b.svg" and "a/b.svg" meet in one key, but a relative and an absolute path
// to the same file don't.
std::string Key(const fs::path& file) { return file.lexically_normal().string(); }

/// The width and height on a drawing's svg element, or 0 when not given in plain numbers.
int64_t DeclaredPixels(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The svg tag has to begin within these first 2048 bytes, else the size counts as 0.
    std::string head(2048, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    size_t at = head.find("<svg");
    if (at == std::string::npos) return 0;
    size_t end = head.find('>', at);
    const std::string tag = head.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // The leading space keeps stroke-width from matching. Fractions are dropped, so "512.7" counts
    // as 512, while "100%" or "20em" gives no match.
    static const std::regex width(R"(\swidth="([0-9]+)(\.[0-9]*)?")"), height(R"(\sheight="([0-9]+)(\.[0-9]*)?")");
    std::smatch w, h;
    if (!std::regex_search(tag, w, width) || !std::regex_search(tag, h, height)) return 0;
    return std::stoll(w[1].str()) * std::stoll(h[1].str());
}
} // namespace

Picture Pictures::Read(const fs::path& file) {
    Picture out;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        out.error = file.string() + ": cannot read the picture (" + IMG_GetError() + ")";
        return out;
    }
    // Drawings come as RGBA already; only other layouts need a converted copy.
    SDL_Surface* rgba = loaded;
    // The loaded surface is freed whether or not the conversion works, so only rgba is left to
    // check and free.
    if (loaded->format->format != SDL_PIXELFORMAT_ABGR8888) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(loaded);
    }
    if (!rgba) {
        out.error = file.string() + ": cannot read the picture (" + SDL_GetError() + ")";
        return out;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be wider than its width times 4.
    for (int y = 0; y < rgba->h; y++)
        std::memcpy(&out.rgba[static_cast<size_t>(y) * rgba->w * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

void Pictures::Prefetch(const std::vector<fs::path>& files) {
    auto& p = P();
    std::lock_guard lock(p.mutex);
    for (const fs::path& file : files) {
        std::string key = Key(file);
        // Skips files started and not yet taken; one already taken can be started again.
        if (p.files.count(key)) continue;
        // The path is captured by copy, since the caller's list may be gone before the thread
        // reads it.
        p.files.emplace(key, std::async(std::launch::async, [file] { return Read(file); }));
    }
}

std::vector<fs::path> Pictures::LargeDrawings(const fs::path& root, int64_t minPixels) {
    std::vector<std::pair<int64_t, fs::path>> found;
    std::error_code ec;
    // An error while walking, such as a missing root, ends the search and keeps what was found so
    // far.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".svg") continue;
        if (int64_t pixels = DeclaredPixels(it->path()); pixels >= minPixels) found.emplace_back(pixels, it->path());
    }
    // Equal sizes are ordered by path, so the result doesn't depend on the directory order.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<fs::path> out;
    for (auto& f : found) out.push_back(f.second);
    return out;
}

bool Pictures::Take(const fs::path& file, Picture& out) {
    std::future<Picture> job;
    {
        auto& p = P();
        std::lock_guard lock(p.mutex);
        auto it = p.files.find(Key(file));
        if (it == p.files.end()) return false;
        job = std::move(it->second);
        p.files.erase(it);
    }
    // A failed read also counts as taken: Take returns true and the reason is in the picture's
    // error.
    out = job.get();
    return true;
}

void Pictures::Clear() {
    std::unordered_map<std::string, std::future<Picture>> left;
    {
        auto& p = P();
        std::lock_guard lock(p.mutex);
        left.swap(p.files);
    }
    // Waiting, unlike get, doesn't rethrow an exception from the worker.
    for (auto& [key, job] : left) job.wait();
}

} // namespace bm
