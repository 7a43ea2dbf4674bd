/*
 * Loads the cached balance, asks the back end for the current one and publishes the result through
 * credits. A failed Refresh still resolves, so start-up goes on without the back end. A good
 * answer goes through Accept, which replaces the wallet, stores it and then publishes it.
 */
#include "services/rewards/WalletManager.h"

#include "framework/app/AppBoot.h"
#include "services/core/JsonSerializator.h"

namespace bm {

IPromisePtr<> WalletManager::GetInitPromise() {
    std::weak_ptr<int> life = alive;
    if (App() && App()->Boot())
        App()->Boot()->OnResumed().Subscribe([this, life] {
            if (!life.expired()) Refresh();
        });
    if (App()) cloudScriptManager = App()->GetModule<ICloudScriptManager>();
    // Read before Refresh, which falls back on this balance when the call fails or no gateway is
    // set.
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
        // Resolved even when this object is gone, so that whoever waits still gets an answer.
        done->Resolve();
    });
    answer->Catch([this, life, done](const Exception&) {
        if (!life.expired()) credits.SetValue(wallet.rubyCredits);
        done->Resolve();
    });
    return done;
}

void WalletManager::Accept(const Wallet& answer) {
    wallet = answer;
    if (auto* cache = App() ? App()->Serializator() : nullptr) cache->Serialize(wallet, true);
    credits.SetValue(wallet.rubyCredits);
}

// Takes the balance from the caller without a server call; the wallet's other fields stay as they
// were.
void WalletManager::ForceRefresh(int32_t amount) {
    credits.SetValue(amount);
    wallet.rubyCredits = amount;
    if (auto* cache = App() ? App()->Serializator() : nullptr) cache->Serialize(wallet, true);
}

} // namespace bm
