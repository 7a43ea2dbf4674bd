#include "engine/device/InstanceLock.h"

#include "engine/core/Log.h"
#include "engine/device/DataFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

namespace bm {

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::filesystem::path& folder, std::string* error) {
    const std::filesystem::path file = folder / "brindlemoor.lock";
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0 && (errno == EISDIR || IsDanglingLink(file))) {
        // A folder or a link to nothing in the lock's place can be held by no
        // other copy of the game: it is set aside, and the lock made anew.
        const std::filesystem::path aside = KeepAside(file);
        if (!aside.empty()) {
            Log::Warningf("{} was in the way of the data folder's lock; kept as {}", file.string(),
                          aside.filename().string());
            fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
        }
    }
    if (fd < 0) {
        if (error) *error = fmt::format("Cannot lock the data folder {}: {}", folder.string(), std::strerror(errno));
        return nullptr;
    }
    // flock locks belong to the open file, so a second open in this same
    // process is refused as well, which is what a test needs to see.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (error)
            *error =
                err == EWOULDBLOCK
                    ? fmt::format("Another copy of Brindlemoor is already using the data folder {}", folder.string())
                    : fmt::format("Cannot lock the data folder {}: {}", folder.string(), std::strerror(err));
        return nullptr;
    }
    const std::string pid = fmt::format("{}\n", ::getpid());
    if (::ftruncate(fd, 0) == 0 && ::write(fd, pid.data(), pid.size()) < 0) {
        // The process id is only a courtesy for people; the lock is what counts.
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() {
    if (fd >= 0) ::close(fd);
}

} // namespace bm
