#include "services/rewards/RateUsManager.h"

#include "engine/core/Log.h"
#include "engine/device/DeviceInfo.h"
#include "services/core/JsonSerializator.h"
#include "services/playfab/PlayfabApi.h"
#include "ui/stock/PopUpWindow.h"
#include "ui/stock/RateUsWindow.h"

namespace bm {

std::string RateUsManager::StorePageAddress(const std::string& host) {
    // A host given as "/" is the back end's own store page.
    std::string base = ResolvePageAddress(host);
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/store/apps/details?id=";
}

IPromisePtr<> RateUsManager::GetInitPromise() {
    // A record that does not read is logged and the default one is used.
    if (auto* cache = App() ? App()->Serializator() : nullptr)
        if (!ReadCachedRecord(*cache, state)) cache->Serialize(state, true);
    return Promise<>::Resolved();
}

IPromisePtr<bool> RateUsManager::TryToRateUs() {
    if (state.wasGameRated) return Promise<bool>::Resolved(false);
    auto answer = Promise<bool>::Create();
    auto* windows = App() ? App()->GetModule<IWindowsManager>() : nullptr;
    auto* rateUs = windows ? dynamic_cast<RateUsWindow*>(windows->Show<RateUsWindow>()) : nullptr;
    if (!rateUs) {
        Log::Error("RateUsWindow is missing: nobody is asked to rate the game");
        return answer; // nothing to ask with: the question stays open
    }
    // The page opened by the higher stars, on the configured store host.
    if (auto* settings = GetModuleConfig<RateUsConfig>(); settings && !settings->storeHost.empty())
        rateUs->storePageAddress = StorePageAddress(settings->storeHost);
    std::weak_ptr<int> life = alive;
    // Every ask adds a handler that lasts: one rating settles every open ask.
    rateUs->OnGameRated.Subscribe([this, life, answer] {
        if (life.expired()) return;
        if (auto* w = App() ? App()->GetModule<IWindowsManager>() : nullptr)
            w->Show<PopUpWindow>(std::string("#thanks"));
        state.wasGameRated = true;
        if (auto* cache = App() ? App()->Serializator() : nullptr) cache->Serialize(state, true);
        if (answer->IsPending()) answer->Resolve(true);
    });
    return answer;
}

} // namespace bm
