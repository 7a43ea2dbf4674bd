#pragma once
// One running copy per data folder. The lock is an advisory lock on a file in
// the folder, so it goes away with the process however that ends, and a
// second holder, in this process or another, is refused.
#include <filesystem>
#include <memory>
#include <string>

namespace bm {

class InstanceLock {
public:
    /// Takes the lock of `folder`; empty with a one-line reason in `error`
    /// when another copy holds it or the lock file cannot be made.
    static std::unique_ptr<InstanceLock> Acquire(const std::filesystem::path& folder, std::string* error = nullptr);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    explicit InstanceLock(int fd) : fd(fd) {}
    int fd = -1;
};

} // namespace bm
