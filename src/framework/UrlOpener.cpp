/*
 * Checks an address by its scheme and passes it to a replaceable opener, by default a spawned
 * xdg-open whose exit code decides the result.
 */
#include "framework/UrlOpener.h"

#include "engine/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <vector>

extern char** environ;

namespace bm {
namespace {
bool SpawnOpener(const std::string& url) {
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    // Blocks the caller until the program exits, which also reaps the child process.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
std::function<bool(const std::string&)>& Opener() {
    // Never deleted, so it stays usable while other statics are destroyed at exit.
    static auto* opener = new std::function<bool(const std::string&)>(SpawnOpener);
    return *opener;
}
bool HasScheme(const std::string& url, std::initializer_list<const char*> schemes) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    std::string lower;
    for (char c : url.substr(0, url.find(':') + 1)) lower += static_cast<char>(std::tolower(c));
    for (const char* s : schemes)
        if (lower == s && url.size() > lower.size()) return true;
    return false;
}
} // namespace

bool UrlOpener::IsAllowed(const std::string& url) {
    return HasScheme(url, {"http:", "https:", "market:", "itms-apps:"});
}
bool UrlOpener::IsWebAddress(const std::string& url) { return HasScheme(url, {"http:", "https:"}); }

bool UrlOpener::Open(const std::string& url) {
    if (!IsAllowed(url)) {
        Log::Warning("Refused to open an address of an unknown kind");
        return false;
    }
    return Opener() && Opener()(url);
}

void UrlOpener::SetOpener(std::function<bool(const std::string&)> opener) { Opener() = std::move(opener); }

} // namespace bm
