#pragma once
// The rewards service's own offer wall: the offers the back end lists, with
// the player's state of each, and the accept, delete and claim calls that the
// back end judges. Entries are shared records, changed in place by answers.
#include "framework/contracts/ServiceModules.h"
#include "framework/contracts/SharedRecords.h"
#include "framework/modules/Module.h"

#include <functional>
#include <memory>
#include <vector>

namespace bm {

struct GetOfferWallDataRequest {
    std::vector<OfferData> offers;
    static void Describe(Fields<GetOfferWallDataRequest>& f) { f("offers", &GetOfferWallDataRequest::offers); }
};
struct AcceptOfferRequest {
    std::string error;
    int32_t code = 0;
    OfferData::Data offer;
    static void Describe(Fields<AcceptOfferRequest>& f) {
        f("error", &AcceptOfferRequest::error)("code", &AcceptOfferRequest::code)("offer", &AcceptOfferRequest::offer);
    }
};
struct ClaimOfferRewardRequest {
    std::string error;
    int32_t code = 0;
    Wallet wallet;
    OfferData::Data offer;
    static void Describe(Fields<ClaimOfferRewardRequest>& f) {
        f("error", &ClaimOfferRewardRequest::error)("code", &ClaimOfferRewardRequest::code);
        f("wallet", &ClaimOfferRewardRequest::wallet)("offer", &ClaimOfferRewardRequest::offer);
    }
};

class QuilloryOfferWall : public Module, public ICustomOfferWall {
public:
    using DependsOn = TypeList<ICloudScriptManager, ICloudConfigManager>;

    /// What the wall works with when no application gives it (tests).
    struct Services {
        ICloudScriptManager* cloudScript = nullptr;
        IServerTime* clock = nullptr;
        IWalletManager* wallet = nullptr;
        /// Opens a store page; the device's opener, which takes web addresses only.
        std::function<void(const std::string&)> openUrl;
    };
    void Use(Services s) { services = std::move(s); }

    std::vector<std::shared_ptr<OfferData>> GetOffers() override;
    IPromisePtr<std::shared_ptr<OfferData>> AcceptOffer(const Offer& offer) override;
    IPromisePtr<> FetchOffersData() override;
    TimeSpan GetTimeLeft(const OfferData& offerData) override;
    OfferStatus GetStatus(const OfferData& offerData) override;
    IPromisePtr<> DeleteOffer(const Offer& offer) override;
    IPromisePtr<std::pair<Wallet, std::shared_ptr<OfferData>>> ClaimOfferReward(const Offer& offer) override;

protected:
    IPromisePtr<> GetInitPromise() override;

private:
    IPromisePtr<std::pair<Node, CloudScriptResponseCode>> Call(const std::string& method, const Node& args, bool log);
    std::shared_ptr<OfferData> Update(const OfferData::Data& answer);
    int64_t Now() const;
    IWalletManager* WalletModule() const;

    std::vector<std::shared_ptr<OfferData>> offers;
    int64_t lastFetchTime = 0;
    int64_t minTimeBetweenDataFetch = 10;
    Services services;
};

} // namespace bm
