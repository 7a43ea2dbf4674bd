#include "engine/core/AssetFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace bm {

fs::path FindAssetFolder(const char* argv0, const std::function<bool(const fs::path&)>& fits) {
    auto ok = [&](const fs::path& p) {
        std::error_code ec;
        return fs::is_directory(p, ec) && fits(p);
    };
    if (const char* env = std::getenv("BRINDLE_ASSETS"); env && *env && ok(env)) return fs::absolute(env);

    std::vector<fs::path> starts;
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) starts.push_back(fs::path(std::string(buf, static_cast<size_t>(n))).parent_path());
    if (argv0 && *argv0) starts.push_back(fs::absolute(argv0).parent_path());
    // An installed program uses its own copy even when it is started from
    // inside a source tree, whose assets may be of another version.
    for (const fs::path& bin : starts) {
        fs::path installed = (bin / InstalledAssetsFromBin).lexically_normal();
        if (ok(installed)) return installed;
    }
    starts.push_back(fs::current_path());
    for (fs::path p : starts) {
        for (int i = 0; i < 8 && !p.empty(); i++) {
            if (ok(p / "assets")) return p / "assets";
            if (p == p.parent_path()) break;
            p = p.parent_path();
        }
    }
    return {};
}

} // namespace bm
