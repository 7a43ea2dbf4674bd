/*
 * Reports finished offers to the back end and keeps two cached lists, pending and completed, which
 * are stored again after each change. CompleteOffer makes one report; a failed answer puts the id
 * on the pending list and plans a pass, and RetryPass runs the pending ids through CompleteOffer
 * again. The inFlight set holds the ids whose answer is still awaited.
 */
#include "services/rewards/OfferWallReceiver.h"

#include "services/core/JsonSerializator.h"

#include <algorithm>

namespace bm {

IPromisePtr<> OfferWallReceiver::GetInitPromise() {
    if (auto* store = App() ? App()->Serializator() : nullptr) {
        // A record that does not read is logged and replaced by an empty one.
        if (!ReadCachedRecord(*store, cache)) store->Serialize(cache, true);
    }
    if (App()) cloudScript = App()->GetModule<ICloudScriptManager>();
    auto done = Promise<>::Resolved();
    // Comes after the cache is read and the gateway is set, since it works on ids left pending by
    // an earlier run. The init promise does not wait for them.
    RetryPass();
    return done;
}

bool OfferWallReceiver::Completed(const std::string& id) const {
    return std::find(cache.completedOffers.begin(), cache.completedOffers.end(), id) != cache.completedOffers.end();
}

void OfferWallReceiver::Store() {
    if (auto* store = App() ? App()->Serializator() : nullptr) store->Serialize(cache, true);
}

IPromisePtr<> OfferWallReceiver::CompleteOffer(const std::string& id) {
    if (Completed(id)) return Promise<>::Rejected(MakeException("Offer already completed"));
    auto done = Promise<>::Create();
    if (!cloudScript) {
        done->Reject(MakeException(ToString(CloudScriptResponseCode::NotLoggedIn)));
        return done;
    }
    // Marked before the call goes out, so a retry pass that runs meanwhile skips this id.
    inFlight.insert(id);
    std::weak_ptr<int> life = alive;
    auto answer =
        cloudScript->ExecuteCloudScript<CompleteOfferResponse>(OfferWalls::CompleteAction, Node(), true, false);
    answer->Done([this, life, id, done](const std::pair<CompleteOfferResponse, CloudScriptResponseCode>& a) {
        if (life.expired()) return done->Reject(MakeException("The offer wall is gone"));
        inFlight.erase(id);
        const auto& [record, code] = a;
        // The call can arrive while the function refuses, so both codes must pass: OK with a
        // record code of 500 leaves the offer pending.
        if (code == CloudScriptResponseCode::OK && record.code == 200) {
            done->Resolve();
            if (Completed(id)) return; // accepted before: nothing to store or raise
            std::erase(cache.pendingOffers, id);
            cache.completedOffers.push_back(id);
            Store();
            onOfferCompleted.Raise({id, record.reward});
            return;
        }
        // A completed id never becomes pending again.
        if (!Completed(id) &&
            std::find(cache.pendingOffers.begin(), cache.pendingOffers.end(), id) == cache.pendingOffers.end()) {
            cache.pendingOffers.push_back(id);
            Store();
            PlanRetry();
        }
        bool hasRecord = code == CloudScriptResponseCode::OK;
        done->Reject(MakeException(hasRecord ? record.error : ToString(code)));
    });
    return done;
}

void OfferWallReceiver::PlanRetry() {
    // One timer at a time: a failure while it runs joins the pass already planned.
    if (retryPlanned || !App() || !App()->Timer()) return;
    retryPlanned = true;
    std::weak_ptr<int> life = alive;
    App()->Timer()->WaitForUnscaled(10)->Done([this, life] {
        if (life.expired()) return;
        // Cleared before the pass, which may plan the next one.
        retryPlanned = false;
        RetryPass();
    });
}

void OfferWallReceiver::RetryPass() {
    if (cache.pendingOffers.empty()) return;
    // A copy, because the loop and the answers change the pending list.
    auto ids = cache.pendingOffers;
    for (auto& id : ids) {
        if (inFlight.count(id)) continue;
        if (Completed(id)) { // left over from an older build: drop it
            std::erase(cache.pendingOffers, id);
            Store();
            continue;
        }
        CompleteOffer(id)->Catch([](const Exception&) {});
    }
    if (!cache.pendingOffers.empty()) PlanRetry();
}

} // namespace bm
