#pragma once
// Opens web and store addresses that came from the back end. An address is
// handed to the opener as one argument, never through a shell, and only the
// web and store schemes are accepted.
#include <functional>
#include <string>

namespace bm {

class UrlOpener {
public:
    /// http, https, market and itms-apps, with no control characters or spaces.
    static bool IsAllowed(const std::string& url);
    /// http and https only: what may be fetched.
    static bool IsWebAddress(const std::string& url);
    /// Opens an allowed address; false when refused or when the opener fails.
    static bool Open(const std::string& url);
    /// Replaces the opener (default: xdg-open with the address as its one argument).
    static void SetOpener(std::function<bool(const std::string&)> opener);
};

} // namespace bm
