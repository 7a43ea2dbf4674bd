/*
 * Holds the path of the game's data folder and reads and writes whole files without hanging on, or
 * writing into, something that is not a file. The path is process-wide state behind one mutex,
 * worked out on first request unless it was set before. Writers go through OpenForWriting, which
 * uses KeepAside to clear a non-file out of the way; WriteFileAtomically adds a temporary file, a
 * flush and a rename on top. ReadWholeFile moves nothing and simply refuses what it cannot take.
 * Failures come back as return values, with a text for callers that pass `error`.
 */
#include "engine/device/DataFolder.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace bm {

namespace fs = std::filesystem;

namespace {

// Guards `chosen`. It is not recursive, so Default, which Path calls while holding it, must not
// take it.
std::mutex folderMutex;
std::optional<fs::path> chosen;

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// A single write may take only part of the data, so the loop resumes at `done`: if 4096 of 10000
// bytes went out, the next call offers the remaining 5904. An interrupted call wrote nothing and
// is simply repeated. On failure errno is left for the caller to report.
bool WriteAll(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

const char* KindOf(const struct stat& info) {
    if (S_ISFIFO(info.st_mode)) return "a pipe";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
    if (S_ISDIR(info.st_mode)) return "a folder";
    if (S_ISSOCK(info.st_mode)) return "a socket";
    if (S_ISLNK(info.st_mode)) return "a link";
    return "not a regular file";
}

// What stands at `file` when it is not a file the game may write into, or
// nothing. Links are judged by what they lead to, unless they are not followed.
std::optional<std::string> Obstacle(const fs::path& file, bool followLinks) {
    struct stat own {};
    // A path that cannot be examined, most often because nothing is there yet, counts as free; any
    // real trouble then shows up when the file is opened.
    if (::lstat(file.c_str(), &own) != 0) return std::nullopt;
    if (S_ISLNK(own.st_mode)) {
        struct stat target {};
        std::error_code ec;
        const std::string to = fs::read_symlink(file, ec).string();
        // stat follows the link where lstat did not, so its failure means the link leads nowhere
        // usable. This comes before the `followLinks` test because such a link is an obstacle in
        // both modes: O_CREAT through it would make the file at the far end.
        if (::stat(file.c_str(), &target) != 0) return "a link to " + to + ", which does not exist";
        if (!followLinks) return "a link to " + to;
        if (!S_ISREG(target.st_mode)) return fmt::format("a link to {}, which is {}", to, KindOf(target));
        return std::nullopt;
    }
    if (!S_ISREG(own.st_mode)) return std::string(KindOf(own));
    return std::nullopt;
}

} // namespace

int OpenForWriting(const fs::path& file, bool append, std::string* error, bool followLinks) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (append ? O_APPEND : O_TRUNC) |
                      (followLinks ? 0 : O_NOFOLLOW);
    // Two rounds: if something takes the path between the check and the open, the second round
    // finds it in Obstacle and moves it aside too. After that the call gives up rather than loop
    // for ever.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (auto obstacle = Obstacle(file, followLinks)) {
            const fs::path aside = KeepAside(file);
            if (aside.empty()) {
                SetError(error, fmt::format("{} is {} and could not be kept aside", file.string(), *obstacle));
                return -1;
            }
            Log::Warningf("{} was {}, where the game writes a file; kept as {}, and a new file is made", file.string(),
                          *obstacle, aside.filename().string());
        }
        // Without O_NONBLOCK a pipe that took the file's place in between would
        // hold the open until a reader came; the type is checked again on the
        // descriptor itself.
        const int fd = ::open(file.c_str(), flags, 0644);
        if (fd < 0) {
            // These are the answers for a pipe without a reader, a link under O_NOFOLLOW and a
            // folder, all things the next round can move aside. Other errors, such as a missing
            // permission, would not change by trying again.
            if (errno == ENXIO || errno == ELOOP || errno == EISDIR) continue;
            SetError(error, fmt::format("Cannot write {}: {}", file.string(), std::strerror(errno)));
            return -1;
        }
        struct stat info {};
        // Once the descriptor is known to be a regular file, the non-blocking flag has done its
        // work and is removed, so callers get an ordinary descriptor. They own it and must close
        // it.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        ::close(fd);
    }
    SetError(error, fmt::format("Cannot write {}: something that is not a file keeps taking its place", file.string()));
    return -1;
}

fs::path DataFolder::Default() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is passed over, as the XDG rules ask; it would also move the folder with
    // the working directory.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "brindlemoor";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "brindlemoor";
    return fs::current_path() / "brindlemoor-data";
}

// Returns a copy, so a later Set or Reset cannot change a path the caller is still using.
fs::path DataFolder::Path() {
    std::lock_guard lock(folderMutex);
    if (!chosen) chosen = Default();
    return *chosen;
}

void DataFolder::Set(const fs::path& folder) {
    std::lock_guard lock(folderMutex);
    std::error_code ec;
    // Made absolute now, so a later change of working directory does not move the data. The
    // clean-up is purely textual: "/a/b/../c" becomes "/a/c" without looking at the disk.
    fs::path absolute = fs::absolute(folder, ec);
    chosen = ec ? folder : absolute.lexically_normal();
}

void DataFolder::Reset() {
    std::lock_guard lock(folderMutex);
    chosen.reset();
}

bool DataFolder::Ensure(std::string* error) {
    const fs::path folder = Path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        SetError(error, fmt::format("Cannot create the data folder {}: {}", folder.string(),
                                    ec ? ec.message() : "not a folder"));
        return false;
    }
    return true;
}

bool WriteFileAtomically(const fs::path& file, std::string_view data, std::string* error) {
    const fs::path temp = file.string() + ".tmp";
    // The temporary file is the game's own: anything else in its place (a
    // folder, a pipe, a link) is set aside rather than written through.
    const int fd = OpenForWriting(temp, false, error, false);
    if (fd < 0) return false;
    // The flush must come before the rename. Otherwise a power cut could leave the final name
    // pointing at contents that never reached the disk.
    const bool written = WriteAll(fd, data) && ::fsync(fd) == 0;
    // Saved at once because close and unlink may overwrite errno before the message is built.
    const int writeErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        SetError(error, fmt::format("Cannot write {}: {}", temp.string(), std::strerror(writeErrno)));
        return false;
    }
    // The temporary file lies in the same folder, hence normally on the same file system, which
    // rename needs to swap the name in one step.
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const int renameErrno = errno;
        ::unlink(temp.c_str());
        SetError(error, fmt::format("Cannot replace {}: {}", file.string(), std::strerror(renameErrno)));
        return false;
    }
    // The rename itself lives in the folder, which needs its own flush.
    const fs::path parent = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // By now the new file is in place, so a folder that cannot be opened or flushed does not turn
    // the result into a failure.
    const int dir = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<std::string> ReadWholeFile(const fs::path& file, std::string* error, size_t maxBytes) {
    // Without O_NONBLOCK opening a pipe would wait for a writer; the type is
    // checked on the open descriptor, so nothing can be swapped in between.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        SetError(error, fmt::format("cannot open {}: {}", file.string(), std::strerror(errno)));
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        SetError(error, fmt::format("{} is not a regular file", file.string()));
        return std::nullopt;
    }
    // A file of exactly `maxBytes` is still accepted, here and in the loop below.
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        ::close(fd);
        SetError(error,
                 fmt::format("{} is too large ({} bytes, at most {} are read)", file.string(), info.st_size, maxBytes));
        return std::nullopt;
    }
    std::string out;
    // The reported size is only a first guess for the buffer; reading goes on until read answers
    // 0, since the file may shrink or grow meanwhile.
    out.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(error, fmt::format("cannot read {}: {}", file.string(), std::strerror(errno)));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the same cap.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            SetError(error, fmt::format("{} is too large (more than {} bytes)", file.string(), maxBytes));
            return std::nullopt;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

bool IsDanglingLink(const fs::path& file) {
    std::error_code ec;
    // symlink_status looks at the link itself and status at what it leads to, so both calls are
    // needed to tell a broken link from a missing file.
    return fs::is_symlink(fs::symlink_status(file, ec)) && !fs::exists(fs::status(file, ec));
}

fs::path KeepAside(const fs::path& file) {
    const CivilTime t = CivilTime::FromTicks(WallClock::UtcTicks());
    const std::string stem = fmt::format("{}.damaged-{:04}{:02}{:02}-{:02}{:02}{:02}", file.string(), t.year, t.month,
                                         t.day, t.hour, t.minute, t.second);
    // The first try uses the plain stem, later ones add "-1", "-2" and so on, which separates
    // files set aside within the same second.
    for (int n = 0; n < 1000; ++n) {
        const fs::path target = n == 0 ? fs::path(stem) : fs::path(fmt::format("{}-{}", stem, n));
        std::error_code ec;
        if (fs::exists(target, ec)) continue;
        // link + unlink instead of rename: a rename would silently replace a
        // file that appeared in between.
        if (::link(file.c_str(), target.c_str()) == 0) {
            ::unlink(file.c_str());
            return target;
        }
        // exists follows links, so a broken link at the target passes the test above and is only
        // noticed here, as is a file that has just appeared.
        if (errno == EEXIST) continue;
        // Folders cannot be hard-linked and some file systems have no hard links at all, so a
        // plain rename is the fallback.
        if (::rename(file.c_str(), target.c_str()) == 0) return target;
        return {};
    }
    return {};
}

} // namespace bm
