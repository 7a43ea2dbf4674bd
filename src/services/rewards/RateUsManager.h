#pragma once
// Asks the player to rate the game until they did once, with the toolkit's
// rate-us window. Any star counts as rated; the higher stars also open the
// store page.
#include "framework/app/App.h"
#include "framework/contracts/ServiceModules.h"
#include "framework/modules/Module.h"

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

class RateUsManager : public Module, public IRateUsManager {
public:
    using Config = RateUsConfig;
    struct RateUsState {
        bool wasGameRated = false;
        static void Describe(Fields<RateUsState>& f) { f("wasGameRated", &RateUsState::wasGameRated); }
    };

    IPromisePtr<bool> TryToRateUs() override;
    const RateUsState& State() const { return state; }

    /// The store's details page on the store host, up to the identifier's value.
    static std::string StorePageAddress(const std::string& host);

protected:
    IPromisePtr<> GetInitPromise() override;

private:
    RateUsState state;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

} // namespace bm
