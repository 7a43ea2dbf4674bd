#pragma once
// Offer-wall completions reported to the back end. A failed report stays
// pending and is retried every 10 s, across restarts too; an accepted one is
// final and raises OnOfferCompleted exactly once. A report still in flight is
// not sent again.
#include "framework/app/App.h"
#include "framework/contracts/ServiceModules.h"
#include "framework/modules/Module.h"

#include <set>

namespace bm {

class OfferWallReceiver : public Module, public IOfferWallReceiver {
public:
    using DependsOn = TypeList<ICloudConfigManager, ICloudScriptManager>;

    struct OfferWallCache {
        std::vector<std::string> completedOffers;
        std::vector<std::string> pendingOffers;
        static void Describe(Fields<OfferWallCache>& f) {
            f("completedOffers", &OfferWallCache::completedOffers)("pendingOffers", &OfferWallCache::pendingOffers);
        }
    };
    struct CompleteOfferResponse {
        int32_t code = 0;
        std::string error;
        int32_t reward = 0;
        static void Describe(Fields<CompleteOfferResponse>& f) {
            f("code", &CompleteOfferResponse::code)("error", &CompleteOfferResponse::error)(
                "reward", &CompleteOfferResponse::reward);
        }
    };

    Event<const std::pair<std::string, int32_t>&>& OnOfferCompleted() override { return onOfferCompleted; }
    IPromisePtr<> CompleteOffer(const std::string& id) override;

    const OfferWallCache& Cache() const { return cache; }
    void SetCloudScript(ICloudScriptManager* gateway) { cloudScript = gateway; }
    /// Sends every pending id not already in flight; plans the next pass.
    void RetryPass();

protected:
    IPromisePtr<> GetInitPromise() override;

private:
    void Store();
    void PlanRetry();
    bool Completed(const std::string& id) const;

    Event<const std::pair<std::string, int32_t>&> onOfferCompleted;
    ICloudScriptManager* cloudScript = nullptr;
    OfferWallCache cache;
    std::set<std::string> inFlight;
    bool retryPlanned = false;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

/// Settings of an outside offer-wall service; nothing in the game reads them.
class FyberConfig : public ModuleConfig {
public:
    std::string securityToken;
    std::string appId;
    float requestDelayOnFail = 3;
    static void Describe(Fields<FyberConfig>& f) {
        f.Inherit<ModuleConfig>();
        f("securityToken", &FyberConfig::securityToken)("appId", &FyberConfig::appId)("requestDelayOnFail",
                                                                                      &FyberConfig::requestDelayOnFail);
    }
};

} // namespace bm
