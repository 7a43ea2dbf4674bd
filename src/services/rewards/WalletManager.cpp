#include "services/rewards/WalletManager.h"

#include "framework/app/AppBoot.h"
#include "services/core/JsonSerializator.h"
#include "services/playfab/PlayfabApi.h"

namespace bm {

IPromisePtr<> WalletManager::GetInitPromise() {
    std::weak_ptr<int> life = alive;
    if (App() && App()->Boot())
        App()->Boot()->OnResumed().Subscribe([this, life] {
            if (!life.expired()) Refresh();
        });
    if (App()) cloudScriptManager = App()->GetModule<ICloudScriptManager>();
    if (auto* cache = App() ? App()->Serializator() : nullptr) ReadCachedRecord(*cache, wallet);
    auto done = Promise<>::Create();
    Refresh()->Always([done] { done->Resolve(); });
    return done;
}

IPromisePtr<> WalletManager::Refresh() {
    auto done = Promise<>::Create();
    if (!cloudScriptManager) {
        credits.SetValue(wallet.rubyCredits);
        done->Resolve();
        return done;
    }
    std::weak_ptr<int> life = alive;
    auto answer = cloudScriptManager->ExecuteCloudScript<Wallet>("GetWallet", Node::MakeMap(), false, false);
    answer->Done([this, life, done](const std::pair<Wallet, CloudScriptResponseCode>& a) {
        if (!life.expired()) {
            if (a.second == CloudScriptResponseCode::OK)
                Accept(a.first);
            else
                credits.SetValue(wallet.rubyCredits);
        }
        done->Resolve();
    });
    answer->Catch([this, life, done](const Exception&) {
        if (!life.expired()) credits.SetValue(wallet.rubyCredits);
        done->Resolve();
    });
    return done;
}

uint64_t WalletManager::AgeOfNews() {
    // Calls travel side by side, so their answers may come in any order: an
    // answer is as new as its call, and a balance handed over outside any
    // answer is newer than every call made so far.
    const PlayfabApi& api = PlayfabApi::Current();
    uint64_t call = api.AnsweringCall();
    return call ? 2 * call : 2 * api.LastCallNumber() + 1;
}

bool WalletManager::Newest() {
    uint64_t age = AgeOfNews();
    if (age < newestApplied) return false; // older than the balance shown: it would turn the count back
    newestApplied = age;
    return true;
}

void WalletManager::Accept(const Wallet& answer) {
    if (!Newest()) return;
    wallet = answer;
    if (auto* cache = App() ? App()->Serializator() : nullptr) cache->Serialize(wallet, true);
    credits.SetValue(wallet.rubyCredits);
}

void WalletManager::ForceRefresh(int32_t amount) {
    if (!Newest()) return;
    credits.SetValue(amount);
    wallet.rubyCredits = amount;
    if (auto* cache = App() ? App()->Serializator() : nullptr) cache->Serialize(wallet, true);
}

} // namespace bm
