#include "standin/DatabaseFile.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "standin/BackendDb.h"

#include <fmt/format.h>
#include <optional>
#include <sys/stat.h>

namespace bm {

namespace fs = std::filesystem;

namespace {

// Why the file cannot serve as the database, or nothing when it can (or is
// not there yet).
std::optional<std::string> Unusable(const fs::path& file) {
    struct stat own {};
    if (::lstat(file.c_str(), &own) != 0) return std::nullopt;
    struct stat target {};
    if (::stat(file.c_str(), &target) != 0) return std::string("a link to nothing");
    if (S_ISDIR(target.st_mode)) return std::string("a folder");
    if (S_ISFIFO(target.st_mode)) return std::string("a pipe");
    if (S_ISCHR(target.st_mode) || S_ISBLK(target.st_mode)) return std::string("a device");
    if (!S_ISREG(target.st_mode)) return std::string("not a regular file");
    try {
        BackendDb probe(file.string());
    } catch (const std::exception& e) {
        // A database that another process holds is sound; only its opening waits.
        const std::string why = e.what();
        if (why.find("locked") != std::string::npos || why.find("busy") != std::string::npos) return std::nullopt;
        return why;
    }
    return std::nullopt;
}

// A rename that replaces nothing: a counter is added while the name is taken.
fs::path Aside(const fs::path& file, const std::string& stamp) {
    for (int n = 0; n < 1000; ++n) {
        fs::path target = file.string() + ".damaged-" + stamp + (n ? fmt::format("-{}", n) : "");
        std::error_code ec;
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        fs::rename(file, target, ec);
        return ec ? fs::path() : target;
    }
    return {};
}

} // namespace

std::string UsableDatabase(const fs::path& folder, const std::string& name) {
    fs::create_directories(folder);
    const fs::path file = folder / name;
    auto why = Unusable(file);
    if (!why) return file.string();
    const CivilTime t = CivilTime::FromTicks(WallClock::UtcTicks());
    const std::string stamp =
        fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
    const fs::path kept = Aside(file, stamp);
    if (kept.empty()) {
        Log::Errorf("The database {} is unusable ({}) and could not be set aside", file.string(), *why);
        return file.string();
    }
    // A journal belongs to the file it was written for, never to a new one.
    for (const char* journal : {"-wal", "-shm", "-journal"}) {
        std::error_code ec;
        fs::path j = file.string() + journal;
        if (fs::exists(fs::symlink_status(j, ec))) Aside(j, stamp);
    }
    Log::Warningf("The database {} was unusable ({}); kept as {}, and a new database starts", file.string(), *why,
                  kept.filename().string());
    return file.string();
}

} // namespace bm
