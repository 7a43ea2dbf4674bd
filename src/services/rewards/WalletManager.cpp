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
    uint64_t asked = ++lastAsked;
    auto answer = cloudScriptManager->ExecuteCloudScript<Wallet>("GetWallet", Node::MakeMap(), false, false);
    answer->Done([this, life, done, asked](const std::pair<Wallet, CloudScriptResponseCode>& a) {
        if (!life.expired()) {
            if (a.second == CloudScriptResponseCode::OK)
                Accept(a.first, asked);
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

void WalletManager::Accept(const Wallet& answer, uint64_t asked) {
    // Calls travel side by side: a balance asked for before the one already
    // shown was settled is older than it, and would turn the count back.
    if (asked <= lastApplied) return;
    lastApplied = asked;
    wallet = answer;
    if (auto* cache = App() ? App()->Serializator() : nullptr) cache->Serialize(wallet, true);
    credits.SetValue(wallet.rubyCredits);
}

void WalletManager::ForceRefresh(int32_t amount) {
    // The balance an answer just brought is newer than any fetch still out.
    lastApplied = ++lastAsked;
    credits.SetValue(amount);
    wallet.rubyCredits = amount;
    if (auto* cache = App() ? App()->Serializator() : nullptr) cache->Serialize(wallet, true);
}

} // namespace bm
