/*
 * Checks that a string is a web address, then either adds it to a list, while recording is on, or
 * starts xdg-open on it as a separate process. The caller does not wait for that process: a
 * detached thread collects its exit status. The recording switch and the list are shared by the
 * whole program, and one mutex guards both.
 */
#include "engine/device/UrlOpener.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace bm {

namespace {

std::mutex openerMutex;
bool recording = false;
std::vector<std::string> recorded;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

} // namespace

bool IsWebAddress(std::string_view url) {
    size_t rest;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and be
    // refused as control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    // A host must follow the scheme.
    return rest < url.size() && url[rest] != '/' && url[rest] != '?' && url[rest] != '#';
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Warningf("Not opening \"{}\": only http and https addresses are opened", url);
        return false;
    }
    {
        std::lock_guard lock(openerMutex);
        if (recording) {
            recorded.emplace_back(url);
            Log::Infof("Open URL: {}", url);
            return true;
        }
    }
    // A view need not end in a null character, which argv needs, hence the copy.
    const std::string address(url);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    // Returns an error number instead of setting errno; 0 means only that the process started, not
    // that a page opened.
    const int rc = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::Warningf("Cannot start xdg-open to open {}", address);
        return false;
    }
    // Reap the opener whenever it ends, so that it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}

void UrlOpener::SetRecording(bool on) {
    std::lock_guard lock(openerMutex);
    recording = on;
}

bool UrlOpener::Recording() {
    std::lock_guard lock(openerMutex);
    return recording;
}

std::vector<std::string> UrlOpener::Recorded() {
    std::lock_guard lock(openerMutex);
    return recorded;
}

void UrlOpener::ClearRecorded() {
    std::lock_guard lock(openerMutex);
    recorded.clear();
}

} // namespace bm
