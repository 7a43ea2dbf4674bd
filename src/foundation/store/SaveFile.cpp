#include "foundation/store/SaveFile.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace bm {

namespace fs = std::filesystem;

namespace {

std::function<bool(size_t)>& Fault() {
    static std::function<bool(size_t)> f;
    return f;
}

std::string Reason(const char* what, const fs::path& p) {
    return std::string(what) + " '" + p.string() + "': " + std::strerror(errno);
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// A file whose load failed may not be overwritten by a save of the same run.
bool& Blocked() {
    static bool b = false;
    return b;
}

} // namespace

void SaveFile::InjectWriteFault(std::function<bool(size_t)> fault) { Fault() = std::move(fault); }

Bytes SaveFile::ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw StoreError(Reason("cannot open", file));
    Bytes out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw StoreError(Reason("cannot read", file));
    return out;
}

void SaveFile::WriteAtomically(const fs::path& file, const Bytes& content) {
    fs::path tmp = file;
    tmp += ".tmp";
    Fd out;
    out.fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out.fd < 0) throw StoreError(Reason("cannot create", tmp));
    size_t done = 0;
    while (done < content.size()) {
        if (Fault() && !Fault()(done)) {
            errno = ENOSPC;
            std::string why = Reason("cannot write", tmp);
            ::unlink(tmp.c_str());
            throw StoreError(why);
        }
        ssize_t n = ::write(out.fd, content.data() + done, std::min<size_t>(content.size() - done, 1 << 16));
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string why = Reason("cannot write", tmp);
            ::unlink(tmp.c_str());
            throw StoreError(why);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(out.fd) != 0) {
        std::string why = Reason("cannot flush", tmp);
        ::unlink(tmp.c_str());
        throw StoreError(why);
    }
    ::close(out.fd);
    out.fd = -1;
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        std::string why = Reason("cannot replace", file);
        ::unlink(tmp.c_str());
        throw StoreError(why);
    }
    // The rename itself lives in the folder: flush it too.
    Fd dir;
    fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    dir.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd >= 0) ::fsync(dir.fd);
}

fs::path SaveFile::AsideName(const fs::path& file) {
    fs::path first = file;
    first += ".unreadable";
    std::error_code ec;
    if (!fs::exists(first, ec)) return first;
    for (int i = 2;; i++) {
        fs::path next = first;
        next += "-" + std::to_string(i);
        if (!fs::exists(next, ec)) return next;
    }
}

bool SaveFile::Load(const fs::path& file) {
    Blocked() = false;
    std::error_code ec;
    if (!fs::exists(file, ec)) return true;
    try {
        SecurePrefs::Deserialize(ReadAll(file));
        return true;
    } catch (const std::exception& e) { Log::Error(std::string("Error parsing save file: ") + e.what()); }
    // Keep the unreadable file: the player's progress may still be in it.
    fs::path aside = AsideName(file);
    fs::rename(file, aside, ec);
    if (ec) {
        fs::copy_file(file, aside, ec);
        if (ec) {
            Log::Error("The unreadable save file could not be kept aside (" + ec.message() +
                       "); it will not be overwritten.");
            Blocked() = true;
            return false;
        }
    }
    Log::Warning("The unreadable save file was kept as " + aside.filename().string());
    return false;
}

bool SaveFile::Save(const fs::path& file) {
    try {
        if (Blocked()) throw StoreError("the unreadable save file could not be kept aside");
        auto blob = SecurePrefs::Serialize();
        if (!blob) return false;
        WriteAtomically(file, *blob);
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string("Error while saving data: ") + e.what());
        return false;
    }
}

} // namespace bm
