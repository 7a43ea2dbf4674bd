#pragma once
// Asks the player to rate the game until they did once. Any star counts as
// rated; the higher stars also open the store page. The window is the window
// toolkit's; this module knows it by its rating event only.
#include "framework/app/App.h"
#include "framework/contracts/ServiceModules.h"
#include "framework/modules/Module.h"

#include <typeindex>

namespace bm {

class RateUsConfig : public ModuleConfig {
public:
    /// The store's web host, for the application's page.
    std::string storeHost = "https://play.google.com";
    static void Describe(Fields<RateUsConfig>& f) {
        f.Inherit<ModuleConfig>();
        f("storeHost", &RateUsConfig::storeHost);
    }
};

/// What the rate-us window offers its module.
class IRateUsWindow {
public:
    virtual ~IRateUsWindow() = default;
    /// Raised when any star is pressed.
    virtual Event<>& OnGameRated() = 0;
};

class RateUsManager : public Module, public IRateUsManager {
public:
    using Config = RateUsConfig;
    struct RateUsState {
        bool wasGameRated = false;
        static void Describe(Fields<RateUsState>& f) { f("wasGameRated", &RateUsState::wasGameRated); }
    };

    IPromisePtr<bool> TryToRateUs() override;
    const RateUsState& State() const { return state; }

    /// The rate-us window's class, set by whoever registers that window.
    static std::type_index& RateUsWindowType();
    /// The store page of this application on the store host.
    static std::string StorePage(const std::string& host);

protected:
    IPromisePtr<> GetInitPromise() override;

private:
    RateUsState state;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

} // namespace bm
