#pragma once
// Where the game finds its back end. An empty address means that the game
// starts its own local back end on a loopback port; --backend overrides it.
#include "engine/core/Types.h"

#include <string>

namespace bm {

struct BackendSettings : Asset {
    std::string address;
    /// Seconds a back-end call may take before it reads as unreachable.
    float timeoutSeconds = 10;

    static void Describe(Fields<BackendSettings>& f) {
        f("address", &BackendSettings::address)("timeoutSeconds", &BackendSettings::timeoutSeconds);
    }
};

/// Registers the back-end client's types (BackendSettings).
void RegisterBackendTypes();

} // namespace bm
