#pragma once
// Where the game finds its back end: the client API, and beside it the text
// sheet, the web pages (rewards site, privacy, terms, store) and the social
// sign-in, each with an address of its own so that the API can be another
// server than the one serving the rest. An empty address means the game's own
// local back end, which the game then starts on a loopback port; --backend
// overrides the API's.
#include "engine/core/Types.h"

#include <string>

namespace bm {

struct BackendSettings : Asset {
    /// The client API (POST <address>/Client/<Call>).
    std::string address;
    /// Serves the text sheet at /localization.
    std::string sheetAddress;
    /// Serves the pages under /web, /privacy, /terms and /store.
    std::string pagesAddress;
    /// Serves the social sign-in at /Social/SignIn.
    std::string socialAddress;
    /// Seconds a back-end call may take before it reads as unreachable.
    float timeoutSeconds = 10;

    static void Describe(Fields<BackendSettings>& f) {
        f("address", &BackendSettings::address)("sheetAddress", &BackendSettings::sheetAddress)(
            "pagesAddress", &BackendSettings::pagesAddress)("socialAddress", &BackendSettings::socialAddress)(
            "timeoutSeconds", &BackendSettings::timeoutSeconds);
    }
};

/// The addresses in use, settled once at start. An empty one follows the
/// back-end client's API address.
class BackendSites {
public:
    static void Set(std::string sheet, std::string pages, std::string social);
    static std::string Sheet();
    static std::string Pages();
    static std::string Social();
};

/// Registers the back-end client's types (BackendSettings).
void RegisterBackendTypes();

} // namespace bm
